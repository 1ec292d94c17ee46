#include "script/ScriptArgList.h"

#include "script/ScriptState.h"

#include <lua.hpp>

void cScriptArgList::Attach(const cScriptState* newState) {
    if (state) values.Clear();
    state = newState;
}

void cScriptArgList::Detach() {
    if (!state) return;
    values.Clear();
    state = nullptr;
}

// By the value's type: nil stays nil; a boolean becomes the number 1 or 0; a light userdata a C
// pointer; a number a float; a string a string; a function the string "<Function>"; a full userdata
// nil; a table a map of its pairs (string keys stay strings, every other key becomes the integer it
// truncates to, 0 for non-numbers; a key already present keeps its first value), read one level
// deeper. Threads and indexes above the top leave the target as it was.
void cScriptArgList::ReadValue(cScriptArg& target, int32_t index, int32_t depth, int32_t limit) const {
    if (depth >= limit || !state || !state->Get()) return;
    lua_State* lua = state->Get();
    if (index > 0 && index > lua_gettop(lua)) return;
    switch (lua_type(lua, index)) {
    case LUA_TNIL:
        target.SetNil();
        break;
    case LUA_TBOOLEAN:
        target.SetNumberFromInt(lua_toboolean(lua, index) ? 1 : 0);
        break;
    case LUA_TLIGHTUSERDATA:
        target.SetPointer(lua_touserdata(lua, index));
        break;
    case LUA_TNUMBER:
        target.SetNumber(static_cast<float>(lua_tonumber(lua, index)));
        break;
    case LUA_TSTRING:
        target.SetString(lua_tostring(lua, index));
        break;
    case LUA_TTABLE: {
        if (!lua_checkstack(lua, 2)) return;
        if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(lua) + index + 1;
        cScriptMap map;
        lua_pushnil(lua);
        while (lua_next(lua, index) != 0) {
            const cScriptKey key = lua_type(lua, -2) == LUA_TSTRING ? cScriptKey::FromString(lua_tostring(lua, -2))
                                                                    : cScriptKey::FromInt(state->ToInt(-2));
            cScriptArg value;
            ReadValue(value, lua_gettop(lua), depth + 1, limit);
            lua_pop(lua, 1);
            if (value.Type() != cScriptArg::kTypeUnset) map.emplace(key, value);
        }
        target.SetMap(map);
        break;
    }
    case LUA_TFUNCTION:
        target.SetString("<Function>");
        break;
    case LUA_TUSERDATA:
        target.SetNil();
        break;
    default:
        break;
    }
}

void cScriptArgList::ReadIndexes(int32_t first, int32_t last, int32_t limit) {
    for (int32_t index = first; index <= last; ++index) {
        values.Add(cScriptArg());
        ReadValue(values[values.Count() - 1], index, 0, limit);
    }
}

void cScriptArgList::ReadResults(int32_t n, int32_t limit) {
    if (!state) return;
    const int32_t top = state->GetTop();
    const int32_t first = n < 1 || n > top ? 1 : top - n + 1;
    ReadIndexes(first, top, limit);
}

void cScriptArgList::ReadStack(int32_t count, int32_t limit) {
    if (!state) return;
    ReadIndexes(1, count == -1 ? state->GetTop() : count, limit);
}

void cScriptArgList::ReadRange(int32_t start, int32_t end, int32_t limit) {
    if (!state) return;
    ReadIndexes(start < 1 ? 1 : start, end <= 0 ? state->GetTop() : end, limit);
}

void cScriptArgList::AppendText(cString& out) const {
    for (int32_t i = 0; i < values.Count(); ++i)
        values[i].AppendText(out);
}
