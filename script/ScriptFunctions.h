#pragma once
// The C functions that scripts call by their bare names, registered as globals by the script host
// in table order. A table ends with the row {"", null}; every name is distinct.
//
// The script host knows no game code: the game hands it the full table (ScriptFunctionTable, in
// script/bindings/) before it starts. A host that was handed none registers kScriptFunctions,
// the host's own error handler alone, so the script layer runs and is tested without the game.
#include <lua.hpp>

struct ScriptFunctionEntry {
    const char* name;
    lua_CFunction function;
};

extern const ScriptFunctionEntry kScriptFunctions[];

// Stores every row's function under its name in the state's globals, in order, up to the first
// row without a function.
void RegisterScriptFunctions(lua_State* state, const ScriptFunctionEntry* table);

// "debugtrap", the error handler of every script call: builds the traceback text by calling
// "debug.traceback" through the script host and reports the error with it (ReportScriptError, so
// it is written nowhere unless the debug log or an error hook listens). Returns no values.
int luaQK_debugtrap(lua_State* state);
