// How a saved text runs.
//
// 1. A text whose first byte is the precompiled-chunk mark (0x1B) is refused at once.
// 2. A sandbox state is created and put under a limit guard (cScriptLimitGuard): an instruction
//    budget and a memory cap. Its base library is opened, but the chunk never sees those globals: it
//    gets a fresh environment table whose metatable reads the few harmless functions from a separate
//    table and records, through __newindex, every global name the chunk assigns (nil included).
// 3. The chunk is compiled and run inside lua_cpcall. Neither pcall nor coroutines are among the
//    functions it gets, and the guard's stops are sticky besides, so neither the budget error nor an
//    out-of-memory error can be caught by the text itself.
// 4. After a clean run the sandbox's collector is stopped and its stack grown in advance, so the copy
//    reads it without allocating (nothing there can raise any more); the guard is taken off first.
//    The copy itself runs in a lua_cpcall on the target state: each assigned global's value is copied
//    into the target (tables deeply, each sandbox table once, so shared and cyclic tables keep their
//    shape), gathered in a staging list, and only when every value is copied are the globals set with
//    raw stores. Values that are not data (functions, userdata, threads) are left out. An error of
//    the copy (memory, nesting too deep) leaves the target's globals untouched.
//
// Everything on the C side of both protected calls is plain data: a script error is a longjmp.
#include "script/SavedTextRunner.h"

#include "script/ScriptCore.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptScramble.h"

#include <optional>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

// The only functions the saved text may call; none reaches files, the process, other chunks or
// metatables, and none catches errors.
constexpr const char* kHarmlessFunctions[] = {"assert", "error",  "ipairs",   "next",     "pairs", "rawequal",
                                              "rawget", "select", "tonumber", "tostring", "type",  "unpack"};

// Registry keys of the sandbox.
constexpr const char* kEnvironmentKey = "savedTextEnvironment";
constexpr const char* kAssignedKey = "savedTextAssigned";

// __newindex of the environment: note the name, then store the value.
int RecordAssignment(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_pushboolean(L, 1);
    lua_rawset(L, lua_upvalueindex(1));
    lua_settop(L, 3);
    lua_rawset(L, 1);
    return 0;
}

struct cSandboxJob {
    const char* text;
    size_t length;
    const char* chunkName;
    int32_t stackNeeded;
};

// Runs in lua_cpcall on the sandbox.
int RunInSandbox(lua_State* L) {
    const auto* job = static_cast<const cSandboxJob*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    lua_pushcfunction(L, luaopen_base);
    lua_pushstring(L, "");
    lua_call(L, 1, 0);

    lua_newtable(L); // 1: the harmless functions
    for (const char* name : kHarmlessFunctions) {
        lua_getglobal(L, name);
        lua_setfield(L, 1, name);
    }
    lua_newtable(L); // 2: the names the chunk assigns
    lua_pushvalue(L, 2);
    lua_setfield(L, LUA_REGISTRYINDEX, kAssignedKey);
    lua_newtable(L); // 3: the environment
    lua_pushvalue(L, 3);
    lua_setfield(L, LUA_REGISTRYINDEX, kEnvironmentKey);
    lua_newtable(L); // 4: its metatable
    lua_pushvalue(L, 1);
    lua_setfield(L, 4, "__index");
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, RecordAssignment, 1);
    lua_setfield(L, 4, "__newindex");
    lua_setmetatable(L, 3);

    if (luaL_loadbuffer(L, job->text, job->length, job->chunkName) != 0) lua_error(L);
    lua_pushvalue(L, 3);
    lua_setfenv(L, -2);
    lua_call(L, 0, 0);

    // Ready for the copy: it must find the stack room without growing it.
    luaL_checkstack(L, job->stackNeeded, "saved tables nested too deeply");
    lua_gc(L, LUA_GCSTOP, 0);
    return 0;
}

struct cCopyJob {
    lua_State* sandbox;
    int32_t depth;
};

bool IsData(int type) {
    return type == LUA_TBOOLEAN || type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TTABLE;
}

// Pushes onto T a copy of the sandbox value at the absolute index from; memo (an absolute index of
// T) maps sandbox tables to their copies.
void CopyValue(lua_State* T, cCopyJob* job, int from, int memo) {
    lua_State* S = job->sandbox;
    luaL_checkstack(T, 4, "saved tables nested too deeply");
    switch (lua_type(S, from)) {
    case LUA_TBOOLEAN:
        lua_pushboolean(T, lua_toboolean(S, from));
        return;
    case LUA_TNUMBER:
        lua_pushnumber(T, lua_tonumber(S, from));
        return;
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(S, from, &length);
        lua_pushlstring(T, text, length);
        return;
    }
    case LUA_TTABLE:
        break;
    default:
        lua_pushnil(T);
        return;
    }
    void* identity = const_cast<void*>(lua_topointer(S, from));
    lua_pushlightuserdata(T, identity);
    lua_rawget(T, memo);
    if (!lua_isnil(T, -1)) return;
    lua_pop(T, 1);
    if (++job->depth > cSavedTextRunner::kMaxDepth) luaL_error(T, "saved tables nested too deeply");
    lua_newtable(T);
    lua_pushlightuserdata(T, identity);
    lua_pushvalue(T, -2);
    lua_rawset(T, memo);
    const int copy = lua_gettop(T);
    // The sandbox's stack was grown in advance; this only moves the frame's limit.
    lua_checkstack(S, 2);
    lua_pushnil(S);
    while (lua_next(S, from) != 0) {
        const int key = lua_gettop(S) - 1;
        const int keyType = lua_type(S, key);
        if ((keyType == LUA_TBOOLEAN || keyType == LUA_TNUMBER || keyType == LUA_TSTRING || keyType == LUA_TTABLE) &&
            IsData(lua_type(S, key + 1))) {
            CopyValue(T, job, key, memo);
            CopyValue(T, job, key + 1, memo);
            lua_rawset(T, copy);
        }
        lua_pop(S, 1);
    }
    --job->depth;
}

// Runs in lua_cpcall on the target.
int CopyIntoTarget(lua_State* T) {
    auto* job = static_cast<cCopyJob*>(lua_touserdata(T, 1));
    lua_State* S = job->sandbox;
    lua_settop(T, 0);
    lua_newtable(T); // 1: memo
    lua_newtable(T); // 2: staged names
    lua_newtable(T); // 3: staged values
    int staged = 0;

    lua_getfield(S, LUA_REGISTRYINDEX, kEnvironmentKey);
    lua_getfield(S, LUA_REGISTRYINDEX, kAssignedKey);
    const int environment = lua_gettop(S) - 1;
    const int assigned = environment + 1;
    lua_pushnil(S);
    while (lua_next(S, assigned) != 0) {
        lua_pop(S, 1);
        // Global names are always strings.
        lua_pushvalue(S, -1);
        lua_rawget(S, environment);
        const int valueType = lua_type(S, -1);
        if (valueType == LUA_TNIL || IsData(valueType)) {
            ++staged;
            CopyValue(T, job, lua_gettop(S) - 1, 1);
            lua_rawseti(T, 2, staged);
            CopyValue(T, job, lua_gettop(S), 1);
            lua_rawseti(T, 3, staged);
        }
        lua_pop(S, 1);
    }
    lua_pop(S, 2);

    for (int i = 1; i <= staged; ++i) {
        lua_rawgeti(T, 2, i);
        lua_rawgeti(T, 3, i);
        lua_rawset(T, LUA_GLOBALSINDEX);
    }
    return 0;
}

// Takes the error object on top of L (and pops it).
cString PopErrorText(lua_State* L) {
    const char* text = lua_tostring(L, -1);
    cString result(text ? text : "error object is not a string");
    lua_pop(L, 1);
    return result;
}

} // namespace

bool cSavedTextRunner::Run(lua_State* target, const char* text, size_t length, const char* chunkName) {
    errorText = cString();
    if (!target || (length > 0 && !text)) {
        errorText = "no saved text";
        return false;
    }
    if (length > 0 && text[0] == LUA_SIGNATURE[0]) {
        errorText = "precompiled saved text refused";
        return false;
    }

    lua_State* sandbox = NewScriptLuaState();
    if (!sandbox) {
        errorText = "not enough memory";
        return false;
    }
    std::optional<cScriptLimitGuard> guard(std::in_place, sandbox, sScriptLimits{instructionLimit, memoryLimit});
    cSandboxJob sandboxJob{text ? text : "", length, chunkName ? chunkName : "saved text", 3 * kMaxDepth + 16};
    bool ok = lua_cpcall(sandbox, RunInSandbox, &sandboxJob) == 0;
    if (!ok) {
        errorText = PopErrorText(sandbox);
        if (guard->Stop() != eScriptLimit::kNone) errorText = cString("saved text ").Concat(guard->StopText());
    } else {
        guard.reset();
        cCopyJob copyJob{sandbox, 0};
        ok = lua_cpcall(target, CopyIntoTarget, &copyJob) == 0;
        if (!ok) errorText = PopErrorText(target);
    }
    guard.reset();
    lua_close(sandbox);
    return ok;
}

bool cSavedTextRunner::RunFile(lua_State* target, const cString& name, bool descramble) {
    std::vector<char> bytes;
    if (!ReadScriptFile(name, bytes) || bytes.empty()) {
        errorText = cString("cannot read ").Concat(name);
        return false;
    }
    if (descramble) DescrambleScriptText(bytes.data(), bytes.size());
    return Run(target, bytes.data(), bytes.size(), name.CStr());
}
