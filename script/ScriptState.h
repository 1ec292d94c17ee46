#pragma once
// The game side's handle on a Lua state: either the game's own state, which it creates and closes
// (the script host holds it), or a state handed to a script function, wrapped without owning it.
// Game code reaches Lua only through it: one-line wrappers of the Lua interface, running a text or
// buffer as a chunk with its results collected into a cScriptArgList, and registering C functions
// as globals.
//
// The wrappers are the bare Lua operations: the raising ones (GetTable, Call, Error and the like)
// raise as Lua does, so use them only where a script error may unwind (inside a script function),
// with no object that has a destructor live in between.
#include "core/String.h"
#include "script/ScriptCore.h"

#include <cstdint>
#include <lua.hpp>

class cScriptArgList;

class cScriptState {
public:
    // No state until Create.
    cScriptState() = default;
    // Wraps a state without owning it.
    explicit cScriptState(lua_State* state) : state(state) {}
    virtual ~cScriptState() { Destroy(); }
    cScriptState(const cScriptState&) = delete;
    cScriptState& operator=(const cScriptState&) = delete;

    // Makes and owns a new state: script memory pool, panic handler, collector pause 100, and the
    // base (with coroutines), table, input/output, os, string, math and debug libraries; no
    // package library. False when no state could be made.
    bool Create();
    // Closes an owned state; a wrapped one is left alone.
    void Destroy();

    // Runs bytes as a chunk. 0 when it loaded and ran, 1 when loading or running failed; errorText
    // (when given) then receives the error as text. On success the chunk's results are read into
    // results (when given, which is attached to this state and so cleared) down to depthLimit
    // levels of tables. The stack is left as it was. *loaded tells whether the chunk compiled.
    int32_t DoBuffer(const char* bytes, int32_t length, const char* chunkName, cScriptArgList* results,
                     cString* errorText, int32_t depthLimit, bool* loaded = nullptr);
    // DoBuffer of a text under the text itself as the chunk name.
    int32_t DoString(const char* text, cScriptArgList* results, cString* errorText, int32_t depthLimit);
    // globals[name] = function; the stack is unchanged.
    void RegisterFunction(const char* name, lua_CFunction function);
    // globals[table][name] = function; nothing when that global is not a table.
    void RegisterTableFunction(const char* table, const char* name, lua_CFunction function);

    lua_State* Get() const { return state; }
    bool IsOwned() const { return owned; }

    // Stack.
    int32_t GetTop() const { return lua_gettop(state); }
    void SetTop(int32_t index) const { lua_settop(state, index); }
    void Pop() const { lua_settop(state, -2); }
    void PopN(int32_t n) const { lua_settop(state, -n - 1); }
    void PushValue(int32_t index) const { lua_pushvalue(state, index); }
    void Remove(int32_t index) const { lua_remove(state, index); }
    void Insert(int32_t index) const { lua_insert(state, index); }

    // Type tests (IsNumber does not accept numeric strings).
    int32_t GetType(int32_t index) const { return lua_type(state, index); }
    bool IsNil(int32_t index) const { return lua_type(state, index) == LUA_TNIL; }
    bool IsNone(int32_t index) const { return lua_type(state, index) == LUA_TNONE; }
    bool IsTable(int32_t index) const { return lua_type(state, index) == LUA_TTABLE; }
    bool IsLightUserdata(int32_t index) const { return lua_type(state, index) == LUA_TLIGHTUSERDATA; }
    bool IsNumber(int32_t index) const { return lua_type(state, index) == LUA_TNUMBER; }
    bool IsString(int32_t index) const { return lua_type(state, index) == LUA_TSTRING; }
    bool IsFunction(int32_t index) const { return lua_type(state, index) == LUA_TFUNCTION; }

    // Comparisons (metamethods apply).
    bool Equal(int32_t a, int32_t b) const { return lua_equal(state, a, b) != 0; }
    bool LessThan(int32_t a, int32_t b) const { return lua_lessthan(state, a, b) != 0; }

    // Conversions. ToInt truncates toward zero; ToString may convert a number in its slot.
    uint8_t ToBool(int32_t index) const { return lua_toboolean(state, index) != 0 ? 1 : 0; }
    float ToFloat(int32_t index) const { return static_cast<float>(lua_tonumber(state, index)); }
    int32_t ToInt(int32_t index) const { return TruncateToInt32(lua_tonumber(state, index)); }
    const char* ToString(int32_t index) const { return lua_tolstring(state, index, nullptr); }
    int32_t GetLength(int32_t index) const { return static_cast<int32_t>(lua_objlen(state, index)); }
    int32_t GetObjectLength(int32_t index) const { return GetLength(index); }
    lua_CFunction ToCFunction(int32_t index) const { return lua_tocfunction(state, index); }
    void* ToUserdata(int32_t index) const { return lua_touserdata(state, index); }
    const void* ToPointer(int32_t index) const { return lua_topointer(state, index); }

    // Pushing.
    void PushBool(uint8_t value) const { lua_pushboolean(state, value != 0); }
    void PushFloat(float value) const { lua_pushnumber(state, value); }
    void PushString(const char* text) const { lua_pushstring(state, text); }
    void PushLString(const char* bytes, int32_t length) const {
        lua_pushlstring(state, bytes, static_cast<size_t>(length));
    }
    void PushNil() const { lua_pushnil(state); }
    void PushFunction(lua_CFunction function) const { lua_pushcclosure(state, function, 0); }
    void PushClosure(lua_CFunction function, int32_t upvalues) const { lua_pushcclosure(state, function, upvalues); }
    void PushLightUserdata(void* pointer) const { lua_pushlightuserdata(state, pointer); }
    void NewTable() const { lua_createtable(state, 0, 0); }

    // Table access.
    void GetGlobal(const char* name) const { lua_getfield(state, LUA_GLOBALSINDEX, name); }
    void SetGlobal(const char* name) const { lua_setfield(state, LUA_GLOBALSINDEX, name); }
    void GetTable(int32_t index) const { lua_gettable(state, index); }
    void SetTable(int32_t index) const { lua_settable(state, index); }
    void RawGet(int32_t index) const { lua_rawget(state, index); }
    void RawGetI(int32_t index, int32_t n) const { lua_rawgeti(state, index, n); }
    void RawSet(int32_t index) const { lua_rawset(state, index); }
    void RawSetI(int32_t index, int32_t n) const { lua_rawseti(state, index, n); }
    int32_t Next(int32_t index) const { return lua_next(state, index); }

    // Fields of the table on top of the stack, which stays on top.
    void SetFieldBool(const char* name, uint8_t value) const;
    void SetFieldFloat(const char* name, float value) const;
    void SetFieldString(const char* name, const char* text) const;
    void SetFieldLString(const char* name, const char* bytes, int32_t length) const;
    void SetFieldNil(const char* name) const;
    void SetFieldFunction(const char* name, lua_CFunction function) const;
    void SetFieldClosure(const char* name, lua_CFunction function, int32_t upvalues) const;
    void SetFieldLightUserdata(const char* name, void* pointer) const;
    void SetIndexFloat(int32_t key, float value) const;
    void SetIndexString(int32_t key, const char* text) const;

    // Pushes globals[name]; when that is nil, stores a new empty table under the name and pushes
    // it instead. Any other value is left on the stack as it is.
    void GetOrCreateGlobalTable(const char* name) const;

    // Calls and coroutines.
    void Call(int32_t arguments, int32_t results) const { lua_call(state, arguments, results); }
    int32_t PCall(int32_t arguments, int32_t results, int32_t handler) const {
        return lua_pcall(state, arguments, results, handler);
    }
    int32_t Yield() const { return lua_yield(state, 0); }
    int32_t Resume() const { return lua_resume(state, 0); }
    // Raises text as a script error; does not return.
    [[noreturn]] void Error(const char* text) const;

    // Memory and the rest.
    int32_t GetMemoryKB() const { return lua_gc(state, LUA_GCCOUNT, 0); }
    void Concat(int32_t n) const { lua_concat(state, n); }
    void* NewUserdata(int32_t size) const { return lua_newuserdata(state, static_cast<size_t>(size)); }
    void Unref(int32_t reference) const { luaL_unref(state, LUA_REGISTRYINDEX, reference); }
    // Fills info for the call at level (options "nSlu"); 0 when there is no such level.
    int32_t GetCallerInfo(int32_t level, lua_Debug* info) const;

private:
    lua_State* state = nullptr;
    bool owned = false;
};
