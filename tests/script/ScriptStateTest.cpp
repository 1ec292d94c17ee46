#include "script/ScriptState.h"

#include "script/ScriptArgList.h"
#include "script/ScriptStackSlot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ScriptStateTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(state.Create()); }
    cScriptState state;
};

int Twice(lua_State* lua) {
    lua_pushnumber(lua, 2 * lua_tonumber(lua, 1));
    return 1;
}

} // namespace

TEST_F(ScriptStateTest, ANewStateHasTheGameLibrariesButNoModuleLoader) {
    for (const char* name : {"coroutine", "table", "io", "os", "string", "math", "debug"}) {
        state.GetGlobal(name);
        EXPECT_TRUE(state.IsTable(-1)) << name;
        state.Pop();
    }
    for (const char* name : {"require", "package"}) {
        state.GetGlobal(name);
        EXPECT_TRUE(state.IsNil(-1)) << name;
        state.Pop();
    }
    EXPECT_TRUE(state.IsOwned());
    EXPECT_EQ(lua_gc(state.Get(), LUA_GCSETPAUSE, 100), 100);
    EXPECT_EQ(state.GetTop(), 0);
}

TEST_F(ScriptStateTest, ChunkErrorsComeBackAsTextWithTheStackRestored) {
    state.PushNil();
    cString error;
    EXPECT_EQ(state.DoString("x = = 1", nullptr, &error, 2), 1);
    EXPECT_NE(std::string(error.CStr()).find("[string \"x = = 1\"]"), std::string::npos) << error.CStr();
    EXPECT_EQ(state.DoString("error({})", nullptr, &error, 2), 1);
    EXPECT_STREQ(error.CStr(), "") << "an error that is no text gives the empty text";
    EXPECT_EQ(state.DoString("error('plain')", nullptr, nullptr, 2), 1);
    EXPECT_EQ(state.GetTop(), 1);
}

TEST_F(ScriptStateTest, ChunkResultsAreReadInOrder) {
    cScriptArgList results;
    ASSERT_EQ(state.DoString("return 1, 'two', {a = {b = {}}}", &results, nullptr, 2), 0);
    ASSERT_EQ(results.Count(), 3);
    EXPECT_EQ(results[0].Number(), 1.0f);
    EXPECT_STREQ(results[1].String().CStr(), "two");
    ASSERT_NE(results[2].Map(), nullptr);
    cString text;
    results.AppendText(text);
    EXPECT_STREQ(text.CStr(), "1.000000\"two\"{a={};}") << "depth 2 leaves the inner table empty";
    EXPECT_EQ(results.State(), &state);

    // A reused list shows only the new results, also when there are none.
    ASSERT_EQ(state.DoString("x = 1", &results, nullptr, 2), 0);
    EXPECT_EQ(results.Count(), 0);
    ASSERT_EQ(state.DoString("return 1, 2, 3", nullptr, nullptr, 2), 0);
    EXPECT_EQ(state.GetTop(), 0);
}

TEST_F(ScriptStateTest, TypeTestsAndConversions) {
    state.PushString("12");
    state.PushFloat(-2.7f);
    EXPECT_FALSE(state.IsNumber(1));
    EXPECT_EQ(state.ToFloat(1), 12.0f);
    EXPECT_EQ(state.ToInt(2), -2);
    EXPECT_FALSE(state.IsNil(5));
    EXPECT_TRUE(state.IsNone(5));
    EXPECT_EQ(state.GetType(1), LUA_TSTRING);
    state.PushFloat(3.0f);
    EXPECT_TRUE(state.LessThan(2, 3));
    EXPECT_FALSE(state.Equal(2, 3));
}

TEST_F(ScriptStateTest, GlobalTablesAndRegisteredFunctions) {
    state.GetOrCreateGlobalTable("Fresh");
    EXPECT_TRUE(state.IsTable(-1));
    state.SetFieldFloat("speed", 2.5f);
    state.SetIndexString(1, "first");
    state.Pop();
    ASSERT_EQ(state.DoString("assert(Fresh.speed == 2.5 and Fresh[1] == 'first')", nullptr, nullptr, 2), 0);

    ASSERT_EQ(state.DoString("Five = 5", nullptr, nullptr, 2), 0);
    state.GetOrCreateGlobalTable("Five");
    EXPECT_EQ(state.ToInt(-1), 5);
    state.Pop();

    state.RegisterFunction("Twice", Twice);
    state.RegisterTableFunction("Fresh", "Twice", Twice);
    state.RegisterTableFunction("NoSuchTable", "Twice", Twice);
    state.RegisterTableFunction("Five", "Twice", Twice);
    cScriptArgList results;
    ASSERT_EQ(state.DoString("return Twice(3), Fresh.Twice(4), NoSuchTable", &results, nullptr, 2), 0);
    EXPECT_EQ(results[0].Number(), 6.0f);
    EXPECT_EQ(results[1].Number(), 8.0f);
    EXPECT_EQ(results[2].Type(), cScriptArg::kTypeNil);
    EXPECT_EQ(state.GetTop(), 0);
}

TEST_F(ScriptStateTest, AWrappedStateIsNotClosed) {
    {
        cScriptState wrapper(state.Get());
        EXPECT_FALSE(wrapper.IsOwned());
    }
    ASSERT_EQ(state.DoString("y = 1", nullptr, nullptr, 2), 0);
    cScriptStackSlot slot(state, 1);
    state.PushFloat(4.5f);
    EXPECT_TRUE(slot.IsNumber());
    EXPECT_EQ(slot.ToInt(), 4);
    slot.Push();
    EXPECT_EQ(state.GetTop(), 2);
    slot.Remove();
    EXPECT_EQ(state.GetTop(), 1);
}
