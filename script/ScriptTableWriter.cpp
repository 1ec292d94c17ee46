#include "script/ScriptTableWriter.h"

cScriptTableWriter::cScriptTableWriter(const cScriptValue& root) {
    stack.PushBack(root);
}

cScriptTableWriter::~cScriptTableWriter() {
    stack.Destroy();
}

void cScriptTableWriter::BeginTable(cPropertyKey key) {
    const cScriptValue& top = stack.Back();
    top.NewTableAt(key);
    // A key the table cannot take gives an empty handle: the group's fields then go nowhere.
    cScriptValue child = top.IsTable() ? top.GetChild(key) : cScriptValue();
    if (!child.IsTable()) child.Release();
    stack.PushBack(child);
}

void cScriptTableWriter::EndTable() {
    if (stack.Size() > 1) stack.PopBack();
}

void cScriptTableWriter::WriteField(cPropertyKey key, cTypedValue value) {
    if (stack.Back().IsTable()) stack.Back().SetTyped(key, value);
}
