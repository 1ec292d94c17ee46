#include "script/ScriptFunctions.h"

#include "script/ScriptArgList.h"
#include "script/ScriptCore.h"
#include "script/ScriptHost.h"

const cScriptFunctionEntry kScriptFunctions[] = {
    {"debugtrap", luaQK_debugtrap},
    {nullptr, nullptr},
};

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
