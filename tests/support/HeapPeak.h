#pragma once
// The most the process's heap grew above its size at the start while the object lived, every thread
// counted, read through the address sanitizer's allocation hooks; so it is known only in sanitizer
// builds (Available() is false elsewhere and PeakBytes() reads 0).
#include <atomic>
#include "core/SanitizerBuild.h"
#include <cstddef>
#include <cstdint>

#if defined(VARDECK_ADDRESS_SANITIZER)
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                              void (*freeHook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* block);
}
#endif

class cHeapPeak {
public:
    cHeapPeak() {
#if defined(VARDECK_ADDRESS_SANITIZER)
        // The hooks cannot be taken off again: installed once, they count only while one is active.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        (void)installed;
        Current().store(0);
        Peak().store(0);
        Active().store(true);
#endif
    }
    ~cHeapPeak() {
        Active().store(false);
    }
    cHeapPeak(const cHeapPeak&) = delete;
    cHeapPeak& operator=(const cHeapPeak&) = delete;

    static constexpr bool Available() {
#if defined(VARDECK_ADDRESS_SANITIZER)
        return true;
#else
        return false;
#endif
    }
    int64_t PeakBytes() const {
        return Peak().load();
    }

private:
    static std::atomic<bool>& Active() {
        static std::atomic<bool> active{false};
        return active;
    }
    static std::atomic<int64_t>& Current() {
        static std::atomic<int64_t> current{0};
        return current;
    }
    static std::atomic<int64_t>& Peak() {
        static std::atomic<int64_t> peak{0};
        return peak;
    }
#if defined(VARDECK_ADDRESS_SANITIZER)
    static void OnMalloc(const volatile void*, size_t size) {
        if (!Active().load(std::memory_order_relaxed)) return;
        const int64_t now = Current().fetch_add(static_cast<int64_t>(size)) + static_cast<int64_t>(size);
        int64_t peak = Peak().load();
        while (now > peak && !Peak().compare_exchange_weak(peak, now)) {
        }
    }
    static void OnFree(const volatile void* block) {
        if (!block || !Active().load(std::memory_order_relaxed)) return;
        Current().fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(block)));
    }
#endif
};
