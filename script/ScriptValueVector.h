#pragma once
// A growable array of script value handles: the open tables of a table reader or writer, and lists
// of references elsewhere. Elements are copied, never moved, so a tracked handle stays registered
// with its context wherever the storage goes.
#include "script/ScriptValue.h"

#include <vector>

class cScriptValueVector {
public:
    // Appends a copy; a tracked copy shares the slot of the handle it copies.
    void PushBack(const cScriptValue& value) { values.push_back(value); }
    // Releases the last element and removes it; nothing when the vector is empty.
    void PopBack() {
        if (!values.empty()) values.pop_back();
    }
    // Releases every element from the first to the last and frees the storage.
    void Destroy();

    bool Empty() const { return values.empty(); }
    int32_t Size() const { return static_cast<int32_t>(values.size()); }
    const cScriptValue& Back() const { return values.back(); }
    const cScriptValue& operator[](int32_t i) const { return values[static_cast<size_t>(i)]; }

private:
    std::vector<cScriptValue> values;
};
