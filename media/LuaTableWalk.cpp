#include "media/LuaTableWalk.h"

#include <cmath>

namespace inputtables {

namespace {
int AbsIndex(lua_State* state, int index) {
    return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(state) + index + 1;
}
} // namespace

int32_t ToInt(lua_State* state, int index) {
    if (!lua_isnumber(state, index)) return 0;
    const double value = lua_tonumber(state, index);
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int32_t>(std::trunc(value));
}

std::string ToText(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER) return {};
    size_t length = 0;
    lua_pushvalue(state, index); // tolstring would turn a number key into text in place
    const char* text = lua_tolstring(state, -1, &length);
    std::string result(text ? text : "", text ? length : 0);
    lua_pop(state, 1);
    return result;
}

void ForEachPair(lua_State* state, int index, const std::function<void()>& visit) {
    if (!lua_istable(state, index)) return;
    const int table = AbsIndex(state, index);
    lua_pushnil(state);
    while (lua_next(state, table)) {
        const int top = lua_gettop(state);
        visit();
        lua_settop(state, top - 1);
    }
}

void ForEachElement(lua_State* state, int index, const std::function<void(int32_t)>& visit) {
    if (!lua_istable(state, index)) return;
    const int table = AbsIndex(state, index);
    for (int32_t i = 1;; ++i) {
        lua_rawgeti(state, table, i);
        if (lua_isnil(state, -1)) {
            lua_pop(state, 1);
            return;
        }
        const int top = lua_gettop(state);
        visit(i);
        lua_settop(state, top - 1);
    }
}

void PushField(lua_State* state, int index, const char* name) {
    if (!lua_istable(state, index)) {
        lua_pushnil(state);
        return;
    }
    lua_getfield(state, index, name);
}

void PushElement(lua_State* state, int index, int32_t i) {
    if (!lua_istable(state, index)) {
        lua_pushnil(state);
        return;
    }
    lua_rawgeti(state, AbsIndex(state, index), i);
}

} // namespace inputtables
