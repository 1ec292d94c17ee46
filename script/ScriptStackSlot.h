#pragma once
// One fixed index of a script stack, with the type tests and conversions of cScriptState bound to
// it, a push of a copy of its value and its removal.
#include "script/ScriptCore.h"
#include "script/ScriptState.h"

#include <cstdint>

class cScriptStackSlot {
public:
    cScriptStackSlot(const cScriptState& state, int32_t index) : state(state.Get()), index(index) {}
    cScriptStackSlot(lua_State* state, int32_t index) : state(state), index(index) {}
    virtual ~cScriptStackSlot() = default;

    int32_t GetType() const { return lua_type(state, index); }
    bool IsNil() const { return GetType() == LUA_TNIL; }
    bool IsNone() const { return GetType() == LUA_TNONE; }
    bool IsTable() const { return GetType() == LUA_TTABLE; }
    bool IsLightUserdata() const { return GetType() == LUA_TLIGHTUSERDATA; }
    bool IsNumber() const { return GetType() == LUA_TNUMBER; }
    bool IsString() const { return GetType() == LUA_TSTRING; }
    bool IsFunction() const { return GetType() == LUA_TFUNCTION; }

    uint8_t ToBool() const { return lua_toboolean(state, index) != 0 ? 1 : 0; }
    float ToFloat() const { return static_cast<float>(lua_tonumber(state, index)); }
    int32_t ToInt() const { return TruncateToInt32(lua_tonumber(state, index)); }
    const char* ToString() const { return lua_tolstring(state, index, nullptr); }
    int32_t GetLength() const { return static_cast<int32_t>(lua_objlen(state, index)); }
    void* ToUserdata() const { return lua_touserdata(state, index); }
    const void* ToPointer() const { return lua_topointer(state, index); }

    // Pushes a copy of the value.
    void Push() const { lua_pushvalue(state, index); }
    // Removes the value from the stack; the values above move down.
    void Remove() const { lua_remove(state, index); }

    lua_State* State() const { return state; }
    int32_t Index() const { return index; }

private:
    lua_State* state;
    int32_t index;
};
