#pragma once
// A plain Lua state made as the game makes its states (the script memory pool's allocator, the base
// library only), closed at the end of the test, with helpers that read globals by dotted path.
#include "core/ScriptMemoryPool.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <string>

class cLuaState {
public:
    cLuaState() : L(lua_newstate(LuaScriptAlloc, nullptr)) {
        lua_pushcfunction(L, luaopen_base);
        lua_pushstring(L, "");
        lua_call(L, 1, 0);
    }
    ~cLuaState() { lua_close(L); }
    cLuaState(const cLuaState&) = delete;
    cLuaState& operator=(const cLuaState&) = delete;

    lua_State* Get() const { return L; }

    // Runs code in the state itself (a test's own trusted code); the stack is left as it was.
    bool Run(const std::string& code) {
        const bool ok = luaL_dostring(L, code.c_str()) == 0;
        lua_settop(L, 0);
        return ok;
    }
    // The value of a Lua expression as text through tostring, or "<error>".
    std::string Eval(const std::string& expression) {
        const std::string code = "return tostring(" + expression + ")";
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            lua_settop(L, 0);
            return "<error>";
        }
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        std::string result(text, length);
        lua_settop(L, 0);
        return result;
    }
    // The string value of an expression with its exact bytes.
    std::string String(const std::string& expression) {
        const std::string code = "return " + expression;
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0 || !lua_isstring(L, -1)) {
            lua_settop(L, 0);
            return "<not a string>";
        }
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        std::string result(text, length);
        lua_settop(L, 0);
        return result;
    }

private:
    lua_State* L;
};
