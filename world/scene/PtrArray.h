#pragma once
// A growable array of pointer-sized words (pointers or integers). The array owns its storage, not
// what the items point to. Reserve takes exactly the capacity asked for, so callers that add one
// at a time grow it themselves.
#include <cstdint>
#include <memory>

class cPtrArray {
public:
    cPtrArray() = default;
    cPtrArray(const cPtrArray&) = delete;
    cPtrArray& operator=(const cPtrArray&) = delete;

    // Room for n items (n below 1 counts as 1); never shrinks. The items move to the new storage.
    void Reserve(int32_t n);
    // Sets the count to n (a negative n counts as 0), growing the storage to exactly n when it is
    // smaller; items from the old count up to n are 0.
    void Resize(int32_t n);

    int32_t Count() const { return count; }
    int32_t Capacity() const { return capacity; }
    void* Get(int32_t i) const { return items[static_cast<size_t>(i)]; }
    void Set(int32_t i, void* item) { items[static_cast<size_t>(i)] = item; }

private:
    std::unique_ptr<void*[]> items;
    int32_t count = 0;
    int32_t capacity = 0;
};
