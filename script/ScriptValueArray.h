#pragma once
// A growable array of script arguments: the arguments of a script call and the storage of a result
// list. Appending grows the storage by doubling; clearing keeps it, so a list filled and emptied on
// every call allocates only while it grows.
#include "script/ScriptArg.h"

#include <cstdint>
#include <vector>

class cScriptValueArray {
public:
    cScriptValueArray() = default;
    cScriptValueArray(const cScriptValueArray& other);
    cScriptValueArray& operator=(const cScriptValueArray& other);
    cScriptValueArray(cScriptValueArray&& other) noexcept = default;
    cScriptValueArray& operator=(cScriptValueArray&& other) noexcept = default;

    // Makes room for at least n elements (n at least 1): when the capacity is below n, storage for
    // exactly n.
    void Reserve(int32_t n);
    // n elements: new ones unset, surplus ones destroyed from the last down.
    void Resize(int32_t n);
    // No elements; the storage stays.
    void Clear() { Resize(0); }
    // Appends a copy; a full array first doubles its capacity (to 1 from 0).
    void Add(const cScriptArg& value);

    int32_t Count() const { return static_cast<int32_t>(elements.size()); }
    int32_t Capacity() const { return static_cast<int32_t>(elements.capacity()); }
    cScriptArg& operator[](int32_t i) { return elements[static_cast<size_t>(i)]; }
    const cScriptArg& operator[](int32_t i) const { return elements[static_cast<size_t>(i)]; }

private:
    std::vector<cScriptArg> elements;
};
