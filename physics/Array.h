#pragma once
// The physics library's growable array {elements, count, capacity}. Each operation has its own
// growth rule, and which operation a caller uses decides how the capacity grows:
//   PushBack           2 x capacity + 2 when full (2, 6, 14, 30, ...)
//   PushBackDoubling   exactly 2 x capacity, 16 from empty (16, 32, 64, ...)
//   Insert             2 x capacity + 1 when full (1, 3, 7, 15, ...)
//   Resize, Reserve    exactly the size asked for; copies exactly the source's count
// No operation checks an index against the count. Clearing and popping keep the storage, so arrays
// refilled every step allocate nothing in a steady state. Elements that own storage of their own
// (arrays of arrays) are copied deeply and released with the array.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace Dyn {

// Ends the process with a message when the heap cannot supply the library's storage: nothing in
// the library can go on without it.
[[noreturn]] void OutOfMemory(const char* what);

template <class T> class Array {
public:
    Array() = default;
    Array(const Array& other) { CopyFrom(other); }
    Array& operator=(const Array& other) {
        if (this != &other) {
            Release();
            CopyFrom(other);
        }
        return *this;
    }
    Array(Array&& other) noexcept
        : elements(std::exchange(other.elements, nullptr)), count(std::exchange(other.count, 0)),
          capacity(std::exchange(other.capacity, 0)) {}
    Array& operator=(Array&& other) noexcept {
        if (this != &other) {
            Release();
            elements = std::exchange(other.elements, nullptr);
            count = std::exchange(other.count, 0);
            capacity = std::exchange(other.capacity, 0);
        }
        return *this;
    }
    ~Array() { Release(); }

    uint32_t Count() const { return count; }
    uint32_t Capacity() const { return capacity; }
    bool IsEmpty() const { return count == 0; }
    T* Data() { return elements; }
    const T* Data() const { return elements; }
    T& operator[](uint32_t i) { return elements[i]; }
    const T& operator[](uint32_t i) const { return elements[i]; }
    T* begin() { return elements; }
    T* end() { return elements + count; }
    const T* begin() const { return elements; }
    const T* end() const { return elements + count; }
    T& Back() { return elements[count - 1]; }

    // The value is copied before the storage can move, so an element of this same array may be
    // pushed.
    T* PushBack(const T& value) {
        if (count == capacity) return GrowAndAppend(2 * capacity + 2, value);
        return new (elements + count++) T(value);
    }
    T* PushBackDoubling(const T& value) {
        if (count == capacity) return GrowAndAppend(capacity == 0 ? 16 : 2 * capacity, value);
        return new (elements + count++) T(value);
    }
    T* Insert(uint32_t position, const T& value) {
        T copy(value);
        if (count < capacity) {
            new (elements + count) T();
            for (uint32_t i = count; i > position; --i)
                elements[i] = std::move(elements[i - 1]);
            elements[position] = std::move(copy);
        } else {
            const uint32_t newCapacity = 2 * capacity + 1;
            T* storage = Allocate(newCapacity);
            for (uint32_t i = 0; i < position; ++i)
                new (storage + i) T(std::move(elements[i]));
            new (storage + position) T(std::move(copy));
            for (uint32_t i = position; i < count; ++i)
                new (storage + i + 1) T(std::move(elements[i]));
            Replace(storage, newCapacity);
        }
        ++count;
        return elements + position;
    }
    // New elements are zero (value-initialised).
    void Resize(uint32_t n) {
        if (n <= count) {
            Destroy(n, count);
            count = n;
            return;
        }
        if (n > capacity) Reserve(n);
        for (uint32_t i = count; i < n; ++i)
            new (elements + i) T();
        count = n;
    }
    // Makes the capacity exactly n (callers ask only for more than they have).
    void Reserve(uint32_t n) {
        T* storage = Allocate(n);
        for (uint32_t i = 0; i < count; ++i)
            new (storage + i) T(std::move(elements[i]));
        Replace(storage, n);
    }
    void Reserve32() {
        if (capacity < 32) Reserve(32);
    }
    // Later elements move down one place.
    void Erase(uint32_t position) {
        for (uint32_t i = position + 1; i < count; ++i)
            elements[i - 1] = std::move(elements[i]);
        PopBack();
    }
    // The last element takes the place; the order is not kept.
    void RemoveUnordered(uint32_t index) {
        if (index != count - 1) elements[index] = std::move(elements[count - 1]);
        PopBack();
    }
    void PopBack() {
        --count;
        elements[count].~T();
    }
    void Clear() {
        Destroy(0, count);
        count = 0;
    }
    void Release() {
        Clear();
        std::free(elements);
        elements = nullptr;
        capacity = 0;
    }
    // The position of the first element in [first, last) equal to value, or last.
    uint32_t Find(uint32_t first, uint32_t last, const T& value) const {
        for (uint32_t i = first; i < last; ++i)
            if (elements[i] == value) return i;
        return last;
    }

private:
    static T* Allocate(uint32_t n) {
        void* storage = std::malloc(static_cast<size_t>(n) * sizeof(T));
        if (!storage && n != 0) OutOfMemory("array");
        return static_cast<T*>(storage);
    }
    // Frees the old storage (its elements already moved out) and takes the new one.
    void Replace(T* storage, uint32_t newCapacity) {
        Destroy(0, count);
        std::free(elements);
        elements = storage;
        capacity = newCapacity;
    }
    void Destroy(uint32_t from, uint32_t to) {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (uint32_t i = from; i < to; ++i)
                elements[i].~T();
    }
    T* GrowAndAppend(uint32_t newCapacity, const T& value) {
        T copy(value);
        Reserve(newCapacity);
        return new (elements + count++) T(std::move(copy));
    }
    void CopyFrom(const Array& other) {
        if (other.count == 0) return;
        elements = Allocate(other.count);
        for (uint32_t i = 0; i < other.count; ++i)
            new (elements + i) T(other.elements[i]);
        count = capacity = other.count;
    }

    T* elements = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;
};

// An array of pointers: a body's manifolds, the scene's removal queue, a task list.
template <class T> using PtrArray = Array<T*>;

} // namespace Dyn
