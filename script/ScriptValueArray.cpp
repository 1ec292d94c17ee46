#include "script/ScriptValueArray.h"

cScriptValueArray::cScriptValueArray(const cScriptValueArray& other) {
    *this = other;
}

cScriptValueArray& cScriptValueArray::operator=(const cScriptValueArray& other) {
    if (this == &other) return *this;
    Clear();
    Reserve(other.Count());
    for (const cScriptArg& value : other.elements)
        Add(value);
    return *this;
}

void cScriptValueArray::Reserve(int32_t n) {
    if (n < 1) n = 1;
    if (Capacity() < n) elements.reserve(static_cast<size_t>(n));
}

void cScriptValueArray::Resize(int32_t n) {
    if (n < 0) n = 0;
    if (n > Capacity()) Reserve(n);
    while (Count() > n)
        elements.pop_back();
    elements.resize(static_cast<size_t>(n));
}

void cScriptValueArray::Add(const cScriptArg& value) {
    if (Count() < Capacity()) {
        elements.push_back(value);
        return;
    }
    // value may be one of the elements that growing moves.
    const cScriptArg copy(value);
    Reserve(Capacity() == 0 ? 1 : Capacity() * 2);
    elements.push_back(copy);
}
