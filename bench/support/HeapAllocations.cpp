#include "HeapAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> heapAllocations{0};

} // namespace

int64_t HeapAllocations() {
    return heapAllocations.load(std::memory_order_relaxed);
}

// The replacement pair hands blocks between operator new and malloc/free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

// The nothrow form too (the standard library's temporary buffers take it): its blocks come back
// through the plain operator delete above, so they must come from malloc as well.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
