// Scripts from outside the program under the instruction and memory limits: hostile chunks stop
// with the limit named, nothing they do escapes the stop, and the state goes on working.
#include "script/ScriptLimitGuard.h"

#include "core/ScriptMemoryPool.h"
#include "script/ScriptContext.h"
#include "support/CallCost.h"
#include "support/LuaState.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        // A whole cycle of the collector per call would cost the heap each time, unseen by the
        // instruction count.
        {"collect.lua", "local t = {} for i = 1, 100000 do t[i] = {} end while true do collectgarbage() end",
         "instruction limit"},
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
    // The collector is the engine's: a script may count its memory, not stop the collector.
    ASSERT_EQ(context.DoString("Kb = collectgarbage('count') collectgarbage('stop')"), 0);
    EXPECT_GT(context.Globals().Field("Kb").ToIntOr(0), 100);
    EXPECT_TRUE(context.LimitGuard()->CollectorHeld());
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

namespace {

// Passes blocks on to the script pool and keeps the largest one asked for since the last reset.
struct sLargestBlock {
    size_t largest = 0;
};
void* RecordingAlloc(void* userData, void* block, size_t oldSize, size_t newSize) {
    auto* record = static_cast<sLargestBlock*>(userData);
    record->largest = std::max(record->largest, newSize);
    return LuaScriptAlloc(nullptr, block, oldSize, newSize);
}

} // namespace

TEST(ScriptLimitGuardStateTest, AHeldCollectorKeepsGarbageUntilTheHoldIsSpentAndRunsAgainAfterIt) {
    cLuaState lua;
    lua_State* L = lua.Get();
    {
        cScriptLimitGuard guard(L, {50000000, 4u << 20});
        guard.HoldCollector(1u << 20);
        EXPECT_TRUE(guard.CollectorHeld());
        // 2,000 tables of one value, 64 bytes and a 16-byte array each, all garbage, all kept.
        ASSERT_TRUE(lua.Run("for i = 1, 2000 do local t = { i } end"));
        EXPECT_TRUE(guard.CollectorHeld());
        EXPECT_GE(guard.HeldBytes(), 2000 * 80);
        // 7.7 MB of garbage in all, past the hold and twice the cap: the collector runs again from
        // the hold on and keeps the state under the cap.
        ASSERT_TRUE(lua.Run("for i = 1, 60000 do local t = { i, i, i, i } end"));
        EXPECT_FALSE(guard.CollectorHeld());
        EXPECT_EQ(guard.Stop(), eScriptLimit::kNone);
        EXPECT_LE(guard.PeakBytes(), int64_t{4} << 20);
    }
    {
        // 1.5 MB of live tables under a hold near the cap: the cycle that follows the hold runs
        // whole at once, before the garbage made meanwhile reaches the cap (a cycle in steps would
        // still be marking the live tables when it did).
        cScriptLimitGuard guard(L, {50000000, 4u << 20});
        guard.HoldCollector(7u << 19);
        ASSERT_TRUE(lua.Run("Live = {} for i = 1, 12000 do Live[i] = { i, i, i, i } end "
                            "for i = 1, 60000 do local t = { i, i, i, i } end Live = nil"));
        EXPECT_FALSE(guard.CollectorHeld());
        EXPECT_EQ(guard.Stop(), eScriptLimit::kNone);
    }
    {
        // A hold that is never spent ends with its guard.
        cScriptLimitGuard guard(L, {50000000, 64u << 20});
        guard.HoldCollector(32u << 20);
    }
    ASSERT_TRUE(lua.Run("for i = 1, 60000 do local t = { i, i, i, i } end"));
    EXPECT_LT(lua_gc(L, LUA_GCCOUNT, 0), 2048);
}

TEST(ScriptLimitGuardStateTest, AHoldPutAtAnyPointOfACycleLetsTheStringTableGrow) {
    // A state of 10,000 live strings (a string table of 16,384 chains), its collector stepped to a
    // point of its cycle: the first count of steps that ends a cycle is the cycle's length.
    const auto stepped = [](cLuaState& lua, int steps) {
        EXPECT_TRUE(lua.Run("Kept = {} for i = 1, 10000 do Kept[i] = 'kept' .. i end"));
        lua_gc(lua.Get(), LUA_GCCOLLECT, 0);
        int taken = 0;
        while (taken < steps && lua_gc(lua.Get(), LUA_GCSTEP, 0) == 0)
            ++taken;
        return taken;
    };
    int cycle = 0;
    {
        cLuaState lua;
        cycle = stepped(lua, 100000);
    }
    ASSERT_GT(cycle, 16);
    for (int steps = 0; steps < cycle; steps += cycle / 16) {
        SCOPED_TRACE(steps);
        cLuaState lua;
        stepped(lua, steps);
        sLargestBlock record;
        lua_setallocf(lua.Get(), RecordingAlloc, &record);
        {
            cScriptLimitGuard guard(lua.Get(), {50000000, 64u << 20});
            guard.HoldCollector(32u << 20);
            record.largest = 0;
            // 40,000 new strings need a table of 65,536 chains, 512 KB of pointers: a table kept
            // at 16,384 chains would make each new string walk a chain that grows with the count.
            EXPECT_TRUE(lua.Run("for i = 1, 40000 do local s = 'made' .. i end"));
            EXPECT_TRUE(guard.CollectorHeld());
        }
        lua_setallocf(lua.Get(), LuaScriptAlloc, nullptr);
        EXPECT_GE(record.largest, size_t{65536} * sizeof(void*));
    }
}
