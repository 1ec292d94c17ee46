// The rewards screen over its own layout and real Lua: the pop-up queue (a promotion ahead of the
// units a mission unlocked, found by their unlock names without regard to case) and how the
// confirm action works through it; a lost mission's objectives page with its blocks spread down
// the page; a match's players sorted with their lines in two side blocks; the award blocks of a
// second showing; leaving at once; the mission tree's steps after a mission and the libraries'
// pictures.
#include "screens/Rewards.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/InputActionMap.h"
#include "mission/Achievements.h"
#include "mission/SceneObjectives.h"
#include "mission/ScoreFiles.h"
#include "mission/ScoreRecord.h"
#include "net/MultiPlayer.h"
#include "online/OnlineService.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "platform/socket/Sockets.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Help.h"
#include "screens/MissionTree.h"
#include "screens/RewardsHost.h"
#include "screens/frontend/Achievements.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MultiMenuView.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "world/GameWorld.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Classes 1 and 2 unlock with "USN02" (any letter case), class 1 also with the award "RANK_SR1";
// class 3's "Unlock" is a number, class 4 has no unlock name, class 5 another one.
constexpr const char* kClasses = R"(
VehicleClass = {
    { Unlock = true, UnlockID = "usn02, RANK_SR1", Name = "u.one" },
    { Unlock = true, UnlockID = "Usn02", Name = "u.two" },
    { Unlock = 1, UnlockID = "USN02", Name = "u.three" },
    { Unlock = true, Name = "u.four" },
    { Unlock = true, UnlockID = "JAP01", Name = "u.five" },
}
)";

constexpr const char* kTree = R"(
MissionTree = {
    { name = "training", text = "t.training", missions = {
        { name = "alpha", sceneFile = "universe/scenes/a.scn", debriefingText = "d.alpha" },
        { name = "beta", sceneFile = "universe/scenes/a.scn", allied = {} },
        { name = "gamma", sceneFile = "universe/scenes/g.scn", allied = { "x" }, debriefingText = "d.gamma" },
    } },
}
)";

struct cFakeRewardsHost : cRewardsHost {
    MScoreRecord* ActiveRecord() override { return &record; }
    MScoreRecord* PlayerRecord(int32_t slot) override {
        return slot >= 0 && slot < 8 ? &slots[static_cast<size_t>(slot)] : nullptr;
    }
    MScoreFiles* ScoreFiles() override { return &scores; }
    bool MissionWonBefore() const override { return wonBefore; }
    // The end of a scene as the game runs it: whether the mission was won is read, then the
    // play's result joins the stored scores, before the screen shows.
    void EndScene() {
        wonBefore = scores.HasScore(mission);
        scores.StoreResult(mission, record, MScoreFiles::PlayKind{});
    }
    int32_t GetCounter(const cString& name) const override { return name.EqualsNoCaseStr(cString("RANK")) ? rank : 0; }
    void ApplyMissionAwards() override {
        ++awardsApplied;
        rank = rankAfterAwards;
    }
    std::vector<cString> PendingUnlocks() const override { return pending; }
    void CommitPendingUnlocks() override {
        ++commits;
        pending.clear();
    }
    int32_t Rank() override { return rank; }
    cString CurrentMissionName() const override { return mission; }
    cString ProfileMissionName() const override { return profileMission; }
    void SetProfileMissionName(const cString& name) override { profileMission = name; }
    std::vector<sUnlockNotice> UnlockNotices() const override { return notices; }
    void ClearUnlockNotices() override { notices.clear(); }
    int32_t MultiplayerPoints() const override { return 0; }
    int32_t LastShownMultiplayerPoints() const override { return -1; }
    void SetLastShownMultiplayerPoints(int32_t) override {}
    void SaveProfile(bool won) override { saves.push_back(won); }
    bool IsMultiplayerMap() const override { return false; }
    int32_t GameMode() const override { return gameMode; }
    bool IsRankedMatch() const override { return false; }
    void ClearDebriefingPending() override { ++debriefingCleared; }
    void ClearMissionScores() override { ++scoresCleared; }
    cString VoiceFolder() const override { return cString("english"); }
    float FrameTime() const override { return 0.02f; }

    MScoreRecord record;
    std::array<MScoreRecord, 8> slots;
    MScoreFiles scores;
    int32_t rank = 2;
    int32_t rankAfterAwards = 2;
    int32_t awardsApplied = 0;
    bool wonBefore = false;
    int32_t commits = 0;
    std::vector<cString> pending;
    cString mission = cString("alpha");
    cString profileMission;
    std::vector<sUnlockNotice> notices;
    std::vector<bool> saves;
    int32_t gameMode = 8;
    int32_t debriefingCleared = 0;
    int32_t scoresCleared = 0;
};

class RewardsScreenTest : public ::testing::Test {
protected:
    RewardsScreenTest() {
        AddEvenFont("Main");
        for (const char* name :
             {"_Common", "_DialogueBox", "_DialogueFarBlackPlane", "_Help", "_Backgrounds", "FE_scoring"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        folder.Write("scripts/datatables/missiontree.lua", kTree);
        folder.Write("universe/scenes/a.scn", "{}\n");
        folder.Write("universe/scenes/g.scn", "{}\n");
        GetGuiManager()->Init();
        help.Create();
        GetBackgroundsScreen()->Create();
        GetMissionTree();
        context.Open(cScriptContext::kMaskBase);
        context.DoString(kClasses);
        SetGameScriptContext(&context);
        for (size_t slot = 0; slot < world.players.size(); ++slot)
            world.players[slot] = &world.sessionPlayers[slot];
        world.localPlayer = 0;
        host.record.playTime = 75.0f;
        screen->SetHost(&host);
        screen->Create();
    }
    ~RewardsScreenTest() override {
        world.session.SetMode(MMultiPlayer::kModeNone);
        screen.reset();
        SetGameScriptContext(nullptr);
        {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete GIMissionTree::Instance();
        }
        DestroyBackgroundsScreen();
        DestroyDialogBoxScreen();
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }

    static std::string Key(const cGuiElement* parent, const char* name) {
        const auto* text = ClassCast<cGuiText>(FindIn(parent, name));
        return text ? text->GetTextKey().CStr() : "?";
    }
    static cGuiElement* FindIn(const cGuiElement* parent, const char* name) {
        if (!parent) return nullptr;
        for (cGuiElement* child : parent->Children()) {
            if (child->GetName().EqualsNoCase(name)) return child;
            if (cGuiElement* found = FindIn(child, name)) return found;
        }
        return nullptr;
    }
    // The clones of a template: its shown siblings of the same name.
    static std::vector<cGuiElement*> Clones(const cGuiElement* parent, const char* name) {
        std::vector<cGuiElement*> out;
        for (cGuiElement* child : parent->Children())
            if (child->GetName().EqualsNoCase(name) && child->IsCopy()) out.push_back(child);
        return out;
    }
    PlayerRecord& Seat(int32_t slot, int32_t party, const char* name, int32_t points) {
        PlayerRecord& player = world.sessionPlayers[static_cast<size_t>(slot)];
        player.used = true;
        player.party = party;
        std::strncpy(player.name, name, sizeof(player.name) - 1);
        std::strncpy(player.secondName, "SEA", sizeof(player.secondName) - 1);
        player.playerIdLow = static_cast<uint32_t>(100 + slot);
        host.slots[static_cast<size_t>(slot)].totals[MScoreRecord::kTotalAll] = points;
        return player;
    }

    // One frame of the screen with the action down (the screen's first frame takes no input).
    void FrameWith(int32_t action) {
        cInputActionMap* input = GetInputManager();
        input->DefineAction(action, {-1}, false);
        input->InjectActionPress(action, 1.0f, cString());
        screen->Update(0.02f);
        input->Update(0.0f);
    }
    std::vector<float> LineHeights() const {
        std::vector<float> out;
        for (const cGuiElement* line : screen->PlayersList()->GetItemList())
            out.push_back(line->GetAbsolutePosition().y);
        return out;
    }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cLocText texts;
    GameWorld world;
    GIHelp help;
    cScriptContext context;
    cFakeRewardsHost host;
    std::unique_ptr<GIRewards> screen = std::make_unique<GIRewards>();
};

} // namespace

TEST_F(RewardsScreenTest, APromotionComesBeforeTheUnlockedUnitsAndEachConfirmShowsTheNext) {
    host.record.missionCompleted = 1;
    host.rankAfterAwards = 3;
    host.pending = {cString("USN02")};
    host.record.awards[cString("RANK_SR1")] = 1;
    screen->Show();

    // The promotion, then "USN02"'s two classes (the first found fills the last entry), then the
    // award's one class. The number 1 as "Unlock" and a class without a name do not count.
    const std::vector<RewardsPopup>& queue = screen->PopupQueue();
    ASSERT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue[0].isUnlock, 0);
    EXPECT_EQ(queue[1].unitClassId, 2);
    EXPECT_STREQ(queue[1].text.CStr(), "u.two");
    EXPECT_EQ(queue[2].unitClassId, 1);
    EXPECT_EQ(queue[3].unitClassId, 1);
    EXPECT_EQ(host.awardsApplied, 1);
    EXPECT_EQ(host.commits, 1);
    EXPECT_TRUE(screen->PopupShown());
    EXPECT_EQ(screen->ProfileSaveCountdown(), 3);

    const cGuiElement* popup = FindIn(screen->Root(), "pop_Group");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsVisibleAsRead() || popup->IsShown());
    EXPECT_EQ(Key(popup, "info_Text"), "FE.scoring_rank_text");
    EXPECT_EQ(Key(popup, "rank_Text"), "FE.playerrank_03");
    EXPECT_EQ(static_cast<const cGuiIcon*>(FindIn(popup, "rank_Icon"))->GetCurrentState(), 2);
    // While the pop-up is up the help line names no button.
    EXPECT_STREQ(help.PlaceText(0).CStr(), "");

    screen->Continue();
    EXPECT_EQ(Key(popup, "info_Text"), "FE.scoring_unlock_text");
    EXPECT_EQ(Key(popup, "rank_Text"), "u.two");
    ASSERT_EQ(screen->ShownUnlocks().size(), 1u);
    screen->Continue();
    screen->Continue();
    EXPECT_EQ(screen->ShownUnlocks().size(), 3u);
    EXPECT_TRUE(screen->PopupShown());
    // The last pop-up's confirm closes the layer and brings the won mission's page back; only the
    // next one leaves.
    screen->Continue();
    EXPECT_FALSE(screen->PopupShown());
    EXPECT_EQ(screen->CurrentPage(), GIRewards::kPageSingle);
    EXPECT_EQ(host.debriefingCleared, 0);
    EXPECT_NE(std::string(help.PlaceText(0).CStr()).find("globals.continue"), std::string::npos);
    screen->Continue();
    EXPECT_EQ(host.debriefingCleared, 1);

    // The profile is saved on the fourth update, with the won flag.
    for (int32_t frame = 0; frame < 4; ++frame)
        screen->Update(0.02f);
    EXPECT_EQ(host.saves, std::vector<bool>{true});
}

TEST_F(RewardsScreenTest, ARankThatStaysAndNoPlayTimeQueueNothing) {
    struct Case {
        const char* what;
        float playTime;
        int32_t rankAfter;
        size_t popups;
        int32_t applied, countdown;
    };
    const Case cases[] = {
        {"rank unchanged", 75.0f, 2, 0, 1, 3},
        {"no play time", 0.0f, 5, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.awardsApplied = 0;
        host.record.playTime = c.playTime;
        host.rankAfterAwards = c.rankAfter;
        host.rank = 2;
        screen->Show();
        EXPECT_EQ(screen->PopupQueue().size(), c.popups);
        EXPECT_FALSE(screen->PopupShown());
        EXPECT_EQ(host.awardsApplied, c.applied);
        EXPECT_EQ(screen->ProfileSaveCountdown(), c.countdown);
        screen->Hide();
    }
}

TEST_F(RewardsScreenTest, OpenedFromTheMainMenuBeforeAnyPlayNothingFailed) {
    host.record.playTime = 0.0f;
    screen->Show();
    EXPECT_EQ(screen->CurrentPage(), GIRewards::kPageObjectives);
    EXPECT_STREQ(GetBackgroundsScreen()->Title().CStr(), "FE.scoring_objectives");
}

TEST_F(RewardsScreenTest, ALostMissionOpensOnItsObjectivesSpreadDownThePage) {
    MScoreRecord& record = host.record;
    record.playedUnitedStates = 1;
    record.objectives[0][cString("@obj.a")] = {cString("A"), 1};
    record.objectives[0][cString("@obj.b")] = {cString("B"), 0};
    record.objectives[2][cString("@obj.h")] = {cString("H"), 1};
    record.scoreMaps[MScoreRecord::kMission][cString("A")] = 50;
    record.scoreMaps[MScoreRecord::kMission][cString("H")] = 20;
    screen->Show();

    EXPECT_EQ(screen->CurrentPage(), GIRewards::kPageObjectives);
    EXPECT_FALSE(GIRewards::pageEnabled[GIRewards::kPageSingle]);
    EXPECT_FALSE(GIRewards::pageEnabled[GIRewards::kPageAwards]);
    EXPECT_STREQ(GetBackgroundsScreen()->Title().CStr(), "FE.scoring_missionfailed");
    // One page only: no navigate button.
    EXPECT_FALSE(screen->NavigateShown());

    const cGuiElement* page = screen->PageGroup(GIRewards::kPageObjectives);
    const std::vector<cGuiElement*> rows =
        Clones(FindIn(page, "obj_template_Group")->GetParent(), "obj_template_Group");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Key(rows[0], "number_Text"), "1.");
    EXPECT_EQ(Key(rows[0], "primary_Text"), "obj.a");
    EXPECT_EQ(Key(rows[0], "primary_value_Text"), "^FE.rewards_completed");
    EXPECT_EQ(Key(rows[0], "primary_point_value_Text"), "50");
    EXPECT_EQ(Key(rows[1], "number_Text"), "2.");
    EXPECT_EQ(Key(rows[1], "primary_value_Text"), "^FE.rewards_failed");
    EXPECT_EQ(Key(rows[1], "primary_point_value_Text"), "0");
    EXPECT_FLOAT_EQ(FindIn(rows[1], "primary_value_Text")->GetColor().x, 0.7f);
    // The hidden objective was never achieved in the best record: its text stays hidden, its result
    // and points are this play's. Numbering starts again in the block.
    EXPECT_EQ(Key(rows[2], "number_Text"), "1.");
    EXPECT_EQ(Key(rows[2], "primary_Text"), "globals.obj_hid");
    EXPECT_EQ(Key(rows[2], "primary_point_value_Text"), "20");
    EXPECT_FALSE(FindIn(page, "secondary_header_Text")->IsVisibleAsRead() &&
                 FindIn(page, "secondary_header_Text")->IsShown());

    // The layout's header gap is 0.04; three rows in two blocks leave (470 - 60 - 2 x 48.8) / 3
    // lines between and around the blocks.
    const float spacing = 312.4f / 720.0f / 3.0f;
    const float first = spacing + 125.0f / 720.0f;
    EXPECT_NEAR(FindIn(page, "primary_header_Text")->GetAbsolutePosition().y, first, 1e-5f);
    EXPECT_NEAR(FindIn(page, "primary_FrameBox")->GetAbsolutePosition().y, first + 0.04f, 1e-5f);
    EXPECT_NEAR(FindIn(page, "primary_FrameBox")->GetHeight(), 60.0f / 720.0f, 1e-5f);
    EXPECT_NEAR(rows[0]->GetAbsolutePosition().y, first + 0.04f + 10.0f / 720.0f, 1e-5f);
    EXPECT_NEAR(rows[1]->GetAbsolutePosition().y, first + 0.04f + 30.0f / 720.0f, 1e-5f);
    const float hidden = first + 0.04f + 50.0f / 720.0f + spacing + 10.0f / 720.0f;
    EXPECT_NEAR(FindIn(page, "hidden_header_Text")->GetAbsolutePosition().y, hidden, 1e-5f);

    // The best record holding the objective as failed keeps it hidden; once it holds it achieved,
    // the next showing reveals it. The old rows go with each showing.
    MScoreRecord::ObjectiveState& best =
        host.scores.missionScores[cString("alpha")].sum.objectives[2][cString("@obj.h")];
    for (const auto& [count, text] : {std::pair{0, "globals.obj_hid"}, std::pair{1, "obj.h"}}) {
        screen->Hide();
        EXPECT_EQ(screen->ClonedCount(), 0u);
        best = {cString("H"), count};
        screen->Show();
        const std::vector<cGuiElement*> again =
            Clones(FindIn(page, "obj_template_Group")->GetParent(), "obj_template_Group");
        ASSERT_EQ(again.size(), 3u);
        EXPECT_EQ(Key(again[2], "primary_Text"), text);
    }
}

TEST(RewardsObjectiveSpacingTest, TheBlocksShareWhatTheRowsLeaveOfTheirSpace) {
    struct Case {
        int32_t rows, blocks;
        float gap, lines;
    };
    // In lines of 1/720: (470 - 20 rows - (gap + 20) blocks) / (blocks + 1).
    const Case cases[] = {
        {3, 1, 0.04f, (470.0f - 60.0f - 48.8f) / 2.0f},
        {0, 0, 0.04f, 470.0f},
        {30, 1, 0.04f, (470.0f - 600.0f - 48.8f) / 2.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GIRewards::ObjectiveSpacing(c.rows, c.blocks, c.gap), c.lines / 720.0f, 1e-6f) << c.rows;
}

TEST_F(RewardsScreenTest, AMatchListsItsPlayersByScoreInTwoSideBlocks) {
    world.session.SetMode(MMultiPlayer::kModeHost);
    Seat(0, 0, "Anna", 10).rank = 3;
    world.localPlayer = 0;
    host.rank = host.rankAfterAwards = 7;
    PlayerRecord& bot = Seat(1, 0, "x", 30);
    bot.computer = true;
    bot.aiSkill = 4;
    Seat(3, 1, "Cleo", 30).rank = 4;
    PlayerRecord& hard = Seat(5, 1, "", 5);
    hard.computer = true;
    hard.aiSkill = 5;
    PlayerRecord& gone = Seat(6, 1, "Gone", 99);
    gone.computer = true;
    gone.present = false;
    host.record.missionCompleted = 1;
    host.record.victoryMessage = cString("r.usa");
    host.record.secondVictoryMessage = cString("r.jap");
    screen->Show();

    // Descending by score, equal scores in slot order; the absent bot is left out.
    const std::vector<RewardsPlayerRow>& rows = screen->PlayerRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_STREQ(rows[0].name.CStr(), "FE.normal");
    EXPECT_STREQ(rows[0].clan.CStr(), " ");
    EXPECT_STREQ(rows[1].name.CStr(), "Cleo");
    EXPECT_STREQ(rows[2].name.CStr(), "Anna");
    EXPECT_STREQ(rows[3].name.CStr(), "FE.hard");
    // The local player's rank is the profile's, the others' their slot's.
    EXPECT_EQ(rows[2].rank, 7);
    EXPECT_EQ(rows[1].rank, 4);
    EXPECT_EQ(screen->CurrentPage(), GIRewards::kPageMulti);
    // Won with the local player on the Allied side.
    EXPECT_STREQ(GetBackgroundsScreen()->Title().CStr(), "FE.scoring_USN_wins");

    const cGuiListbox* list = screen->PlayersList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemList().size(), 4u);
    const cGuiElement* line0 = list->GetItemList()[0];
    const cGuiElement* line2 = list->GetItemList()[2];
    EXPECT_EQ(Key(line0, "rank_Text"), "1");
    EXPECT_EQ(Key(list->GetItemList()[1], "rank_Text"), "2");
    // The Japanese rank numbers start again at 1, six line steps below the first line.
    EXPECT_EQ(Key(line2, "rank_Text"), "1");
    EXPECT_EQ(Key(line2, "name_Text"), "Cleo");
    const cGuiElement* templ = FindIn(list, "template_Group");
    const float step = templ->GetHeight() + 6.0f / 720.0f;
    EXPECT_NEAR(line2->GetAbsolutePosition().y - line0->GetAbsolutePosition().y, 6.0f * step, 1e-5f);
    const cGuiElement* page = screen->PageGroup(GIRewards::kPageMulti);
    EXPECT_NEAR(FindIn(page, "JAP_Text")->GetAbsolutePosition().y - FindIn(page, "USA_Text")->GetAbsolutePosition().y,
                6.0f * step, 1e-5f);
    EXPECT_EQ(Key(page, "JAP_Text"), "r.jap");
    // A computer player's rank picture is hidden; the local player's line is the selected one
    // (the third row, on the second line of the Allied block).
    EXPECT_FALSE(FindIn(line0, "rank_Icon")->IsVisibleAsRead() && FindIn(line0, "rank_Icon")->IsShown());
    EXPECT_EQ(list->GetSelectedId(), 2);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
}

TEST_F(RewardsScreenTest, FivePlayersOnOneSideLeaveTheJapaneseBlockWhereItAlwaysStarts) {
    world.session.SetMode(MMultiPlayer::kModeHost);
    const char* names[] = {"Anna", "Bert", "Cleo", "Dora", "Emil"};
    for (int32_t slot = 0; slot < 5; ++slot)
        Seat(slot, 0, names[slot], 50 - slot);
    Seat(6, 1, "Fritz", 99);
    host.record.missionCompleted = 1;
    screen->Show();

    const cGuiListbox* list = screen->PlayersList();
    ASSERT_EQ(list->GetItemList().size(), 6u);
    const float step = FindIn(list, "template_Group")->GetHeight() + 6.0f / 720.0f;
    const std::vector<float> y = LineHeights();
    // The Allied lines one step apart, ranked 1 to 5; the Japanese line six steps below the first
    // (one line below the fifth), ranked 1 again.
    for (size_t n = 0; n < 5; ++n) {
        EXPECT_NEAR(y[n] - y[0], static_cast<float>(n) * step, 1e-5f) << n;
        EXPECT_EQ(Key(list->GetItemList()[n], "rank_Text"), std::to_string(n + 1));
    }
    EXPECT_NEAR(y[5] - y[0], 6.0f * step, 1e-5f);
    EXPECT_EQ(Key(list->GetItemList()[5], "name_Text"), "Fritz");
    EXPECT_EQ(Key(list->GetItemList()[5], "rank_Text"), "1");
}

// The online service's gamer card and player review on the match's page: the signed-in user's own
// row offers the gamer card alone, another human both, a computer player neither.
TEST_F(RewardsScreenTest, TheOwnRowOffersTheGamerCardButNoPlayerReview) {
    platform::InstallSocketBackend(nullptr);
    cOnlineService::Install(std::make_unique<cOnlineService>());
    auto* online = new XenonSystemManager();
    online->SetSignedInUser(cString("Anna"));
    auto* sessions = new CSessionManager(nullptr);
    sessions->SetOnlineMode(CSessionManagerBase::kModeLive);
    const uint64_t own = online->GetUserXuid();
    ASSERT_NE(own, 0u);

    world.session.SetMode(MMultiPlayer::kModeClient);
    PlayerRecord& anna = Seat(0, 0, "Anna", 10);
    anna.playerIdLow = static_cast<uint32_t>(own);
    anna.playerIdHigh = static_cast<uint32_t>(own >> 32);
    PlayerRecord& bot = Seat(1, 0, "", 5);
    bot.computer = true;
    Seat(3, 1, "Cleo", 30);
    host.record.missionCompleted = 1;
    screen->Show();
    // Lines: Anna, the computer player (the Allied block), Cleo; Anna's is highlighted.
    cGuiListbox* list = screen->PlayersList();
    ASSERT_EQ(list->GetItemList().size(), 3u);
    ASSERT_EQ(list->GetSelectedIndex(), 0);
    const auto offers = [&](const char* key, int32_t place) {
        return std::string(help.PlaceText(place).CStr()).find(key) != std::string::npos;
    };
    EXPECT_TRUE(screen->CanShowGamerCard());
    EXPECT_TRUE(offers("globals.showgamercard", 2));
    EXPECT_FALSE(offers("globals.playerreview", 1));
    EXPECT_TRUE(offers("globals.navigate", 1) || !screen->NavigateShown());
    // The own row's review is not opened.
    screen->Update(0.02f);
    FrameWith(GIRewards::kActionReview);
    EXPECT_EQ(online->LastPlayerUi().ui, 0u);

    list->SelectIndex(2);
    EXPECT_TRUE(offers("globals.playerreview", 1));
    EXPECT_TRUE(offers("globals.showgamercard", 2));
    FrameWith(GIRewards::kActionGamerCard);
    EXPECT_EQ(online->LastPlayerUi().ui, XenonSystemManager::kGamerCardUi);
    EXPECT_EQ(online->LastPlayerUi().playerXuid, 103u);
    FrameWith(GIRewards::kActionReview);
    EXPECT_EQ(online->LastPlayerUi().ui, XenonSystemManager::kPlayerReviewUi);

    list->SelectIndex(1);
    EXPECT_FALSE(screen->CanShowGamerCard());
    EXPECT_FALSE(offers("globals.showgamercard", 2));
    EXPECT_FALSE(offers("globals.playerreview", 1));

    screen->Hide();
    delete sessions;
    delete online;
    cOnlineService::Install(nullptr);
    platform::InstallSocketBackend(nullptr);
}

// Leaving the debriefing of a match: the multiplayer menus go back below it; after a ranked match
// online a former client gives up its online session and a join still waiting, rejoins as a client
// and browses for the next match, a former host leaves the session's stay flag cleared and its
// online session given up. Other matches change nothing more. Showing the debriefing online runs
// the held-back end-of-match step first.
TEST_F(RewardsScreenTest, LeavingARankedMatchOnlineSendsAClientToTheBrowserAndGivesUpTheSession) {
    struct Case {
        const char* what;
        int32_t network;
        bool ranked;
        int32_t previousMode;
        std::vector<int32_t> stack;
        int32_t browseMode;
        bool stay, joinPending, sessionGivenUp, flushed;
        int32_t modeAfter;
    };
    constexpr int32_t kLive = CSessionManagerBase::kModeLive;
    constexpr int32_t kLocal = CSessionManagerBase::kModeSystemLink;
    constexpr int32_t kClient = MMultiPlayer::kModeClient;
    constexpr int32_t kHost = MMultiPlayer::kModeHost;
    constexpr int32_t kNone = MMultiPlayer::kModeNone;
    const Case cases[] = {
        {"ranked client online", kLive, true, kClient, {15, 26}, 2, true, false, true, true, kClient},
        {"ranked host online", kLive, true, kHost, {15}, 0, false, true, true, true, kNone},
        {"player match online", kLive, false, kClient, {15}, 0, true, true, false, true, kNone},
        {"ranked on the local network", kLocal, true, kClient, {15}, 0, true, true, false, false, kNone},
    };
    platform::InstallSocketBackend(nullptr);
    cOnlineService::Install(std::make_unique<cOnlineService>());
    auto* sessions = new CSessionManager(nullptr);
    sessions->onMultiplayerMap = [] { return true; };
    int32_t flushes = 0;
    sessions->deferredEndOfMatch = [&](bool) { ++flushes; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_MultiMenuView = std::make_unique<GVMultiMenu>();
        g_MultiMenuView->PushRequestInterface(GVMultiMenu::INTF_MULTIMAINMENU);
        g_MultiMenuView->PushRequestInterface(GIRewards::GIID_REWARDS);
        g_MultiMenuView->stayInSession = true;
        sessions->SetOnlineMode(c.network);
        sessions->ranked = c.ranked;
        sessions->Session().state = CSession::kStateCreated;
        sessions->joinPending = true;
        sessions->endOfMatchDeferred = true;
        flushes = 0;
        // The match's session was left on its end: its previous mode is the role played.
        world.session.SetMode(c.previousMode);
        world.session.SetMode(kNone);
        screen->Show();
        EXPECT_EQ(flushes, c.flushed ? 1 : 0);
        screen->Continue();
        EXPECT_EQ(g_MultiMenuView->Stack(), c.stack);
        EXPECT_EQ(g_MultiMenuView->browseMode, c.browseMode);
        EXPECT_EQ(g_MultiMenuView->stayInSession, c.stay);
        EXPECT_EQ(sessions->joinPending, c.joinPending);
        EXPECT_EQ(sessions->Session().state, c.sessionGivenUp ? CSession::kStateDeleting : CSession::kStateCreated);
        EXPECT_EQ(world.session.Mode(), c.modeAfter);
        screen->Hide();
        world.session.SetMode(kNone);
        g_MultiMenuView.reset();
    }
    sessions->Session().state = CSession::kStateNone;
    delete sessions;
    cOnlineService::Install(nullptr);
    platform::InstallSocketBackend(nullptr);
}

// A match's debriefing is the multiplayer menus' interface 4: they show the main menu's rewards
// screen over their own, and leaving it pops back below it, not to the main menu, even when a
// mission's debriefing had set the way back there.
TEST_F(RewardsScreenTest, TheMultiplayerMenusShowTheMatchsDebriefingAndLeavingItPopsBackBelow) {
    for (const char* name : {"_MainMenu", "_MissionTree"})
        folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
    g_MainMenuView = std::make_unique<GVMainMenu>();
    g_MainMenuView->Init();
    GIRewards* rewards = g_MainMenuView->Rewards();
    ASSERT_NE(rewards, nullptr);
    rewards->SetHost(&host);
    g_MainMenuView->returnToMenu = true;
    g_MultiMenuView = std::make_unique<GVMultiMenu>();
    GVMultiMenu& menus = *g_MultiMenuView;
    EXPECT_EQ(menus.Rewards(), rewards);
    menus.Activate();
    menus.PushRequestInterface(GVMultiMenu::INTF_MULTIMODESELECTOR);
    menus.Update(0.02f);
    menus.PushRequestInterface(GVMultiMenu::INTF_REWARDS);
    EXPECT_FALSE(rewards->IsShown());
    menus.Update(0.02f);
    EXPECT_EQ(menus.ShownInterface(), GVMultiMenu::INTF_REWARDS);
    EXPECT_TRUE(rewards->IsShown());
    EXPECT_FALSE(g_MainMenuView->returnToMenu);
    rewards->Continue();
    EXPECT_EQ(menus.Stack(), (std::vector<int32_t>{GVMultiMenu::kAnchor, GVMultiMenu::INTF_MULTIMODESELECTOR}));
    menus.Update(0.02f);
    EXPECT_EQ(menus.ShownInterface(), GVMultiMenu::INTF_MULTIMODESELECTOR);
    EXPECT_FALSE(rewards->IsShown());
    // Leaving the menus takes a debriefing still shown with them.
    menus.PushRequestInterface(GVMultiMenu::INTF_REWARDS);
    menus.Update(0.02f);
    EXPECT_TRUE(rewards->IsShown());
    menus.Deactivate();
    EXPECT_FALSE(rewards->IsShown());
    g_MultiMenuView.reset();
    g_MainMenuView.reset();
}

TEST_F(RewardsScreenTest, AMissionWithoutObjectivesDisablesThePageAndOneBlockIsCentred) {
    struct Case {
        const char* what;
        std::vector<const char*> secondary;
        bool enabled;
    };
    const Case cases[] = {{"none", {}, false}, {"two secondary", {"@s.one", "@s.two"}, true}};
    host.record.missionCompleted = 1;
    host.record.playedUnitedStates = 1;
    const cGuiElement* page = screen->PageGroup(GIRewards::kPageObjectives);
    const auto shown = [&](const char* name) {
        const cGuiElement* element = FindIn(page, name);
        return element->IsVisibleAsRead() && element->IsShown();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.record.objectives[1].clear();
        for (const char* key : c.secondary)
            host.record.objectives[1][cString(key)] = {cString(key + 1), 1};
        screen->Show();
        EXPECT_EQ(GIRewards::pageEnabled[GIRewards::kPageObjectives], c.enabled);
        for (const char* name : {"primary_header_Text", "primary_FrameBox", "hidden_header_Text", "hidden_FrameBox"})
            EXPECT_FALSE(shown(name)) << name;
        EXPECT_EQ(shown("secondary_header_Text"), c.enabled);
        if (c.enabled) {
            // One block of two rows: (470 - 40 - (28.8 + 20)) / 2 lines above it and below it.
            const float spacing = (470.0f - 40.0f - 48.8f) / 2.0f / 720.0f;
            EXPECT_NEAR(FindIn(page, "secondary_header_Text")->GetAbsolutePosition().y, spacing + 125.0f / 720.0f,
                        1e-5f);
            EXPECT_NEAR(FindIn(page, "secondary_FrameBox")->GetHeight(), 60.0f / 720.0f, 1e-5f);
        } else {
            // The won mission's result is then the only page to turn to.
            EXPECT_FALSE(screen->NavigateShown());
            screen->TurnPage(1);
            EXPECT_EQ(screen->CurrentPage(), GIRewards::kPageSingle);
        }
        screen->Hide();
    }
}

// After a won campaign mission the tree moves on; a first win also counts as the campaign's
// progress, and completes the group when every mission of it has a stored score.
TEST_F(RewardsScreenTest, AFirstWinAdvancesTheCampaignAndCompletesAGroupWhoseMissionsAreAllScored) {
    struct Case {
        const char* what;
        int32_t won;
        bool storedBefore;
        std::vector<const char*> othersScored;
        bool advanced, campaign, group;
    };
    const Case cases[] = {
        {"won before", 1, true, {"beta", "gamma"}, true, false, false},
        {"first win, group done", 1, false, {"beta", "gamma"}, true, true, true},
        {"first win, group open", 1, false, {"beta"}, true, true, false},
        {"lost", 0, false, {"beta", "gamma"}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.scores = MScoreFiles();
        for (const char* other : c.othersScored)
            host.scores.missionScores[cString(other)].sum.missionCompleted = 1;
        if (c.storedBefore) host.scores.missionScores[cString("alpha")].sum.missionCompleted = 1;
        host.record.missionCompleted = c.won;
        host.EndScene();
        screen->Show();
        EXPECT_EQ(screen->MissionAdvanced(), c.advanced);
        EXPECT_EQ(screen->CampaignAdvanced(), c.campaign);
        EXPECT_EQ(screen->GroupCompleted(), c.group);
        if (c.advanced) {
            EXPECT_STREQ(host.profileMission.CStr(), "beta");
        }
        screen->Hide();
    }
}

TEST_F(RewardsScreenTest, AnObjectiveOfAPartyGivesARowForEachOfItsSlotsLetteredBySlot) {
    for (const int32_t slot : {0, 3, 5})
        Seat(slot, 1, "p", 0);
    for (const int32_t slot : {1, 2})
        Seat(slot, 0, "q", 0);
    context.DoString("Mission = { Objectives = { primary = { { Active = true, Party = 1, Text = \"T\", "
                     "ID = \"x\", Success = true } } } }");
    MSceneObjectives table;
    GIRewards::BuildObjectiveResults(table, context.Globals().Field("Mission"));
    std::vector<std::string> texts;
    for (const cString& text : table.lists[0].texts)
        texts.push_back(text.CStr());
    EXPECT_EQ(texts, (std::vector<std::string>{"@T", "CT", "ET"}));
    EXPECT_EQ(table.lists[0].playerIndices, (std::vector<uint8_t>{0, 3, 5}));
    EXPECT_EQ(table.lists[0].successes, (std::vector<bool>{true, true, true}));
    ASSERT_EQ(table.lists[0].ids.size(), 3u);
    EXPECT_STREQ(table.lists[0].ids[2].CStr(), "x");
}

// Entries are visited by their keys as numbers (1, 2, 10); any "HideFromRewards", an inactive entry
// and a negative player index give no row.
TEST_F(RewardsScreenTest, ObjectivesCountInKeyOrderAndHiddenInactiveOrNegativeOnesGiveNoRow) {
    Seat(0, 0, "p", 0);
    context.DoString("Mission = { Objectives = { secondary = {"
                     " [10] = { Active = true, PlayerIndex = 0, Text = \"ten\", ID = \"a\" },"
                     " [2] = { Active = true, PlayerIndex = 0, Text = \"two\", ID = \"b\" },"
                     " [1] = { Active = true, PlayerIndex = 0, Text = \"one\", ID = \"c\" },"
                     " [3] = { Active = true, HideFromRewards = false, PlayerIndex = 0, Text = \"h\", ID = \"d\" },"
                     " [4] = { Active = false, PlayerIndex = 0, Text = \"off\", ID = \"e\" },"
                     " [5] = { PlayerIndex = 0, Text = \"none\", ID = \"f\" },"
                     " [6] = { Active = true, PlayerIndex = -1, Text = \"nobody\", ID = \"g\" } } } }");
    MSceneObjectives table;
    GIRewards::BuildObjectiveResults(table, context.Globals().Field("Mission"));
    std::vector<std::string> texts;
    for (const cString& text : table.lists[1].texts)
        texts.push_back(text.CStr());
    EXPECT_EQ(texts, (std::vector<std::string>{"@one", "@two", "@ten"}));
    EXPECT_EQ(table.lists[1].successes, (std::vector<bool>{false, false, false})) << "no Success: false";
}

TEST(RewardsPlayerOrderTest, AHigherScoreGoesFirstAndEqualScoresKeepTheirOrder) {
    std::vector<RewardsPlayerRow> rows(4);
    const int32_t scores[] = {5, 9, 5, 12};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].score = scores[i];
        rows[i].party = static_cast<int32_t>(i);
    }
    GIRewards::SortPlayerRows(rows);
    std::vector<int32_t> order;
    for (const RewardsPlayerRow& row : rows)
        order.push_back(row.party);
    EXPECT_EQ(order, (std::vector<int32_t>{3, 1, 0, 2}));
}

TEST_F(RewardsScreenTest, ASecondShowingLeavesOneSetOfAwardBlocks) {
    host.record.missionCompleted = 1;
    host.record.totals[MScoreRecord::kTotalBadge] = 40;
    host.record.awards[cString("BU_gunner")] = 1;
    host.notices = {{cString("n.title"), cString("n.detail"), cString("pw"), 0},
                    {cString("n2.title"), cString("n2.detail"), cString(), 2}};
    screen->Show();
    EXPECT_TRUE(GIRewards::pageEnabled[GIRewards::kPageAwards]);
    cGuiElement* content = screen->AwardsContent();
    ASSERT_NE(content, nullptr);
    std::vector<cGuiElement*> blocks = Clones(content, "template_Group");
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(Key(blocks[0], "award_title_Text"), "n.title");
    EXPECT_EQ(Key(blocks[1], "award_detail_Text"), "n2.detail");
    // Each block starts 5/720 below the one before; a badge without a texture hides its icon.
    EXPECT_NEAR(blocks[1]->GetPosition().y, blocks[0]->GetPosition().y + blocks[0]->GetHeight() + 5.0f / 720.0f, 1e-5f);
    EXPECT_GE(blocks[0]->GetHeight(), FindIn(blocks[0], "award_Icon")->GetHeight() + 10.0f / 720.0f - 1e-6f);
    EXPECT_FALSE(FindIn(blocks[2], "award_Icon")->IsVisibleAsRead() && FindIn(blocks[2], "award_Icon")->IsShown());
    EXPECT_TRUE(host.notices.empty());

    screen->Hide();
    screen->Show();
    // The notices were listed once; the badge's block is the only one now.
    blocks = Clones(content, "template_Group");
    EXPECT_EQ(blocks.size(), 1u);
}

TEST_F(RewardsScreenTest, LeavingAtOnceTakesNoInputAndQueuesNothing) {
    host.record.missionCompleted = 1;
    host.rankAfterAwards = 4;
    screen->leaveAtOnce = true;
    screen->Show();
    EXPECT_TRUE(screen->PopupQueue().empty());
    EXPECT_EQ(host.awardsApplied, 0);
    screen->Update(0.02f);
    EXPECT_EQ(host.debriefingCleared, 1);
}

TEST_F(RewardsScreenTest, TheTreeMovesOnFromAScoredMissionAndKnowsItsSides) {
    GIMissionTree* tree = GIMissionTree::Instance();
    ASSERT_NE(tree, nullptr);
    MScoreFiles scores;
    // Without a stored score the choice stays on the mission.
    EXPECT_FALSE(tree->AdvanceMission(cString("ALPHA"), scores));
    EXPECT_STREQ(tree->CurrentMission()->name.CStr(), "alpha");
    scores.missionScores[cString("alpha")].sum.missionCompleted = 1;
    EXPECT_TRUE(tree->AdvanceMission(cString("alpha"), scores));
    EXPECT_STREQ(tree->CurrentMission()->name.CStr(), "beta");
    scores.missionScores[cString("gamma")].sum.missionCompleted = 1;
    // Never past the last.
    EXPECT_FALSE(tree->AdvanceMission(cString("gamma"), scores));
    EXPECT_STREQ(tree->CurrentMission()->name.CStr(), "gamma");
    EXPECT_FALSE(tree->IsGroupCompleted(cString("alpha"), scores));
    scores.missionScores[cString("beta")].sum.missionCompleted = 1;
    EXPECT_TRUE(tree->IsGroupCompleted(cString("alpha"), scores));
    EXPECT_FALSE(tree->IsGroupCompleted(cString("nowhere"), scores));
    // The mission just played is found by name when the choice stands elsewhere.
    EXPECT_STREQ(tree->GetCurrentMission(cString("alpha"))->debriefingText.CStr(), "d.alpha");
    EXPECT_EQ(tree->GetCurrentMission(cString()), tree->CurrentMission());
    // A scene the command line started is the mission whose scene it is, or none: never the mission
    // the choice stands on.
    const struct {
        const char* path;
        const char* debriefing;
    } played[] = {{"universe/scenes/g.scn", "d.gamma"},
                  {"Data\\Universe\\Scenes\\G.scn", "d.gamma"},
                  {"universe/scenes/xg.scn", nullptr},
                  {"olduniverse/scenes/g.scn", nullptr},
                  {"universe/scenes/other.scn", nullptr},
                  {"", nullptr}};
    for (const auto& c : played) {
        const sMissionRecord* found = tree->GetCurrentMission(cString("command_line_mission"), cString(c.path));
        if (!c.debriefing) {
            EXPECT_EQ(found, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.path;
        EXPECT_STREQ(found->debriefingText.CStr(), c.debriefing) << c.path;
    }
    const auto& missions = tree->Groups()[0].missions;
    EXPECT_FALSE(GIMissionTree::HasNoAlliedSide(missions[0]));
    EXPECT_TRUE(GIMissionTree::HasNoAlliedSide(missions[1]));
    EXPECT_FALSE(GIMissionTree::HasNoAlliedSide(missions[2]));
}

TEST(LibraryPicturesTest, UnitsAndPowerUpsPutTheirPictureOnTheIconsFirstState) {
    cScriptContext context;
    context.Open(cScriptContext::kMaskBaseTable);
    context.DoString(R"(
UnitLib = { { GroupName = "g", { Name = "u.a", VehicleClass = 7, GUITextureBackGround = "ship_a" } },
            nil, nil, nil, { { Name = "u.b", VehicleClass = 7, GUITextureBackGround = "ship_b" } } }
PowerupClasses = { { { name = "Repair", GUITextureBackGround = "fe/powerups/repair" } } }
)");
    GIAchievements library;
    library.ReadUnitLibrary(context.Globals().Field("UnitLib"));
    library.ReadPowerUpLibrary(context.Globals().Field("PowerupClasses"));
    ASSERT_EQ(library.UnitEntries().size(), 2u);
    EXPECT_EQ(library.UnitEntries()[1].group, 4);
    // The first entry of a class wins; unknown classes and names find nothing.
    EXPECT_STREQ(library.FindUnitEntry(7)->image.CStr(), "fe/units/ship_a");
    EXPECT_EQ(library.FindUnitEntry(8), nullptr);
    EXPECT_STREQ(library.FindPowerUpEntry(cString("REPAIR"))->image.CStr(), "fe/powerups/repair");
    EXPECT_EQ(library.FindPowerUpEntry(cString("Rename")), nullptr);
}
