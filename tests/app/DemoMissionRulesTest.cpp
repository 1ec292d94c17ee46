// The island mission's rules (data/scripts/missions/demo01.lua) in a plain Lua state: the game's
// functions the watch calls are stand-ins that record what the script asked, and the units are
// tables as the game keeps them (Dead once sunk, Party of the side that holds them). Each case sets
// the world, lets the watch look once and reads the objectives' results, the points and the end.
#include "support/LuaState.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string FileText(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The game's side of the watch, recording into "calls" (one word per call, in order).
constexpr const char* kStandIns = R"(
calls = {}
local function note(text) calls[#calls + 1] = text end
function Joined()
	local text = ""
	for i, call in ipairs(calls) do text = text .. (i > 1 and ";" or "") .. call end
	return text
end
units = {}
function FindEntity(name) return units[name] end
function TrulyDead(unit) return unit.Gone == true end
function GetHpPercentage(unit) return unit.Hp end
function GetPosition(unit) return {x = unit.x or 0, y = 0, z = 0} end
function Multi_GetPlayers() return {[0] = 0} end
function Objectives_Add(party, player, id) note("new " .. id) end
function Objectives_Completed(party, player, id, text) note("completed " .. id .. " " .. tostring(text)) end
function Objectives_Failed(party, player, id, text) note("failed " .. id .. " " .. tostring(text)) end
function Objectives_ClientRefresh() note("refresh") end
function Scoring_SetMissionScore(id, points) note("points " .. id .. " " .. points) end
function Scoring_SetMissionCompleted(won) note("result " .. tostring(won)) end
function Scoring_SetConditionMessage(text) note("reason " .. text) end
function Scoring_SetFinalScoringFunctionName() end
function Scoring_RealPlayTimeRunning() end
function Music_Control_SetLevel() end
function Countdown(label, level, seconds, callback) note("countdown " .. seconds) end
function CountdownCancel() note("cancel") end
function MissionNarrativeUrgent(text) note("caption " .. text) end
function MissionNarrative(text) note("says " .. text) end
function CreateScript(name) note("script " .. name) end
function SetThink() end
function SetWait() end
function ClearThink() end
function DeleteScript() end
-- The units of the mission: the escort, the raider, the headquarters held by the raider's side,
-- and the convoy's six vehicles on the island road's western end.
units.escort = {Party = 0}
units.raider = {Party = 1}
units.cb_island = {Party = 1}
for _, name in ipairs({"road_convoy-I", "road_convoy-II", "road_convoy-III", "road_convoy-IV", "road_convoy-V",
		"road_convoy-VI"}) do
	units[name] = {Party = 0, x = -240}
end
)";

class DemoMissionRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lua.Run(kStandIns));
        ASSERT_TRUE(lua.Run(FileText(VARDECK_SOURCE_PATH("/data/scripts/missions/demo01.lua"))));
        // The watch's first look puts up the objectives and the deadline.
        ASSERT_TRUE(lua.Run("demo01Look({})"));
        ASSERT_EQ(lua.Eval("Joined()"),
                  "new demo01_escort;new demo01_convoy;new demo01_hq;new demo01_raider;countdown 900");
        ASSERT_TRUE(lua.Run("calls = {}"));
    }
    // One look of the watch after the world changed by the code; what the script asked.
    std::string Look(const std::string& world) {
        EXPECT_TRUE(lua.Run(world)) << world;
        EXPECT_TRUE(lua.Run("calls = {} demo01Look({})"));
        return lua.Eval("Joined()");
    }
    cLuaState lua;
};

} // namespace

TEST_F(DemoMissionRulesTest, EachWayToWinOrLoseEndsWithItsReasonAndTheObjectivesResults) {
    const struct {
        const char* name;
        const char* world;
        const char* calls;
    } kCases[] = {
        {"nothing decided", "",  ""},
        {"the headquarters retaken alone", "units.cb_island.Party = 0", "points demo01_hq 1500;completed demo01_hq demo01.hq_done"},
        {"the escort sunk", "units.escort.Dead = true",
         "failed demo01_escort demo01.lost_escort;cancel;failed demo01_convoy nil;failed demo01_hq nil;"
         "failed demo01_raider nil;reason demo01.lost_escort;result false;refresh;caption demo01.lost_escort;"
         "script demo01Closing"},
        {"the escort out of hit points, still afloat", "units.escort.Hp = 0",
         "failed demo01_escort demo01.lost_escort;cancel;failed demo01_convoy nil;failed demo01_hq nil;"
         "failed demo01_raider nil;reason demo01.lost_escort;result false;refresh;caption demo01.lost_escort;"
         "script demo01Closing"},
        {"the escort removed from the world", "units.escort.Gone = true",
         "failed demo01_escort demo01.lost_escort;cancel;failed demo01_convoy nil;failed demo01_hq nil;"
         "failed demo01_raider nil;reason demo01.lost_escort;result false;refresh;caption demo01.lost_escort;"
         "script demo01Closing"},
        {"the whole convoy lost",
         "for i, n in ipairs(demo01ConvoyMembers) do units[n].Dead = true end",
         "says demo01.convoy_hit;says demo01.convoy_hit;says demo01.convoy_hit;says demo01.convoy_hit;"
         "says demo01.convoy_hit;says demo01.convoy_hit;failed demo01_convoy demo01.lost_convoy;cancel;failed demo01_escort nil;failed demo01_hq nil;"
         "failed demo01_raider nil;reason demo01.lost_convoy;result false;refresh;caption demo01.lost_convoy;"
         "script demo01Closing"},
        {"the deadline with the headquarters the enemy's", "demo01DeadlinePassed = true",
         "failed demo01_hq demo01.lost_hq;cancel;failed demo01_escort nil;failed demo01_convoy nil;"
         "failed demo01_raider nil;reason demo01.lost_hq;result false;refresh;caption demo01.lost_hq;"
         "script demo01Closing"},
        {"the deadline with the headquarters neutral", "units.cb_island.Party = 2 demo01DeadlinePassed = true",
         "failed demo01_hq demo01.lost_hq;cancel;failed demo01_escort nil;failed demo01_convoy nil;"
         "failed demo01_raider nil;reason demo01.lost_hq;result false;refresh;caption demo01.lost_hq;"
         "script demo01Closing"},
        {"five of the convoy's six lost", "for i = 1, 5 do units[demo01ConvoyMembers[i]].Dead = true end",
         "says demo01.convoy_hit;says demo01.convoy_hit;says demo01.convoy_hit;says demo01.convoy_hit;"
         "says demo01.convoy_hit"},
        {"the escort down to a quarter of its hit points", "units.escort.Hp = 0.25", "says demo01.escort_hit"},
        {"the escort above a quarter", "units.escort.Hp = 0.26", ""},
        {"the convoy through while the enemy holds the headquarters", "units['road_convoy-IV'].x = 225",
         "points demo01_convoy 1000;completed demo01_convoy demo01.convoy_done"},
        {"the convoy and the headquarters, the raider afloat",
         "units['road_convoy-I'].x = 230 units.cb_island.Party = 0",
         "points demo01_convoy 1000;completed demo01_convoy demo01.convoy_done;points demo01_hq 1500;"
         "completed demo01_hq demo01.hq_done;points demo01_escort 1000;completed demo01_escort demo01.escort_done;"
         "cancel;failed demo01_raider nil;result true;refresh;caption demo01.won;script demo01Closing"},
    };
    for (const auto& c : kCases) {
        SetUp();
        EXPECT_EQ(Look(c.world), c.calls) << c.name;
        lua.Run("demo01Ended = nil");
    }
}

TEST_F(DemoMissionRulesTest, AWinAfterTheRaiderSankCountsTheSecondaryAndEachObjectiveEndsOnce) {
    // The escort badly hit is said once, however long it stays so.
    EXPECT_EQ(Look("units.escort.Hp = 0.2"), "says demo01.escort_hit");
    EXPECT_EQ(Look(""), "");
    // The raider sinks: the secondary is done, once.
    EXPECT_EQ(Look("units.raider.Dead = true"), "points demo01_raider 750;completed demo01_raider demo01.raider_done");
    EXPECT_EQ(Look(""), "");
    // A dead vehicle of the convoy does not count for its arrival; a living one past the goal does.
    EXPECT_EQ(Look("units['road_convoy-I'].x = 230 units['road_convoy-I'].Dead = true units.cb_island.Party = 0"),
              "says demo01.convoy_hit;points demo01_hq 1500;completed demo01_hq demo01.hq_done");
    EXPECT_EQ(Look("units['road_convoy-II'].x = 221"),
              "points demo01_convoy 1000;completed demo01_convoy demo01.convoy_done;points demo01_escort 1000;"
              "completed demo01_escort demo01.escort_done;cancel;result true;refresh;caption demo01.won;"
              "script demo01Closing");
    EXPECT_EQ(lua.Eval("Mission.Objectives.secondary[1].Success"), "true");
    EXPECT_EQ(lua.Eval("Mission.Objectives.primary[3].Success"), "true");
    // Decided: later looks and the deadline change nothing.
    EXPECT_EQ(Look("units.escort.Dead = true"), "");
    EXPECT_TRUE(lua.Run("calls = {} demo01Deadline()"));
    EXPECT_EQ(lua.Eval("#calls"), "0");
}

TEST_F(DemoMissionRulesTest, TheWatchTakenAwayWithTheSceneDecidesNothing) {
    // The scene's end takes every entity away, the units first: the watch's think is called once
    // more with the entity's death message, and a play the player left must not end lost (or won)
    // by the units' going.
    ASSERT_TRUE(lua.Run("units.escort.Dead = true units.raider.Dead = true units.cb_island.Party = 0"));
    ASSERT_TRUE(lua.Run("calls = {} demo01Look({}, {Message = 0, ID = 'watch'})"));
    EXPECT_EQ(lua.Eval("Joined()"), "");
    EXPECT_EQ(lua.Eval("tostring(demo01Ended)"), "nil");
    // The closing script's last call ends no scene either.
    ASSERT_TRUE(lua.Run("function EndScene() calls[#calls + 1] = 'end scene' end"));
    ASSERT_TRUE(lua.Run("calls = {} demo01Close({}, {Message = 0, ID = 'closing'})"));
    EXPECT_EQ(lua.Eval("Joined()"), "");
}
