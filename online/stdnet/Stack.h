#pragma once
// A stack from the library allocator; the trees keep their search paths on it.
#include "online/stdnet/MemoryPooledObject.h"
#include "online/stdnet/Runtime.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace xqstdnet {

// Holds plain values (pointers): they are copied as bytes when the stack grows.
template <class T>
class TStack : public ZMemoryPooledObject {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit TStack(int32_t startCapacity = 0) { Grow(startCapacity); }
    ~TStack() override { LibraryFree(items); }
    TStack(const TStack& other) { *this = other; }
    TStack& operator=(const TStack& other) {
        if (this == &other) return *this;
        top = 0;
        if (Grow(other.top)) {
            if (other.top > 0) std::memcpy(items, other.items, sizeof(T) * other.top);
            top = other.top;
        }
        return *this;
    }

    // Grows to n + n / 2 items (n = top + 1) when full; false when it cannot.
    bool Push(const T& value) {
        if (top + 1 > capacity && !Grow(top + 1 + (top + 1) / 2)) return false;
        items[top++] = value;
        return true;
    }
    T Pop() { return items[--top]; }
    T& Top() { return items[top - 1]; }
    T& At(int32_t index) { return items[index]; }
    int32_t GetCount() const { return top; }
    bool IsEmpty() const { return top == 0; }
    void Clear() { top = 0; }
    // Room for n items without growing later; false when the allocator refuses.
    bool Reserve(int32_t n) { return n <= capacity || Grow(n); }

private:
    bool Grow(int32_t newCapacity) {
        if (newCapacity <= capacity) return true;
        T* fresh = static_cast<T*>(LibraryAllocate(static_cast<uint64_t>(newCapacity) * sizeof(T)));
        if (!fresh) return false;
        if (top > 0) std::memcpy(fresh, items, sizeof(T) * top);
        LibraryFree(items);
        items = fresh;
        capacity = newCapacity;
        return true;
    }

    T* items = nullptr;
    int32_t capacity = 0;
    int32_t top = 0;
};

} // namespace xqstdnet
