#pragma once
// A growable array of engine strings. The slots come from the C heap and grow to exactly the
// capacity asked for; Add doubles it when the array is full.
#include "core/String.h"

#include <cstdint>

class cStringArray {
public:
    cStringArray() = default;
    cStringArray(const cStringArray& other);
    cStringArray(cStringArray&& other) noexcept;
    cStringArray& operator=(const cStringArray& other);
    cStringArray& operator=(cStringArray&& other) noexcept;
    ~cStringArray();

    // Makes room for n strings (at least 1) in an array of exactly n slots; never shrinks. False
    // when the array cannot be had (nothing changes then).
    bool Reserve(int32_t n);
    // Appends a copy of s, doubling the capacity when the array is full.
    void Add(const cString& s);
    // Sets the count to n: new slots hold empty strings, dropped ones are released from the last down.
    void Resize(int32_t n);
    // Releases every string and frees the slots; the array is empty with no capacity.
    void Destroy();
    // Makes this array a copy of other.
    void Assign(const cStringArray& other);
    // Removes element i by moving the last element into its place; the order of the others is
    // not kept. An index outside the array changes nothing.
    void RemoveAtSwap(int32_t i);

    int32_t Count() const { return count; }
    int32_t Capacity() const { return capacity; }
    cString& operator[](int32_t i) { return data[i]; }
    const cString& operator[](int32_t i) const { return data[i]; }

private:
    cString* data = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

// Appends to out every maximal run of s that holds no separator, from left to right; separators
// never produce empty entries.
void Split(const cString& s, char separator, cStringArray& out);
