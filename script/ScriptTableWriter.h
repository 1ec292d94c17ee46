#pragma once
// Writes nested named values straight into a live script table instead of text (the score tables):
// each group becomes a new sub-table under its key, each field is stored in its script form. The
// open tables are a stack of handles, the root first.
#include "core/properties/PropertySink.h"
#include "script/ScriptValueVector.h"

class cScriptTableWriter : public cPropertySink {
public:
    // Writes into the table root; the writer keeps its own copy of the handle.
    explicit cScriptTableWriter(const cScriptValue& root);
    ~cScriptTableWriter() override;

    void BeginTable(cPropertyKey key) override;
    // Closes the innermost group; the root is never closed.
    void EndTable() override;
    void WriteField(cPropertyKey key, cTypedValue value) override;

    int32_t Depth() const { return stack.Size(); }

private:
    cScriptValueVector stack;
};
