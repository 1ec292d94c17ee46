#include "script/ScriptFunctions.h"

#include "script/ScriptArgList.h"
#include "script/ScriptCore.h"
#include "script/ScriptHost.h"

const ScriptFunctionEntry kScriptFunctions[] = {
    {"debugtrap", luaQK_debugtrap},
    {"", nullptr},
};

void RegisterScriptFunctions(lua_State* state, const ScriptFunctionEntry* table) {
    if (!state || !table) return;
    for (const ScriptFunctionEntry* entry = table; entry->function; ++entry) {
        if (!lua_checkstack(state, 2)) return;
        lua_pushcclosure(state, entry->function, 0);
        lua_setfield(state, LUA_GLOBALSINDEX, entry->name);
    }
}

int luaQK_debugtrap(lua_State* state) {
    cString text = ScriptValueText(state, 1);
    if (MScriptHost* host = MScriptHost::Current()) {
        cScriptArgList results;
        host->CallNow(nullptr, "debug.traceback", nullptr, 0, 0, &results, true);
        text.Append("\n");
        results.AppendText(text);
    }
    ReportScriptError("debugtrap", text.CStr());
    return 0;
}
