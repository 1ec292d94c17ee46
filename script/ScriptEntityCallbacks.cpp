#include "script/ScriptEntityCallbacks.h"

namespace {

ScriptEntityFromId g_fromId = nullptr;
ScriptEntityFromTable g_fromTable = nullptr;
ScriptIdFromEntity g_toId = nullptr;

} // namespace

void SetScriptEntityCallbacks(ScriptEntityFromId fromId, ScriptEntityFromTable fromTable, ScriptIdFromEntity toId) {
    g_fromId = fromId;
    g_fromTable = fromTable;
    g_toId = toId;
}

void* ScriptEntityById(int32_t id) {
    return id != 0 && g_fromId ? g_fromId(id) : nullptr;
}

void* ScriptEntityByTable(const cScriptValue& table) {
    return g_fromTable ? g_fromTable(table) : nullptr;
}

int32_t ScriptEntityId(void* entity) {
    return entity && g_toId ? g_toId(entity) : 0;
}
