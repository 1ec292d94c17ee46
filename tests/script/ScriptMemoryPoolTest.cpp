// Every block a Lua state takes from the script memory pool goes back to it when the state closes:
// after a first state has taken its blocks fresh, a thousand more states, and a thousand saved-text
// runs with their sandboxes, leave as many bytes in use as the first one left. A block lost on the
// way stays in use. The arena itself may still grow a little where a run reaches a higher peak in
// one size class than the first did: those blocks come back free.
#include "core/ScriptMemoryPool.h"
#include "core/SingletonRegistry.h"
#include "script/SavedTextRunner.h"

#include "support/LuaState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

namespace {

struct cPoolFigures {
    int64_t bytesInUse;
    int32_t overflowChunks;
    bool operator==(const cPoolFigures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const cPoolFigures& figures) {
    return out << figures.bytesInUse << " bytes in use, " << figures.overflowChunks << " overflow chunks";
}

// Fresh blocks are carved rounded up to the arena's alignment, so a free block of size s holds that.
cPoolFigures Figures() {
    cSizeClassPool& pool = GetScriptMemoryPool()->Pool();
    int64_t freeBytes = 0;
    for (int32_t size = 0; pool.IsPooledSize(size); ++size) {
        const int64_t carved = (size + cSizeClassPool::kArenaAlignment - 1) & ~(cSizeClassPool::kArenaAlignment - 1);
        freeBytes += pool.FreeBlocks(size) * carved;
    }
    return {pool.ArenaUsed() + pool.OverflowUsed() - freeBytes, pool.OverflowChunks()};
}

// Tables, strings and closures of many sizes, some of them garbage before the state closes.
const std::string kBusyScript = "T = { } for i = 1, 300 do T[i] = { name = 'entry' .. i, i * 0.5, { i } } end "
                                "local s = '' for i = 1, 40 do s = s .. string.char(65 + i % 26) end "
                                "F = function(x) return x + #s end T = nil collectgarbage()";

class ScriptMemoryPoolTest : public ::testing::Test {
protected:
    void TearDown() override { DestroySingletons(); }
};

} // namespace

TEST_F(ScriptMemoryPoolTest, ClosedStatesGiveBackEveryBlock) {
    auto runState = [] {
        cLuaState lua;
        lua_pushcfunction(lua.Get(), luaopen_string);
        lua_call(lua.Get(), 0, 0);
        ASSERT_TRUE(lua.Run(kBusyScript));
    };
    runState();
    const cPoolFigures start = Figures();
    for (int i = 0; i < 1000; ++i)
        runState();
    EXPECT_EQ(Figures(), start);
}

TEST_F(ScriptMemoryPoolTest, SavedTextRunsGiveBackEveryBlock) {
    cLuaState target;
    cSavedTextRunner runner;
    const std::string texts[] = {
        "Saved = { slots = { 1, 2, 3 }, name = 'profile', nested = { { a = true }, { b = 'x' } } }",
        "X = 0 while true do X = X + 1 end", // over the instruction budget
        "Y = { } for i = 1, 100000 do Y[i] = { i } end", // over the memory cap
        "Z = ", // does not compile
    };
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(1u << 20);
    auto runAll = [&] {
        for (const std::string& text : texts)
            runner.Run(target.Get(), text.data(), text.size(), "saved");
        // The copies the target got go back when it lets them go.
        ASSERT_TRUE(target.Run("Saved = nil collectgarbage()"));
    };
    runAll();
    const cPoolFigures start = Figures();
    for (int i = 0; i < 1000; ++i)
        runAll();
    EXPECT_EQ(Figures(), start);
}

// States of another thread: what the thread's stacks kept goes back to the shared lists as it ends.
TEST_F(ScriptMemoryPoolTest, StatesOfAnEndedThreadGiveBackEveryBlock) {
    auto runStates = [] {
        std::thread([] {
            for (int i = 0; i < 20; ++i) {
                cLuaState lua;
                lua.Run("T = { } for i = 1, 100 do T[i] = { i } end");
            }
        }).join();
    };
    runStates();
    const cPoolFigures start = Figures();
    for (int i = 0; i < 50; ++i)
        runStates();
    EXPECT_EQ(Figures(), start);
}
