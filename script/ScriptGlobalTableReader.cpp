#include "script/ScriptGlobalTableReader.h"

#include "script/ScriptCore.h"
#include "script/ScriptState.h"

cScriptGlobalTableReader::cScriptGlobalTableReader(const char* tableName, cScriptArgList& results) : results(results) {
    const cScriptState* state = results.State();
    if (!state || !state->Get() || !lua_checkstack(state->Get(), 2)) return;
    lua_State* lua = state->Get();
    lua_pushstring(lua, tableName ? tableName : "");
    ScriptGetTable(lua, LUA_GLOBALSINDEX);
    if (!lua_istable(lua, -1)) {
        lua_pop(lua, 1);
        return;
    }
    valid = true;
}

cScriptGlobalTableReader::~cScriptGlobalTableReader() {
    if (!valid) return;
    const int32_t fetched = -1 - tableIndex;
    if (fetched > 0) results.ReadResults(fetched, 4);
    lua_settop(results.State()->Get(), tableIndex - 1);
}

void cScriptGlobalTableReader::Get(const char* key) {
    if (!valid) return;
    lua_State* lua = results.State()->Get();
    if (!lua_checkstack(lua, 2)) return;
    lua_pushstring(lua, key ? key : "");
    ScriptGetTable(lua, tableIndex - 1);
    --tableIndex;
}
