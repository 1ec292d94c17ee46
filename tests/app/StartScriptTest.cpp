// The game's start-up script defines what the front end runs in the game's state: the naval
// academy's "luaLoadControlFunctionNames()" names each input action after its keyboard-setup entry.
#include "script/ScriptContext.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string DataFile(const std::string& name) {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string NameOf(lua_State* state, int action) {
    lua_getfield(state, LUA_GLOBALSINDEX, "ControlFunctionNames");
    lua_rawgeti(state, -1, action);
    const char* name = lua_tostring(state, -1);
    std::string result = name ? name : "";
    lua_pop(state, 2);
    return result;
}

} // namespace

TEST(StartScript, TheAcademysControlFunctionNamesComeFromTheKeyboardSetup) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString(DataFile("scripts/global/luaqk_init.lua").c_str()), 0);
    // Without the keyboard setup (and no file to read it from) the call still succeeds.
    ASSERT_EQ(context.DoString("KeyboardSetup = nil; dofile = nil; luaLoadControlFunctionNames()"), 0);
    EXPECT_EQ(NameOf(context.State(), 74), "");
    ASSERT_EQ(context.DoString(DataFile("scripts/datatables/keyboardsetup.lua").c_str()), 0);
    ASSERT_EQ(context.DoString("luaLoadControlFunctionNames()"), 0);
    EXPECT_EQ(NameOf(context.State(), 74), "FE_pc.cs_accept");
    EXPECT_EQ(NameOf(context.State(), 75), "FE_pc.cs_back");
    EXPECT_EQ(NameOf(context.State(), 147), "FE_pc.cs_throttle_up");
}
