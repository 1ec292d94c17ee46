#include "script/ScriptCore.h"

#include "core/DebugLog.h"
#include "core/ScriptMemoryPool.h"
#include "files/FileRef.h"
#include "script/ScriptLimitGuard.h"

#include <atomic>
#include <climits>

namespace {

struct cLibraryEntry {
    int32_t bit;
    const char* name;
    lua_CFunction open;
};

// The order in which libraries are opened; the base library's name is empty.
constexpr cLibraryEntry kLibraries[] = {
    {kScriptLibBase, "", luaopen_base},
    {kScriptLibPackage, LUA_LOADLIBNAME, luaopen_package},
    {kScriptLibTable, LUA_TABLIBNAME, luaopen_table},
    {kScriptLibIo, LUA_IOLIBNAME, luaopen_io},
    {kScriptLibOs, LUA_OSLIBNAME, luaopen_os},
    {kScriptLibString, LUA_STRLIBNAME, luaopen_string},
    {kScriptLibMath, LUA_MATHLIBNAME, luaopen_math},
    {kScriptLibDebug, LUA_DBLIBNAME, luaopen_debug},
};

std::atomic<ScriptErrorHook> g_errorHook{nullptr};

// Runs inside lua_cpcall with the mask as its light userdata argument.
int OpenLibraries(lua_State* state) {
    const int32_t mask = *static_cast<const int32_t*>(lua_touserdata(state, 1));
    for (const cLibraryEntry& library : kLibraries) {
        if (library.bit != kScriptLibBase && (mask & library.bit) == 0) continue;
        lua_pushcfunction(state, library.open);
        lua_pushstring(state, library.name);
        lua_call(state, 1, 0);
    }
    return 0;
}

// The protected halves of ScriptGetTable and ScriptSetTable: arguments (t, key) and (t, key, value).
int GetTableProtected(lua_State* state) {
    lua_gettable(state, 1);
    return 1;
}

int SetTableProtected(lua_State* state) {
    lua_settable(state, 1);
    return 0;
}

// A relative index (not a pseudo-index) made absolute.
int32_t AbsoluteIndex(lua_State* state, int32_t index) {
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(state) + index + 1 : index;
}

// A limit's stop reaches scripts as a memory error: the report names the limit instead.
void ReportAndPopError(lua_State* state, const char* what) {
    const cScriptLimitGuard* guard = cScriptLimitGuard::Of(state);
    const cString text = guard && guard->Stop() != eScriptLimit::kNone ? guard->StopText() : ScriptValueText(state, -1);
    ReportScriptError(what, text.CStr());
    lua_pop(state, 1);
}

} // namespace

lua_State* NewScriptLuaState() {
    lua_State* state = lua_newstate(LuaScriptAlloc, nullptr);
    if (state) lua_atpanic(state, ScriptPanic);
    return state;
}

bool OpenScriptLibraries(lua_State* state, int32_t mask) {
    if (lua_cpcall(state, OpenLibraries, &mask) == 0) return true;
    ReportAndPopError(state, "libraries");
    return false;
}

int ScriptPanic(lua_State* state) {
    const char* message = lua_tostring(state, -1);
    ReportScriptError("panic", message ? message : "");
    return 0;
}

int32_t RunScriptChunk(lua_State* state, const char* bytes, size_t size, const char* chunkName, int32_t nresults,
                       bool* loaded) {
    if (loaded) *loaded = false;
    if (!lua_checkstack(state, 1)) return LUA_ERRMEM;
    int32_t status = luaL_loadbuffer(state, bytes ? bytes : "", bytes ? size : 0, chunkName ? chunkName : "");
    if (status != 0) return status;
    if (loaded) *loaded = true;
    return lua_pcall(state, 0, nresults, 0);
}

cString ScriptValueText(lua_State* state, int32_t index) {
    const int type = lua_type(state, index);
    if (type == LUA_TSTRING) return cString(lua_tostring(state, index));
    if (type != LUA_TNUMBER || !lua_checkstack(state, 1)) return cString();
    // Numbers are converted on a copy, so the slot itself keeps its number.
    lua_pushvalue(state, index);
    cString text(lua_tostring(state, -1));
    lua_pop(state, 1);
    return text;
}

bool ReadScriptFile(const cString& name, std::vector<char>& bytes) {
    bytes.clear();
    cFileRef file(name, cFileArchive::kModeRead);
    if (!file || !file->IsValid()) return false;
    uint32_t high = 0;
    const uint32_t size = file->GetSize(&high);
    if (high != 0 || size > static_cast<uint32_t>(INT32_MAX)) return false;
    bytes.resize(size);
    if (size > 0 && file->Read(bytes.data(), size) != size) {
        bytes.clear();
        return false;
    }
    return true;
}

void SetScriptErrorHook(ScriptErrorHook hook) {
    g_errorHook.store(hook, std::memory_order_release);
}

void ReportScriptError(const char* chunkName, const char* message) {
    DebugPrintf("Script error in %s: %s", chunkName ? chunkName : "", message ? message : "");
    if (ScriptErrorHook hook = g_errorHook.load(std::memory_order_acquire)) hook(chunkName, message);
}

void ScriptGetTable(lua_State* state, int32_t tableIndex) {
    tableIndex = AbsoluteIndex(state, tableIndex);
    const bool isTable = lua_type(state, tableIndex) == LUA_TTABLE;
    if (!lua_getmetatable(state, tableIndex)) {
        if (isTable) {
            lua_rawget(state, tableIndex);
        } else {
            lua_pop(state, 1);
            lua_pushnil(state);
        }
        return;
    }
    lua_pop(state, 1);
    if (!lua_checkstack(state, 3)) {
        lua_pop(state, 1);
        lua_pushnil(state);
        return;
    }
    lua_pushcfunction(state, GetTableProtected);
    lua_pushvalue(state, tableIndex);
    lua_pushvalue(state, -3);
    if (lua_pcall(state, 2, 1, 0) != 0) {
        ReportAndPopError(state, "field access");
        lua_pushnil(state);
    }
    lua_remove(state, -2);
}

void ScriptSetTable(lua_State* state, int32_t tableIndex) {
    tableIndex = AbsoluteIndex(state, tableIndex);
    const bool isTable = lua_type(state, tableIndex) == LUA_TTABLE;
    const bool keyUsable = !lua_isnil(state, -2) &&
                           !(lua_type(state, -2) == LUA_TNUMBER && lua_tonumber(state, -2) != lua_tonumber(state, -2));
    if (!lua_getmetatable(state, tableIndex)) {
        if (isTable && keyUsable) {
            lua_rawset(state, tableIndex);
        } else {
            lua_pop(state, 2);
        }
        return;
    }
    lua_pop(state, 1);
    if (!lua_checkstack(state, 4)) {
        lua_pop(state, 2);
        return;
    }
    lua_pushcfunction(state, SetTableProtected);
    lua_pushvalue(state, tableIndex);
    lua_pushvalue(state, -4);
    lua_pushvalue(state, -4);
    if (lua_pcall(state, 3, 0, 0) != 0) ReportAndPopError(state, "field store");
    lua_pop(state, 2);
}

int32_t TruncateToInt32(double value) {
    if (!(value == value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int32_t>(value);
}
