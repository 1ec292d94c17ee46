// The demo island's match rules (data/scripts/missions/demo01_multi.lua) in a plain Lua state: the
// game's functions are stand-ins that record each slot's result and reason. The end of a match
// decides every player's result once: by a side's surrender, or, when the session ends the scene
// for want of players first, in favour of the host's side, which held out.
#include "support/DemoFile.h"
#include "support/LuaState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Slot 0 plays side 0 (the host), slot 4 side 1.
constexpr const char* kMatchStandIns = R"(
results = {}
function Results()
	local text = ""
	for _, slot in ipairs({0, 4}) do
		local r = results[slot]
		text = text .. slot .. "=" .. (r and (tostring(r.won) .. " " .. tostring(r.reason)) or "-") .. ";"
	end
	return text
end
function Multi_GetPlayers() return {[0] = 0, [4] = 1} end
function Scoring_SetMissionCompleted(slot, won) results[slot] = results[slot] or {} results[slot].won = won end
function Scoring_SetConditionMessage(slot, text) results[slot] = results[slot] or {} results[slot].reason = text end
function Scoring_GetTotalMissionScore() return 0 end
function AddListener() end
function CreateScript() end
function SetThink() end
function SetWait() end
function ClearThink() end
function DeleteScript() end
function EndSCore() end
function GameTime() return 0 end
)";

class DemoMatchRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lua.Run(kMatchStandIns));
        ASSERT_TRUE(lua.Run(DemoFile("scripts/missions/demo01_multi.lua")));
        ASSERT_TRUE(lua.Run("luaStageInit()"));
    }
    cLuaState lua;
};

} // namespace

TEST_F(DemoMatchRulesTest, TheMatchsEndDecidesEveryResultOnce) {
    const struct {
        const char* name;
        const char* events;
        const char* results;
    } kCases[] = {
        {"side 1 surrenders", "demo01MultiSurrender(1)", "0=true mp.end_surrender;4=false mp.end_surrender;"},
        {"side 0 surrenders", "demo01MultiSurrender(0)", "0=false mp.end_surrender;4=true mp.end_surrender;"},
        {"too few players before any end: the host's side held out", "luaMultiQuit(0, false, true)",
         "0=true mp.end_surrender;4=false mp.end_surrender;"},
        {"the same for a host of side 1", "luaMultiQuit(1, false, false)",
         "0=false mp.end_surrender;4=true mp.end_surrender;"},
        {"the session's word after side 0 gave up changes nothing",
         "demo01MultiSurrender(0) luaMultiQuit(0, false, true)", "0=false mp.end_surrender;4=true mp.end_surrender;"},
        {"a host that quits decides nothing", "luaMultiQuit(0, true, false)", "0=-;4=-;"},
        {"a second surrender changes nothing", "demo01MultiSurrender(1) demo01MultiSurrender(0)",
         "0=true mp.end_surrender;4=false mp.end_surrender;"},
    };
    for (const auto& c : kCases) {
        ASSERT_TRUE(lua.Run("results = {} luaStageInit()"));
        ASSERT_TRUE(lua.Run(c.events)) << c.name;
        EXPECT_EQ(lua.Eval("Results()"), c.results) << c.name;
    }
}
