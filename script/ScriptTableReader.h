#pragma once
// Reads nested named values out of script tables: objects load their saved or tuned state through
// it by key and type, entering and leaving sub-tables on the way, with defaults for keys that are
// absent. It keeps the open tables as a stack of handles; the root is the first.
//
// Valid Lua of the wrong shape never stops the reader: a child that is not a table is entered as an
// absent table (every read in it gives the default), and a vector or matrix that is not a table of
// the right shape counts as missing.
#include "core/properties/PropertyVisitor.h"
#include "script/ScriptValueVector.h"

class cScriptTableReader : public cPropertyVisitor {
public:
    // Reads from the table root; the reader keeps its own copy of the handle.
    explicit cScriptTableReader(const cScriptValue& root);
    ~cScriptTableReader() override;

    void EnterTable(cPropertyKey key) override;
    void LeaveTable() override;
    void ReadOr(cPropertyKey key, cTypedRef variable, cTypedValue defaultValue) override;
    // An absent value gives the empty string, 0 or false; an entity, vector or matrix is left as it was.
    void Read(cPropertyKey key, cTypedRef variable) override;
    bool HasField(cPropertyKey key) override;
    // Lists the keys of the current table in iteration order: a string as type 0 (pointing at the
    // key's text, valid while the table holds the key), a number without fraction as type 1, any
    // other number as type 2; other keys are skipped. Stops when the list is full.
    void ReadList(cTypedValueList& list) override;

    // The open tables, the root first.
    int32_t Depth() const { return stack.Size(); }

private:
    // The child under the key in the current table; an empty handle when there is no current table.
    cScriptValue Child(cPropertyKey key) const;

    cScriptValueVector stack;
};

// The same reader under the name the game's visitors use.
using cScriptTableVisitor = cScriptTableReader;
