#include "script/SavedTextRunner.h"

#include "support/LuaState.h"

#include <gtest/gtest.h>

namespace {

class SavedTextRunnerTest : public ::testing::Test {
protected:
    bool Run(const std::string& text) {
        const bool ok = runner.Run(lua.Get(), text.data(), text.size(), "saved");
        EXPECT_EQ(lua_gettop(lua.Get()), 0);
        return ok;
    }

    cLuaState lua;
    cSavedTextRunner runner;
};

} // namespace

TEST_F(SavedTextRunnerTest, DefinesDataGlobalsInTheTarget) {
    ASSERT_TRUE(lua.Run("Old = 1 Cleared = 2"));
    ASSERT_TRUE(Run("A = { x = 1, [2] = 'two', [true] = false, nested = { { 1, 2 } } }\n"
                    "B = 'text' C = 0.5 D = true Cleared = nil\n"
                    "F = function() return 1 end\n"
                    "Shared = { } Pair = { Shared, Shared } Loop = { } Loop.self = Loop\n"
                    "Count = select('#', 1, 2) + #A.nested[1]"));
    EXPECT_TRUE(runner.ErrorText().Length() == 0);
    EXPECT_EQ(lua.Eval("A.x .. A[2] .. tostring(A[true]) .. A.nested[1][2]"), "1twofalse2");
    EXPECT_EQ(lua.Eval("B .. C .. tostring(D)"), "text0.5true");
    EXPECT_EQ(lua.Eval("Old"), "1");
    EXPECT_EQ(lua.Eval("Cleared"), "nil");
    // Only data crosses over; shared and cyclic tables keep their shape.
    EXPECT_EQ(lua.Eval("F"), "nil");
    EXPECT_EQ(lua.Eval("Pair[1] == Pair[2] and Loop.self == Loop"), "true");
    EXPECT_EQ(lua.Eval("Count"), "4");
}

TEST_F(SavedTextRunnerTest, HostileTextsAreRefusedWithNothingApplied) {
    // Bytecode made by a real compiler state.
    ASSERT_TRUE(lua.Run("string = nil"));
    std::string bytecode;
    {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        ASSERT_EQ(luaL_dostring(L, "return string.dump(function() X = 1 end)"), 0);
        size_t length = 0;
        const char* bytes = lua_tolstring(L, -1, &length);
        bytecode.assign(bytes, length);
        lua_close(L);
    }
    const struct {
        std::string text;
        const char* error;
    } rows[] = {
        {"X = 1 os.execute('touch /tmp/x')", "os"},
        {"X = 1 io.open('/tmp/x', 'w')", "io"},
        {"X = 1 loadstring('Y = 1')()", "loadstring"},
        {"X = 1 dofile('/etc/passwd')", "dofile"},
        {"X = 1 DoFile('x.lua')", "DoFile"},
        {"X = 1 require('os')", "require"},
        {"X = 1 setfenv(1, {})", "setfenv"},
        {"X = 1 getfenv(0).Y = 1", "getfenv"},
        {"X = 1 setmetatable({}, {})", "setmetatable"},
        {"X = 1 pcall(error)", "pcall"},
        {"X = 1 coroutine.create(print)", "coroutine"},
        {"X = 1 _G.Y = 1", "_G"},
        {"X = 1 debug.getinfo(1)", "debug"},
        {"X = 1 while true do end", "too long"},
        {"X = 1 local s = 'x' while true do s = s .. s end", "memory"},
        {"X = 1 error('stop')", "stop"},
        {"X = { 1, 2", "expected"},
        {bytecode, "precompiled"},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(Run(row.text)) << row.text;
        EXPECT_NE(std::string(runner.ErrorText().CStr()).find(row.error), std::string::npos)
            << row.text << ": " << runner.ErrorText().CStr();
        EXPECT_EQ(lua.Eval("X"), "nil") << row.text;
    }
}

TEST_F(SavedTextRunnerTest, LimitsAreSettable) {
    runner.SetInstructionLimit(100000);
    EXPECT_FALSE(Run("X = 0 for i = 1, 1000000 do X = i end"));
    runner.SetInstructionLimit(cSavedTextRunner::kDefaultInstructionLimit);
    EXPECT_TRUE(Run("X = 0 for i = 1, 1000000 do X = i end"));
    EXPECT_EQ(lua.Eval("X"), "1000000");

    runner.SetMemoryLimit(64 * 1024);
    EXPECT_FALSE(Run("Y = { } for i = 1, 100000 do Y[i] = i end"));
    EXPECT_EQ(lua.Eval("Y"), "nil");
}

TEST_F(SavedTextRunnerTest, DeepNestingFailsCleanly) {
    // Built by code, past what the parser would accept as nested constructors.
    EXPECT_FALSE(Run("X = { } local t = X for i = 1, 1000 do t.next = { } t = t.next end"));
    EXPECT_EQ(lua.Eval("X"), "nil");
    std::string nested = "X = ";
    for (int i = 0; i < 300; ++i)
        nested += "{";
    for (int i = 0; i < 300; ++i)
        nested += "}";
    EXPECT_FALSE(Run(nested));
    EXPECT_TRUE(Run("X = { { { { { } } } } }"));
    EXPECT_TRUE(Run(""));
}
