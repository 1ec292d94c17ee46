#pragma once
// Running Lua text in a script context from tests: a chunk that may fail, and an expression read
// back as text. The stack is left as it was.
#include "script/ScriptContext.h"

#include <lua.hpp>
#include <string>

// Runs the chunk; false when it failed, with the error message in *error when asked for.
inline bool RunScriptText(cScriptContext& context, const std::string& text, std::string* error = nullptr) {
    const int32_t top = context.GetTop();
    const bool ran = context.DoString(text.c_str()) == 0;
    if (!ran && error) {
        const char* message = lua_tostring(context.State(), -1);
        *error = message ? message : "";
    }
    lua_settop(context.State(), top);
    return ran;
}

// The value of the expression as text ("nil" for nil, "<error>" when it raised).
inline std::string ScriptExpressionText(cScriptContext& context, const std::string& expression) {
    const int32_t top = context.GetTop();
    std::string text = "<error>";
    if (context.DoString(("return tostring(" + expression + ")").c_str()) == 0) {
        const char* result = lua_tostring(context.State(), -1);
        text = result ? result : "<none>";
    }
    lua_settop(context.State(), top);
    return text;
}
