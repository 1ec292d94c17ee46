#pragma once
// The writer of nested named values, the write-only twin of cPropertyVisitor: objects save their
// state through it. The Lua-text and script-table writers implement it.
#include "core/properties/TypedValue.h"

class cPropertySink {
public:
    virtual ~cPropertySink() = default;

    // Opens a new group under the key inside the current one.
    virtual void BeginTable(cPropertyKey key) = 0;
    // Closes the innermost open group.
    virtual void EndTable() = 0;
    virtual void WriteField(cPropertyKey key, cTypedValue value) = 0;
};
