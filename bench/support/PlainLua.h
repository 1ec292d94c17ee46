#pragma once
// The baseline of the readers' benchmarks: a file's text read by plain Lua, with none of the
// engine's script wrappers: the chunk run in a new state and its tables walked by the C interface.
#include <lua.hpp>

#include <string>

// A new state with the base and table libraries that has run the text; null when it would not run.
inline lua_State* PlainLuaRun(const std::string& text) {
    lua_State* state = luaL_newstate();
    if (!state) return nullptr;
    lua_pushcfunction(state, luaopen_base);
    lua_call(state, 0, 0);
    lua_pushcfunction(state, luaopen_table);
    lua_call(state, 0, 0);
    lua_pushcfunction(state, luaopen_string);
    lua_call(state, 0, 0);
    if (luaL_loadbuffer(state, text.data(), text.size(), "bench") != 0 || lua_pcall(state, 0, 0, 0) != 0) {
        lua_close(state);
        return nullptr;
    }
    return state;
}

// Walks the table on the top of the stack to the given depth and counts its values; every number
// and string is read as the readers read theirs.
inline long PlainLuaWalk(lua_State* state, int depth) {
    long count = 0;
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        ++count;
        if (lua_type(state, -1) == LUA_TTABLE && depth > 1)
            count += PlainLuaWalk(state, depth - 1);
        else if (lua_type(state, -1) == LUA_TNUMBER)
            count += static_cast<long>(lua_tonumber(state, -1) != 0.0);
        else if (lua_type(state, -1) == LUA_TSTRING)
            count += static_cast<long>(lua_objlen(state, -1) > 0);
        lua_pop(state, 1);
    }
    return count;
}

// Runs the text and walks the named globals; the count of values seen.
inline long PlainLuaReadGlobals(const std::string& text, std::initializer_list<const char*> globals, int depth) {
    lua_State* state = PlainLuaRun(text);
    if (!state) return -1;
    long count = 0;
    for (const char* name : globals) {
        lua_getglobal(state, name);
        if (lua_istable(state, -1)) count += PlainLuaWalk(state, depth);
        lua_pop(state, 1);
    }
    lua_close(state);
    return count;
}
