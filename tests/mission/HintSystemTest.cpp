// The hint system: the option gate, the storing rules, what a hint asked for does to the one on
// screen, the texts for the player's side and slot, and the hint table's awkward entries.
#include "mission/HintSystem.h"

#include "support/TestPaths.h"
#include "mission/HintHost.h"
#include "support/FakeHintHost.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class HintSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write(
            MHintSystem::kFileName,
            "HintSystemMessages = { SYSTEM = {\n"
            "  Weapon = { { id = 'sys', Title = 'S', Description = 'sd' },\n"
            "             { id = 'crit', Title = 'C', Description = 'cd', critical = true } },\n"
            "  Unit = { { id = 'once', Title = 'O', Description = 'od', storingrule = 'unique' },\n"
            "           { id = 'cool', Title = 'K', Description = 'kd', storingrule = 'cooldown',"
            " cooldowntime = 30, duration = 0 },\n"
            "           { Title = 'no id' } },\n"
            "  Gameplay = { { id = 'side', AlliedTitle = 'A', AlliedDescription = 'ad',"
            " JapaneseTitle = 'J', JapaneseDescription = 'jd' },\n"
            "               { id = 'japanOnly', JapaneseDescription = 'jd' },\n"
            "               { id = 'slots', TitleDescList = { {Title = 't0', Description = 'd0'},"
            " {Title = 't1', Description = 'd1'}, {}, {}, {}, {}, {}, {}, {Title = 't8', Description = 'd8'} } },\n"
            "               { id = 'pc', Title = 'P', Description = 'd_pc' },\n"
            "               { id = 'mu', Title = 'M', Description = 'md', storingrule = 'missionunique' },\n"
            "               { id = 'ghost', Description = 'g', hidden = true, LuaCommand = 'x = 1',"
            " storingrule = 'missionunique', missionspecific = true } } },\n"
            "  OTHER = { Single = { { id = 'o1', Title = 'O1', Description = 'o', critical = true },"
            " { id = 'o2', Title = 'O2', Description = 'o' } }, Multi = {} } }\n");
        hints = std::make_unique<MHintSystem>();
        hints->SetHost(&host);
        hints->Load();
    }
    void Show(const char* id, bool requested = true) { hints->ShowHint(cString(id), requested); }

    cScriptFolder folder;
    FakeHintHost host;
    std::unique_ptr<MHintSystem> hints;
};

TEST_F(HintSystemTest, TheOptionLetsThroughNoneTheRequestedOrAll) {
    const struct {
        int32_t option;
        bool requested;
        bool shown;
    } cases[] = {{0, true, false}, {0, false, false}, {1, true, true}, {1, false, false}, {2, false, true}};
    for (const auto& c : cases) {
        host.option = c.option;
        hints->ClearActiveHint();
        Show("sys", c.requested);
        EXPECT_EQ(host.Take(), c.shown ? "show S/sd 12;" : "") << c.option << " " << c.requested;
    }
    host.option = 0;
    hints->ShowHintForced(cString("sys"));
    EXPECT_EQ(host.Take(), "show S/sd 12;");
    // The force holds for one call only.
    hints->ClearActiveHint();
    Show("sys");
    EXPECT_EQ(host.Take(), "");
}

TEST_F(HintSystemTest, UniqueHintsShowOnceAndCooldownsWaitTheirTime) {
    Show("once");
    EXPECT_EQ(host.Take(), "show O/od 12;");
    EXPECT_TRUE(hints->IsHintStored(cString("ONCE")));
    hints->ClearActiveHint();
    Show("once");
    EXPECT_EQ(host.Take(), "");
    hints->RemoveStoredHint(cString("once"));
    Show("once");
    EXPECT_EQ(host.Take(), "show O/od 12;");

    hints->ClearActiveHint();
    Show("cool");
    EXPECT_EQ(host.Take(), "show K/kd 0;");
    // A hint without a display time is not recorded as seen.
    EXPECT_FALSE(hints->IsHintStored(cString("cool")));
    hints->ClearActiveHint();
    // Run down to exactly nothing left, the cooldown still holds.
    hints->UpdateCooldowns(30.0f);
    Show("cool");
    EXPECT_EQ(host.Take(), "");
    hints->UpdateCooldowns(0.01f);
    Show("cool");
    EXPECT_EQ(host.Take(), "show K/kd 0;");
}

TEST_F(HintSystemTest, TheHintOnScreenIsReplacedKeptOrMadeToWait) {
    Show("sys");
    Show("crit");
    EXPECT_EQ(host.Take(), "show S/sd 12;critical C/cd 12;");
    // A critical other hint on screen: an explicit other hint waits, a system hint is dropped.
    hints->ClearActiveHint();
    Show("o1");
    Show("o2");
    Show("sys");
    EXPECT_EQ(host.Take(), "critical O1/o 12;");
    ASSERT_EQ(hints->Pending().size(), 1u);
    // So is a critical system hint: only a critical hint over a non-critical one replaces it.
    Show("crit");
    EXPECT_EQ(host.Take(), "");
    // A trigger's other hint replaces it.
    Show("o2", false);
    EXPECT_EQ(host.Take(), "show O2/o 12;");
    // The waiting one comes when the screen is free and no radio message shows.
    hints->ShowPendingHint();
    EXPECT_EQ(host.Take(), "");
    hints->ClearActiveHint();
    host.free = false;
    hints->ShowPendingHint();
    EXPECT_EQ(host.Take(), "");
    host.free = true;
    hints->ShowPendingHint();
    EXPECT_EQ(host.Take(), "show O2/o 12;");
    EXPECT_TRUE(hints->Pending().empty());
}

TEST_F(HintSystemTest, TextsFollowThePlayersSideAndSlot) {
    const struct {
        const char* id;
        int32_t party;
        int32_t slot;
        const char* shown;
    } cases[] = {
        {"side", 0, 0, "show A/ad 12;"},
        {"side", 1, 0, "show J/jd 12;"},
        {"side", 3, 0, "show / 12;"},
        {"japanOnly", 0, 0, ""},
        {"japanOnly", 1, 0, "show /jd 12;"},
        {"slots", 0, 1, "show t1/d1 12;"},
        {"slots", 1, 0, "show t0/d0 12;"},
        // The ninth entry has no slot, and a slot past the eighth no text.
        {"slots", 0, 8, "show / 12;"},
        {"slots", 0, -1, "show / 12;"},
        {"pc", 0, 0, "show P/d_pc_pc 12;"},
    };
    for (const auto& c : cases) {
        host.party = c.party;
        host.slot = c.slot;
        hints->ClearActiveHint();
        Show(c.id);
        EXPECT_EQ(host.Take(), c.shown) << c.id << " " << c.party << " " << c.slot;
    }
    host.xbox = true;
    hints->ClearActiveHint();
    Show("pc");
    EXPECT_EQ(host.Take(), "show P/d_pc 12;");
}

TEST_F(HintSystemTest, AHiddenHintRunsItsCommandShowsNothingAndIsStoredForTheMission) {
    Show("ghost");
    EXPECT_EQ(host.Take(), "run x = 1;");
    EXPECT_TRUE(hints->IsHintStored(cString("ghost")));
    ASSERT_EQ(hints->MissionSpecificShown().size(), 1u);
    EXPECT_EQ(hints->KnownHintsByType().count(cString("AAAAAAhints.missionhint")), 1u);
    hints->ClearActiveHint();
    Show("ghost");
    EXPECT_EQ(host.Take(), "");
    hints->ResetMission();
    Show("ghost");
    EXPECT_EQ(host.Take(), "run x = 1;");
    // The table without an id was skipped; unknown ids do nothing.
    EXPECT_EQ(hints->Find(cString("")), nullptr);
    Show("nothing");
    EXPECT_EQ(host.Take(), "");
    EXPECT_FALSE(hints->IsHintCritical(cString("")));
    EXPECT_TRUE(hints->IsHintCritical(cString("CRIT")));
}

TEST_F(HintSystemTest, AHintOnScreenIntoItsLastQuarterCountsAsSeen) {
    Show("mu");
    EXPECT_EQ(host.Take(), "show M/md 12;");
    EXPECT_STREQ(hints->TimedHintId().CStr(), "mu");
    // A quarter of its 12 s left is not below the quarter: it shows again.
    host.remaining = 3;
    Show("mu");
    EXPECT_EQ(host.Take(), "show M/md 12;");
    EXPECT_TRUE(hints->MissionStored().empty());
    // Below it, the hint on screen is stored by its rule, and asking for it again ends there.
    host.remaining = 2;
    Show("MU");
    EXPECT_EQ(host.Take(), "");
    ASSERT_EQ(hints->MissionStored().size(), 1u);
    EXPECT_STREQ(hints->MissionStored()[0].CStr(), "mu");
}

TEST_F(HintSystemTest, TheShippedTableLoadsEveryCategory) {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/hintsystemmessages.lua");
    std::stringstream text;
    text << in.rdbuf();
    folder.Write(MHintSystem::kFileName, text.str());
    hints->Load();
    for (const char* id : {"GUNS", "BASICSHIP", "LEAK", "DEMO01_ESCORT", "Advanced_Hint_Stall"})
        EXPECT_NE(hints->Find(cString(id)), nullptr) << id;
    EXPECT_TRUE(hints->Find(cString("DEMO01_ESCORT"))->isOther);
    EXPECT_STREQ(hints->Find(cString("DEMO01_ESCORT"))->Type.CStr(), "hints.missionhint");
}

} // namespace
