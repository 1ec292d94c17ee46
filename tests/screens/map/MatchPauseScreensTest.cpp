// The match's screens over their own layouts: the points sheet (sides in order, rows in slot order
// under their headers, computer players by difficulty, live points and microphones, back to the
// pause menu or the previous multiplayer interface) and the multiplayer pause menu (its items by
// the skirmish flag and the vote, the surrender question and its withdrawal, the quit and exit
// questions, back with the dialog or the tips pages open).
#include "screens/map/MultiInGame.h"
#include "screens/map/Pause.h"
#include "screens/map/PointsSheet.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/InputActionMap.h"
#include "mission/HintSystem.h"
#include "mission/ScoreRecord.h"
#include "net/MultiPlayer.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Help.h"
#include "screens/map/PauseMenuHost.h"
#include "screens/views/MultiMenuView.h"
#include "screens/views/OptionsView.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/FakeHintHost.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "support/StubGameFlow.h"
#include "world/GameWorld.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace {

struct cMatchHost : cPauseMenuHost {
    void SetMenuMode(bool) override {}
    std::vector<int32_t> ActionSet(int32_t) const override { return {}; }
    void SetActionSet(int32_t, std::vector<int32_t>) override {}
    void StoreCheckpoint() override {}
    bool IsEngineMoviePlaying() const override { return false; }
    MObjectives* LocalObjectives() override { return nullptr; }
    int32_t LocalSide() const override { return 0; }
    bool HasScoreboard() const override { return true; }
    MScoreRecord* ScoreRecord(int32_t slot) override {
        return slot >= 0 && slot < 8 && hasRecord[static_cast<size_t>(slot)] ? &records[static_cast<size_t>(slot)]
                                                                             : nullptr;
    }
    void TogglePause() override { ++toggles; }
    bool WouldLeavingEndSession() const override { return endsSession; }

    void SetPoints(int32_t slot, int32_t points) {
        hasRecord[static_cast<size_t>(slot)] = true;
        records[static_cast<size_t>(slot)].totals[MScoreRecord::kTotalAll] = points;
    }
    std::array<MScoreRecord, 8> records;
    std::array<bool, 8> hasRecord{};
    int32_t toggles = 0;
    bool endsSession = false;
};

class MatchPauseScreensTest : public ::testing::Test {
protected:
    MatchPauseScreensTest() {
        AddEvenFont("Main");
        for (const char* name :
             {"_Common", "_DialogueBox", "_DialogueFarBlackPlane", "_Help", "_Backgrounds", "GUI_pause_single",
              "GUI_pause_tip", "GUI_pause_objectives", "GUI_pause_multi", "GUI_scoring"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        folder.Write("Scripts/datatables/HintSystemMessages.lua",
                     "HintSystemMessages = { SYSTEM = { Gameplay = {\n"
                     "{ id = \"g1\", Title = \"t.g1\", Description = \"d.g1\" },\n} } }\n");
        GetGuiManager()->Init();
        GetInputManager();
        help.Create();
        MHintSystem* hints = GetHintSystem();
        hints->SetHost(&hintHost);
        hints->Load();
        for (size_t slot = 0; slot < world.players.size(); ++slot)
            world.players[slot] = &world.sessionPlayers[slot];
        world.localPlayer = 0;
        pausePtr->SetHost(&host);
        pausePtr->Create();
        sheetPtr->SetHost(&host);
        sheetPtr->Create();
        menuPtr->SetHost(&host);
        menuPtr->Create();
    }
    ~MatchPauseScreensTest() override {
        world.session.SetMode(MMultiPlayer::kModeNone);
        g_MultiMenuView.reset();
        g_OptionsView.reset();
        if (MHintSystem* hints = MHintSystem::Instance()) hints->SetHost(nullptr);
        menuPtr.reset();
        sheetPtr.reset();
        pausePtr.reset();
        DestroyBackgroundsScreen();
        DestroyDialogBoxScreen();
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete MHintSystem::Instance();
        delete cFontManager::Instance();
    }

    PlayerRecord& Seat(int32_t slot, int32_t party, const char* name, const char* clan, int32_t points) {
        PlayerRecord& player = world.sessionPlayers[static_cast<size_t>(slot)];
        player.used = true;
        player.party = party;
        std::strncpy(player.name, name, sizeof(player.name) - 1);
        std::strncpy(player.secondName, clan, sizeof(player.secondName) - 1);
        player.playerIdLow = static_cast<uint32_t>(100 + slot);
        host.SetPoints(slot, points);
        return player;
    }
    PlayerRecord& SeatBot(int32_t slot, int32_t party, int32_t skill, bool present, int32_t points) {
        PlayerRecord& player = Seat(slot, party, "", "", points);
        player.computer = true;
        player.aiSkill = skill;
        player.present = present;
        return player;
    }
    // One frame of the screen with the action down.
    void FrameWith(GInterface& screen, int32_t action) {
        cInputActionMap* input = GetInputManager();
        input->DefineAction(action, {-1}, false);
        input->InjectActionPress(action, 1.0f, cString());
        screen.Update(0.02f);
        input->Update(0.0f);
    }
    static std::string Text(const cGuiElement* parent, const char* name) {
        for (const cGuiElement* child : parent->Children())
            if (child->GetName().EqualsNoCase(name)) return static_cast<const cGuiText*>(child)->GetTextKey().CStr();
        return "?";
    }
    static const cGuiElement* Child(const cGuiElement* parent, const char* name) {
        for (const cGuiElement* child : parent->Children())
            if (child->GetName().EqualsNoCase(name)) return child;
        return nullptr;
    }
    std::vector<std::string> MenuItems() const {
        std::vector<std::string> out;
        for (const cGuiElement* item : menu.List()->GetItemList())
            out.push_back(static_cast<const cGuiText*>(item)->GetTextKey().CStr());
        return out;
    }
    void Choose(int32_t listIndex) { menu.ChooseEntry(listIndex); }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cLocText texts;
    GameWorld world;
    GIHelp help;
    FakeHintHost hintHost;
    cMatchHost host;
    std::unique_ptr<GIPause> pausePtr = std::make_unique<GIPause>();
    std::unique_ptr<GIPointsSheet> sheetPtr = std::make_unique<GIPointsSheet>();
    std::unique_ptr<GIMultiInGame> menuPtr = std::make_unique<GIMultiInGame>();
    GIPause& pause = *pausePtr;
    GIPointsSheet& sheet = *sheetPtr;
    GIMultiInGame& menu = *menuPtr;
};

TEST_F(MatchPauseScreensTest, ThePointsSheetListsBothSidesInSlotOrderUnderTheirHeaders) {
    world.session.SetMode(MMultiPlayer::kModeHost);
    Seat(0, 0, "Anna", "SEA", 12);
    Seat(2, 0, "Bert", "SEA", 30);
    Seat(3, 1, "", "ISL", 5);
    SeatBot(5, 1, 4, true, 7);
    SeatBot(6, 1, 5, false, 100);
    sheet.Show();

    // Rows keep slot order (not points order); an absent bot is left out of rows and totals.
    ASSERT_EQ(sheet.Players(0).size(), 2u);
    ASSERT_EQ(sheet.Players(1).size(), 2u);
    EXPECT_EQ(sheet.Players(0)[0].slot, 0);
    EXPECT_EQ(sheet.Players(0)[1].slot, 2);
    EXPECT_EQ(sheet.Players(1)[0].slot, 3);
    EXPECT_EQ(sheet.Players(1)[1].slot, 5);
    const cGuiElement* usa = sheet.Header(0);
    const cGuiElement* japan = sheet.Header(1);
    ASSERT_NE(usa, nullptr);
    ASSERT_NE(japan, nullptr);
    EXPECT_EQ(Text(usa, "USN_Text"), "ingame.score_usa");
    EXPECT_EQ(Text(usa, "USN_point_Text"), "42");
    EXPECT_EQ(Text(japan, "USN_Text"), "ingame.score_jap");
    EXPECT_EQ(Text(japan, "USN_point_Text"), "12");

    // A row per player, named by its slot: a bot by its difficulty with a blank clan, an empty
    // name as the computer's.
    const auto& rows = sheet.List()->GetItemList();
    ASSERT_EQ(rows.size(), 4u);
    const char* names[] = {"Anna", "Bert", "FE.multi_lobby_normalai", "FE.normal"};
    const char* slots[] = {"0", "2", "3", "5"};
    const char* points[] = {"12", "30", "5", "7"};
    for (size_t n = 0; n < rows.size(); ++n) {
        EXPECT_EQ(std::string(rows[n]->GetName().CStr()), slots[n]);
        EXPECT_EQ(Text(rows[n], "Player_name_Text"), names[n]);
        EXPECT_EQ(Text(rows[n], "Player_point_Text"), points[n]);
    }
    EXPECT_EQ(Text(rows[3], "Player_clan_Text"), " ");
    // The last row stays highlighted.
    EXPECT_EQ(sheet.List()->GetSelectedIndex(), 3);

    // Rows 0.03 apart under the first header; the second header 0.015 further, then its rows.
    const float top = sheet.List()->GetAbsolutePosition().y;
    const float header = usa->GetAbsolutePosition().y;
    const float rowY[] = {0.03f, 0.06f, 0.135f, 0.165f};
    for (size_t n = 0; n < rows.size(); ++n)
        EXPECT_NEAR(rows[n]->GetAbsolutePosition().y - top, rowY[n], 1e-5f);
    EXPECT_NEAR(japan->GetAbsolutePosition().y - header, 0.105f, 1e-5f);

    // A second showing builds the same table again, and hiding deletes the headers.
    sheet.Hide();
    EXPECT_EQ(sheet.Header(0), nullptr);
    sheet.Show();
    EXPECT_EQ(sheet.List()->GetItemList().size(), 4u);
}

TEST_F(MatchPauseScreensTest, ThePointsSheetKeepsPointsAndMicrophonesLiveAndHidesAMutedTalker) {
    world.session.SetMode(MMultiPlayer::kModeHost);
    Seat(0, 0, "Anna", "", 10);
    Seat(1, 0, "Bert", "", 20);
    Seat(4, 1, "Cleo", "", 3);
    Seat(5, 1, "Dora", "", 8);
    sheet.Show();
    world.gameTime = 50.0f;
    world.sessionPlayers[1].lastVoiceTime = 49.5f; // talking
    world.sessionPlayers[4].lastVoiceTime = 49.5f; // talking, but muted by the local player
    world.sessionPlayers[5].lastVoiceTime = 49.5f; // talking, but without a record nothing is refreshed
    world.session.talkers.Add(100);
    world.session.talkers.Add(104);
    world.session.talkers.SetMute(100, 104);
    host.SetPoints(1, 25);
    host.SetPoints(5, 99);
    host.hasRecord[5] = false; // keeps the points read at the showing
    sheet.Update(0.02f);

    const auto& rows = sheet.List()->GetItemList();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(Text(rows[1], "Player_point_Text"), "25");
    EXPECT_EQ(Text(sheet.Header(0), "USN_point_Text"), "35");
    EXPECT_EQ(Text(rows[3], "Player_point_Text"), "8");
    EXPECT_EQ(Text(sheet.Header(1), "USN_point_Text"), "3");
    EXPECT_FALSE(Child(rows[0], "mic_Icon")->IsShown());
    EXPECT_TRUE(Child(rows[1], "mic_Icon")->IsShown());
    EXPECT_FALSE(Child(rows[2], "mic_Icon")->IsShown());
    EXPECT_FALSE(Child(rows[3], "mic_Icon")->IsShown());
    world.session.talkers.ClearMute(100, 104);
    sheet.Update(0.02f);
    EXPECT_TRUE(Child(rows[2], "mic_Icon")->IsShown());
    // A talk time far ahead of the game time is stale.
    world.sessionPlayers[1].lastVoiceTime = 70.0f;
    sheet.Update(0.02f);
    EXPECT_FALSE(Child(rows[1], "mic_Icon")->IsShown());
}

TEST_F(MatchPauseScreensTest, BackFromThePointsSheetReturnsToThePauseMenuOrThePreviousInterface) {
    // Single play: the sheet stays empty and its back shows the pause menu again.
    Seat(0, 0, "Anna", "", 10);
    pause.Open();
    pause.ChooseEntry(GIPause::kPoints);
    EXPECT_FALSE(pause.IsShown());
    ASSERT_TRUE(sheet.IsShown());
    EXPECT_TRUE(sheet.List()->GetItemList().empty());
    EXPECT_EQ(sheet.Header(0), nullptr);
    EXPECT_TRUE(sheet.ManagesOwnVisibility());
    FrameWith(sheet, GIPointsSheet::kBackAction);
    EXPECT_FALSE(sheet.IsShown());
    EXPECT_TRUE(pause.IsShown());
    EXPECT_EQ(pause.RememberedEntry(), GIPause::kPoints);

    // In a match it pops the multiplayer view's interface.
    world.session.SetMode(MMultiPlayer::kModeClient);
    g_MultiMenuView = std::make_unique<GVMultiMenu>();
    g_MultiMenuView->PushRequestInterface(GIMultiInGame::kPointsInterface);
    sheet.Show();
    EXPECT_FALSE(sheet.ManagesOwnVisibility());
    FrameWith(sheet, GIPointsSheet::kAcceptAction);
    EXPECT_FALSE(sheet.IsShown());
    EXPECT_TRUE(g_MultiMenuView->Stack().empty());
}

TEST_F(MatchPauseScreensTest, TheMatchPauseMenuShowsItsItemsByTheSkirmishFlagAndTheVote) {
    struct Case {
        bool skirmish;
        bool voted;
        const char* title;
        std::vector<std::string> items;
        bool readsAtOnce;
    };
    const Case cases[] = {
        {false,
         false,
         "ingame.pause_multi_title",
         {"^FE.multi_ingame_resume", "^ingame.pause_tips", "^FE.multi_ingame_points", "ingame.pause_options",
          "^ingame.pause_surrender", "^FE.multi_ingame_quit", "^FE.multi_ingame_exitprogram"},
         false},
        {false,
         true,
         "ingame.pause_multi_title",
         {"^FE.multi_ingame_resume", "^ingame.pause_tips", "^FE.multi_ingame_points", "ingame.pause_options",
          "^ingame.pause_notsurrender", "^FE.multi_ingame_quit", "^FE.multi_ingame_exitprogram"},
         false},
        {true,
         false,
         "ingame.paused",
         {"^FE.multi_ingame_resume", "^ingame.pause_tips", "^FE.multi_ingame_points", "ingame.pause_options",
          "^FE.multi_ingame_quit", "^FE.multi_ingame_exitprogram"},
         true},
    };
    world.session.SetMode(MMultiPlayer::kModeHost);
    Seat(0, 0, "Anna", "", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + std::string(c.skirmish ? " skirmish" : "") + (c.voted ? " voted" : ""));
        world.session.skirmish = c.skirmish;
        world.sessionPlayers[0].surrenderVote = c.voted ? 1 : 0;
        host.toggles = 0;
        menu.Show();
        EXPECT_EQ(std::string(GetBackgroundsScreen()->Title().CStr()), c.title);
        EXPECT_EQ(MenuItems(), c.items);
        // No hint known: tips is greyed.
        EXPECT_TRUE(menu.List()->GetItem(1)->IsDisabled());
        // The arrows flank the tips item, the list's second entry.
        const cVector3 tips = menu.List()->GetItem(1)->GetAbsolutePosition();
        const float half = menu.List()->GetItem(1)->GetWidth() / 2.0f;
        EXPECT_NEAR(menu.LeftArrow()->GetAbsolutePosition().x, tips.x - half - 0.015f, 1e-5f);
        EXPECT_NEAR(menu.RightArrow()->GetAbsolutePosition().x, tips.x + half + 0.015f, 1e-5f);
        EXPECT_NEAR(menu.RightArrow()->GetAbsolutePosition().y, tips.y - 0.001f, 1e-5f);
        // Outside a skirmish the first 0.1 s read no key.
        FrameWith(menu, GIMultiInGame::kBackAction);
        EXPECT_EQ(host.toggles, c.readsAtOnce ? 1 : 0);
        menu.Hide();
    }
    world.session.skirmish = false;
}

TEST_F(MatchPauseScreensTest, SurrenderAsksThenVotesAndTheWithdrawalBringsSurrenderBackHighlighted) {
    world.session.SetMode(MMultiPlayer::kModeHost);
    Seat(0, 0, "Anna", "", 0);
    menu.Show();
    Choose(4);
    const sDialogRequest* question = GetDialogBoxScreen()->Current();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(std::string(question->key.CStr()), "ingame.pause_surrender_yesno");
    EXPECT_EQ(question->optionSet, sDialogRequest::kYesNo);
    EXPECT_EQ(GetDialogBoxScreen()->ActiveSlot(), GIMultiInGame::kQuestionSlot);
    // "No" (or a displaced request) changes nothing.
    GIMultiInGame::OnSurrenderAnswer(2);
    EXPECT_EQ(world.sessionPlayers[0].surrenderVote, 0);
    EXPECT_EQ(host.toggles, 0);
    GIMultiInGame::OnSurrenderAnswer(GIDialogBox::kAnswerYes);
    EXPECT_EQ(world.sessionPlayers[0].surrenderVote, 1);
    EXPECT_EQ(host.toggles, 1);

    menu.Hide();
    menu.Show();
    ASSERT_EQ(MenuItems()[4], "^ingame.pause_notsurrender");
    // A click on the withdrawal, the highlight still on "resume".
    ASSERT_EQ(menu.List()->GetSelectedIndex(), 0);
    menu.OnItemActivated(menu.List()->GetItem(4), menu.List());
    EXPECT_EQ(world.sessionPlayers[0].surrenderVote, 0);
    EXPECT_EQ(MenuItems()[4], "^ingame.pause_surrender");
    EXPECT_EQ(menu.List()->GetSelectedIndex(), 4);
}

TEST_F(MatchPauseScreensTest, QuitAndExitAskWhetherLeavingEndsTheMatch) {
    EXPECT_EQ(std::string(GIMultiInGame::QuitQuestion(true).CStr()),
              "globals.quit|.\n|globals.willendsession|.\n|globals.areyousurequit");
    EXPECT_EQ(std::string(GIMultiInGame::QuitQuestion(false).CStr()), "globals.quit|.\n|globals.areyousurequit");
    EXPECT_EQ(std::string(GIMultiInGame::ExitQuestion(true).CStr()),
              "globals.exitprogram|.\n|globals.willendsession|.\n|globals.areyousureexit");
    EXPECT_EQ(std::string(GIMultiInGame::ExitQuestion(false).CStr()),
              "globals.exitprogram|.\n||.\n|globals.areyousureexit");

    world.session.SetMode(MMultiPlayer::kModeHost);
    Seat(0, 0, "Anna", "", 0);
    host.endsSession = true;
    for (const bool skirmish : {false, true}) {
        SCOPED_TRACE(skirmish ? "skirmish" : "match");
        world.session.skirmish = skirmish;
        menu.Show();
        const int32_t exitIndex = static_cast<int32_t>(MenuItems().size()) - 1;
        Choose(exitIndex);
        const sDialogRequest* question = GetDialogBoxScreen()->Current();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(GetDialogBoxScreen()->ActiveSlot(), GIMultiInGame::kExitSlot);
        EXPECT_EQ(std::string(question->key.CStr()), std::string(GIMultiInGame::ExitQuestion(!skirmish).CStr()));
        GetDialogBoxScreen()->Answer(0);
        menu.Hide();
    }
    world.session.skirmish = false;
    // Only a yes leaves the program.
    cStubGameFlow flow;
    cGameFlow* const kept = world.flow;
    world.flow = &flow;
    GIMultiInGame::OnExitAnswer(GIDialogBox::kAnswerNo);
    EXPECT_EQ(flow.quits, 0);
    GIMultiInGame::OnExitAnswer(GIDialogBox::kAnswerYes);
    EXPECT_EQ(flow.quits, 1);
    world.flow = kept;
}

TEST_F(MatchPauseScreensTest, BackDoesNothingUnderTheDialogAndClosesOnlyOpenTips) {
    world.session.SetMode(MMultiPlayer::kModeHost);
    world.session.skirmish = true; // keys from the first frame
    Seat(0, 0, "Anna", "", 0);
    GetHintSystem()->ShowHintForced(cString("g1"));
    menu.Show();
    EXPECT_FALSE(menu.List()->GetItem(1)->IsDisabled());
    Choose(menu.List()->GetItemList().size() - 2); // quit: the dialog opens
    ASSERT_TRUE(GetDialogBoxScreen()->IsShown());
    menu.Update(0.02f);
    FrameWith(menu, GIMultiInGame::kBackAction);
    EXPECT_EQ(host.toggles, 0);
    GetDialogBoxScreen()->Answer(0);
    ASSERT_FALSE(GetDialogBoxScreen()->IsShown());

    Choose(1); // tips
    ASSERT_TRUE(pause.InTipMode());
    EXPECT_FALSE(menu.LeftArrow()->IsShown());
    FrameWith(menu, GIMultiInGame::kBackAction);
    EXPECT_FALSE(pause.InTipMode());
    EXPECT_EQ(std::string(GetBackgroundsScreen()->Title().CStr()), "ingame.paused");
    EXPECT_EQ(host.toggles, 0);
    // Hidden while the tips are open, the menu closes them without putting its title back.
    Choose(1);
    ASSERT_TRUE(pause.InTipMode());
    EXPECT_EQ(std::string(GetBackgroundsScreen()->Title().CStr()), "");
    menu.Hide();
    EXPECT_FALSE(pause.InTipMode());
    EXPECT_EQ(std::string(GetBackgroundsScreen()->Title().CStr()), "");
    menu.Show();
    menu.Update(0.02f);
    FrameWith(menu, GIMultiInGame::kPauseAction);
    EXPECT_EQ(host.toggles, 1);
    EXPECT_EQ(GIMultiInGame::RememberedIndex(), 0);
    world.session.skirmish = false;
}

} // namespace

// A computer player's row is named by its difficulty: 0 to 3 easy, 4 normal, 5 hard.
TEST(PointsSheetNamesTest, AComputerPlayersRowIsNamedByItsDifficulty) {
    const std::pair<int32_t, const char*> cases[] = {{0, "FE.easy"}, {3, "FE.easy"}, {4, "FE.normal"}, {5, "FE.hard"}};
    for (const auto& [difficulty, key] : cases)
        EXPECT_STREQ(GIPointsSheet::BotDifficultyKey(difficulty), key) << difficulty;
}
