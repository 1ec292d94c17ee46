#pragma once
// The reader of nested named values: objects load their state through it by key and type, opening
// and closing nested groups (script sub-tables) on the way. The script-table reader implements it.
#include "core/properties/TypedValue.h"

class cPropertyVisitor {
public:
    virtual ~cPropertyVisitor() = default;

    // Opens the group under the key inside the current one; it becomes the current group.
    virtual void EnterTable(cPropertyKey key) = 0;
    // Closes the innermost open group.
    virtual void LeaveTable() = 0;
    // Reads the value under the key into the variable; when there is none, the variable takes the
    // default.
    virtual void ReadOr(cPropertyKey key, cTypedRef variable, cTypedValue defaultValue) = 0;
    virtual void Read(cPropertyKey key, cTypedRef variable) = 0;
    // Whether the current group holds a value under the key.
    virtual bool HasField(cPropertyKey key) = 0;
    // Lists the keys of the current group.
    virtual void ReadList(cTypedValueList& list) = 0;
};
