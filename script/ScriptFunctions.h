#pragma once
// Minimal: of the table of script functions only "debugtrap" so far; the game functions join it later.
// The C functions that scripts call by their bare names, registered as globals by the script host
// in table order. The table ends with an entry whose function is null; every name is distinct.
#include <lua.hpp>

struct cScriptFunctionEntry {
    const char* name;
    lua_CFunction function;
};

extern const cScriptFunctionEntry kScriptFunctions[];

// "debugtrap", the error handler of every script call: builds the traceback text by calling
// "debug.traceback" through the script host and reports the error with it (ReportScriptError, so
// it is written nowhere unless the debug log or an error hook listens). Returns no values.
int luaQK_debugtrap(lua_State* state);
