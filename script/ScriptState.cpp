#include "script/ScriptState.h"

#include "script/ScriptArgList.h"

#include <cstring>

namespace {

// Every standard library but the package library.
constexpr int32_t kGameLibraries = kScriptLibBase | kScriptLibTable | kScriptLibIo | kScriptLibOs | kScriptLibString |
                                   kScriptLibMath | kScriptLibDebug;
constexpr int32_t kCollectorPause = 100;

} // namespace

bool cScriptState::Create() {
    Destroy();
    state = NewScriptLuaState();
    if (!state) return false;
    owned = true;
    lua_gc(state, LUA_GCSETPAUSE, kCollectorPause);
    if (!OpenScriptLibraries(state, kGameLibraries)) {
        Destroy();
        return false;
    }
    return true;
}

void cScriptState::Destroy() {
    if (owned && state) lua_close(state);
    if (owned) state = nullptr;
    owned = false;
}

int32_t cScriptState::DoBuffer(const char* bytes, int32_t length, const char* chunkName, cScriptArgList* results,
                               cString* errorText, int32_t depthLimit, bool* loaded) {
    if (loaded) *loaded = false;
    if (!state) return 1;
    const int32_t top = lua_gettop(state);
    const size_t size = bytes && length > 0 ? static_cast<size_t>(length) : 0;
    const int32_t result = RunScriptChunk(state, bytes, size, chunkName, LUA_MULTRET, loaded) != 0 ? 1 : 0;
    if (result != 0) {
        if (errorText) *errorText = ScriptValueText(state, -1);
    } else if (results) {
        // Attached also when the chunk returned nothing, so a reused list never shows old results.
        results->Attach(this);
        if (lua_gettop(state) > top) results->ReadResults(lua_gettop(state) - top, depthLimit);
    }
    lua_settop(state, top);
    return result;
}

int32_t cScriptState::DoString(const char* text, cScriptArgList* results, cString* errorText, int32_t depthLimit) {
    if (!text) text = "";
    return DoBuffer(text, static_cast<int32_t>(std::strlen(text)), text, results, errorText, depthLimit);
}

void cScriptState::RegisterFunction(const char* name, lua_CFunction function) {
    if (!state || !lua_checkstack(state, 2)) return;
    lua_pushstring(state, name);
    lua_pushcclosure(state, function, 0);
    ScriptSetTable(state, LUA_GLOBALSINDEX);
}

void cScriptState::RegisterTableFunction(const char* table, const char* name, lua_CFunction function) {
    if (!state || !lua_checkstack(state, 3)) return;
    lua_pushstring(state, table);
    ScriptGetTable(state, LUA_GLOBALSINDEX);
    lua_pushstring(state, name);
    lua_pushcclosure(state, function, 0);
    ScriptSetTable(state, -3);
    lua_pop(state, 1);
}

void cScriptState::SetFieldBool(const char* name, uint8_t value) const {
    lua_pushstring(state, name);
    lua_pushboolean(state, value != 0);
    lua_settable(state, -3);
}

void cScriptState::SetFieldFloat(const char* name, float value) const {
    lua_pushstring(state, name);
    lua_pushnumber(state, value);
    lua_settable(state, -3);
}

void cScriptState::SetFieldString(const char* name, const char* text) const {
    lua_pushstring(state, name);
    lua_pushstring(state, text);
    lua_settable(state, -3);
}

void cScriptState::SetFieldLString(const char* name, const char* bytes, int32_t length) const {
    lua_pushstring(state, name);
    lua_pushlstring(state, bytes, static_cast<size_t>(length));
    lua_settable(state, -3);
}

void cScriptState::SetFieldNil(const char* name) const {
    lua_pushstring(state, name);
    lua_pushnil(state);
    lua_settable(state, -3);
}

void cScriptState::SetFieldFunction(const char* name, lua_CFunction function) const {
    lua_pushstring(state, name);
    lua_pushcclosure(state, function, 0);
    lua_settable(state, -3);
}

void cScriptState::SetFieldClosure(const char* name, lua_CFunction function, int32_t upvalues) const {
    // The upvalues lie on top, under nothing: the closure takes them, then the key goes below it.
    lua_pushcclosure(state, function, upvalues);
    lua_pushstring(state, name);
    lua_insert(state, -2);
    lua_settable(state, -3);
}

void cScriptState::SetFieldLightUserdata(const char* name, void* pointer) const {
    lua_pushstring(state, name);
    lua_pushlightuserdata(state, pointer);
    lua_settable(state, -3);
}

void cScriptState::SetIndexFloat(int32_t key, float value) const {
    lua_pushnumber(state, key);
    lua_pushnumber(state, value);
    lua_settable(state, -3);
}

void cScriptState::SetIndexString(int32_t key, const char* text) const {
    lua_pushnumber(state, key);
    lua_pushstring(state, text);
    lua_settable(state, -3);
}

void cScriptState::GetOrCreateGlobalTable(const char* name) const {
    lua_getfield(state, LUA_GLOBALSINDEX, name);
    if (!lua_isnil(state, -1)) return;
    lua_pop(state, 1);
    lua_createtable(state, 0, 0);
    lua_pushvalue(state, -1);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}

void cScriptState::Error(const char* text) const {
    lua_pushstring(state, text);
    lua_error(state);
    __builtin_unreachable();
}

int32_t cScriptState::GetCallerInfo(int32_t level, lua_Debug* info) const {
    if (!lua_getstack(state, level, info)) return 0;
    return lua_getinfo(state, "nSlu", info);
}
