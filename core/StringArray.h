#pragma once
// A growable array of engine strings with search, sort, join and split into lines. The slots
// come from the C heap and grow to exactly the capacity asked for; Add and Insert double it when
// the array is full.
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
    // Appends a copy of s, doubling the capacity when the array is full; the new count.
    int32_t Add(const cString& s);
    // Appends a string made from the text (null as empty); the new count.
    int32_t AddText(const char* text);
    // Inserts a copy of s at index clamped to [0, count], moving later strings up; the index used.
    int32_t Insert(const cString& s, int32_t index);
    // The index of the first string equal to text (without case when ignoreCase), or -1. A null
    // text counts as empty.
    int32_t Find(const char* text, bool ignoreCase) const;
    // Sorts in place: by bytes when byteOrder, else without case.
    void Sort(bool byteOrder);
    // The strings separated by "\n"; empty for an empty array.
    cString Join() const;
    // Empties the array, then adds every line of the text (split at "\n", without the line end),
    // of any length; a null or empty text leaves the array empty.
    void SetFromText(const char* text);
    // Releases every string; the capacity stays.
    void Clear() { Resize(0); }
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
