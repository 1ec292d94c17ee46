// Scripts from outside the program under the instruction and memory limits: hostile chunks stop
// with the limit named, nothing they do escapes the stop, and the state goes on working.
#include "script/ScriptLimitGuard.h"

#include "core/ScriptMemoryPool.h"
#include "script/ScriptContext.h"
#include "support/CallCost.h"
#include "support/LuaState.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr sScriptLimits kSmallLimits{2000000, 4u << 20};

class ScriptLimitGuardTest : public ::testing::Test {
protected:
    std::string Global(const char* name) {
        const cScriptValue value = context.Globals().Field(name);
        if (value.IsNil()) return "nil";
        if (value.IsNumber()) return std::to_string(value.ToIntOr(0));
        const char* text = value.IsString() ? value.ToString() : nullptr;
        return text ? text : "<other>";
    }

    cScriptFolder folder;
    cScriptErrorCapture errors;
    cScriptContext context;
};

int CountingHookCalls = 0;
void CountingHook(lua_State*, lua_Debug*) {
    ++CountingHookCalls;
}

} // namespace

TEST_F(ScriptLimitGuardTest, HostileChunksStopWithTheLimitNamedAndTheStateGoesOn) {
    struct {
        const char* name;
        const char* text;
        const char* limit;
    } const rows[] = {
        {"loop.lua", "while true do end", "instruction limit of 50000000"},
        {"index.lua", "setmetatable(_G, { __index = function() while true do end end }) local y = Missing",
         "instruction limit"},
        {"rep.lua", "local s = string.rep('x', 2^28)", "memory limit of 33554432 bytes"},
        {"method.lua", "local s = ('xy'):rep(2^40)", "memory limit"},
        {"doubling.lua", "local s = 'x' while true do s = s .. s end", "memory limit"},
        {"table.lua", "local t = {} for i = 1, 1e9 do t[i] = { i } end", "memory limit"},
        // The script's own means of catching errors do not swallow the stop.
        {"pcall.lua", "while true do pcall(function() while true do end end) end", "instruction limit"},
        {"pcallrep.lua", "while true do pcall(string.rep, 'x', 2^28) end", "memory limit"},
        {"xpcall.lua", "xpcall(function() while true do end end, function() while true do end end) Y = 1",
         "instruction limit"},
        {"coroutine.lua", "coroutine.wrap(function() while true do end end)()", "instruction limit"},
        {"resume.lua", "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
         "instruction limit"},
        {"nested.lua", "DoFile('loop.lua') Y = 1", "instruction limit"},
    };
    GetScriptMemoryPool();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        folder.Write(row.name, std::string("X = 1 ") + row.text + " X = 2");
        ASSERT_TRUE(context.Open(cScriptContext::kMaskInterface, kDataScriptLimits));
        int32_t status = 0;
        const sCallCost cost = CostOf([&] { status = context.RunFile(row.name, false); });
        EXPECT_NE(status, 0);
        EXPECT_LT(cost.cpuSeconds, 2.0);
        if (cHeapPeak::Available()) {
            EXPECT_LT(cost.heapPeakBytes, 64 << 20);
        }
        // Past the cap only by the engine's own pushes after the stop (the stop's text).
        EXPECT_LE(context.LimitGuard()->PeakBytes(), static_cast<int64_t>(kDataScriptLimits.memoryBytes) + 4096);
        EXPECT_TRUE(context.LimitReached());
        EXPECT_NE(std::string(context.LimitText().CStr()).find(row.limit), std::string::npos)
            << context.LimitText().CStr();
        EXPECT_TRUE(errors.Has(row.name, row.limit));
        // What the chunk set before the stop stays; what it would have set after does not.
        EXPECT_EQ(Global("X"), "1");
        EXPECT_EQ(Global("Y"), "nil");
        EXPECT_EQ(context.GetTop(), 0);
        // The next chunk runs on a budget of its own.
        EXPECT_EQ(context.DoString("Z = 0 for i = 1, 100000 do Z = Z + 1 end"), 0);
        EXPECT_EQ(Global("Z"), "100000");
        context.Close();
    }
}

TEST_F(ScriptLimitGuardTest, MetamethodsMetByReadsSpendWhatTheChunkLeft) {
    ASSERT_TRUE(context.Open(cScriptContext::kMaskInterface, kSmallLimits));
    ASSERT_EQ(context.DoString("T = setmetatable({ A = 1 }, { __index = function() while true do end end })"), 0);
    EXPECT_FALSE(context.LimitReached());
    const cScriptValue table = context.Globals().Field("T");
    EXPECT_EQ(table.Field("A").ToIntOr(0), 1);
    EXPECT_TRUE(table.Field("B").IsNil());
    EXPECT_TRUE(context.LimitReached());
    EXPECT_TRUE(errors.Has("field access", "instruction limit of 2000000"));
    // Stopped for good until the next chunk: a second read raises at its first instruction.
    const sCallCost again = CostOf([&] { EXPECT_TRUE(table.Field("C").IsNil()); });
    EXPECT_LT(again.cpuSeconds, 0.1);
    EXPECT_EQ(table.Field("A").ToIntOr(0), 1);
}

TEST_F(ScriptLimitGuardTest, EachChunkHasItsOwnBudgetAndGoodDataLoads) {
    ASSERT_TRUE(context.Open(cScriptContext::kMaskInterface, kSmallLimits));
    // About 1.5 million instructions each: three of them would spend the budget of one.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(context.DoString("N = 0 for i = 1, 300000 do N = N + 1 end"), 0) << i;
    EXPECT_EQ(Global("N"), "300000");
    EXPECT_EQ(context.DoString("Items = {} for i = 1, 1000 do Items[i] = { Name = 'item' .. i, Size = { i, i } } end "
                               "Text = string.rep('ab', 3) .. string.rep('x', 2.7) .. string.rep('y', -1) .. "
                               "string.rep('', 2^50)"),
              0);
    EXPECT_EQ(Global("Text"), "abababxx");
    EXPECT_EQ(context.Globals().Field("Items").Index(1000).Field("Name").ToString(), std::string("item1000"));
    EXPECT_FALSE(context.LimitReached());
    // Finalisers would run outside every protected call: none can be made.
    EXPECT_EQ(Global("newproxy"), "nil");
    // Without limits a context is as before.
    cScriptContext plain;
    ASSERT_TRUE(plain.Open(cScriptContext::kMaskInterface));
    EXPECT_EQ(plain.LimitGuard(), nullptr);
    EXPECT_EQ(plain.DoString("for i = 1, 3000000 do end"), 0);
}

TEST(ScriptLimitGuardStateTest, TheGuardLeavesTheStateAsItFoundIt) {
    cLuaState lua;
    lua_State* L = lua.Get();
    lua_sethook(L, CountingHook, LUA_MASKCOUNT, 5000);
    void* userData = &lua;
    lua_setallocf(L, LuaScriptAlloc, userData);
    {
        cScriptLimitGuard guard(L, {1000000, 64u << 10});
        EXPECT_EQ(cScriptLimitGuard::Of(L), &guard);
        // The engine's own pushes at the base of the stack are never refused, whatever the cap.
        const std::string big(1 << 20, 'b');
        lua_pushlstring(L, big.data(), big.size());
        lua_setglobal(L, "Big");
        EXPECT_GT(guard.HeldBytes(), static_cast<int64_t>(1 << 20));
        EXPECT_EQ(guard.Stop(), eScriptLimit::kNone);
        // Inside a call they are.
        EXPECT_FALSE(lua.Run("Copy = Big .. 'x'"));
        EXPECT_EQ(guard.Stop(), eScriptLimit::kMemory);
        EXPECT_EQ(std::string(guard.StopText().CStr()), "used too much memory (memory limit of 65536 bytes reached)");
        // A coroutine made under the guard and resumed after it.
        lua_pushnil(L);
        lua_setglobal(L, "Big");
        lua_gc(L, LUA_GCCOLLECT, 0);
        guard.Restart();
        ASSERT_TRUE(lua.Run("Co = coroutine.create(function() local n = 0 for i = 1, 2000 do n = n + 1 end "
                            "coroutine.yield(n) for i = 1, 2000000 do n = n + 1 end return n end) "
                            "local ok, n = coroutine.resume(Co) First = n"));
        EXPECT_EQ(lua.Eval("First"), "2000");
    }
    void* nowUserData = nullptr;
    EXPECT_EQ(lua_getallocf(L, &nowUserData), LuaScriptAlloc);
    EXPECT_EQ(nowUserData, userData);
    EXPECT_EQ(lua_gethook(L), CountingHook);
    EXPECT_EQ(lua_gethookmask(L), LUA_MASKCOUNT);
    EXPECT_EQ(lua_gethookcount(L), 5000);
    EXPECT_EQ(cScriptLimitGuard::Of(L), nullptr);
    // The coroutine outlived its guard: it runs on past the budget it had.
    lua_sethook(L, nullptr, 0, 0);
    EXPECT_TRUE(lua.Run("local ok, n = coroutine.resume(Co) Second = tostring(ok) .. n"));
    EXPECT_EQ(lua.Eval("Second"), "true2002000");
}
