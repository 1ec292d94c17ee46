#include "units/ClassRegistry.h"

#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

namespace {

cScriptValue EntryOf(const cScriptValue& table, const cString& name) {
    return table.Field(name);
}

cScriptValue EntryOf(const cScriptValue& table, int32_t index) {
    return table.Index(index);
}

template <class Key> void LoadEntry(MSceneObjectClass& object, const char* tableName, const Key& key) {
    cScriptContext* context = GetGameScriptContext();
    if (!context) return;
    const cScriptValue table = context->Globals().Field(tableName);
    if (!table.IsTable()) return;
    const cScriptValue entry = EntryOf(table, key);
    if (entry.IsTable()) object.Load(entry);
}

} // namespace

void LoadFromClassTable(MSceneObjectClass& object, const char* tableName, const cString& name) {
    LoadEntry(object, tableName, name);
}

void LoadFromClassTable(MSceneObjectClass& object, const char* tableName, int32_t index) {
    LoadEntry(object, tableName, index);
}
