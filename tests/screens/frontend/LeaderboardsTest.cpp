// The leaderboard screen's read against a host that records what the screen asks of the game, in
// order: the please-wait box before each start, the mode's arguments, the polls and the cancels;
// and the screen on its real layout in the main menu: opened from the libraries menu, its rows laid
// out from a finished read, its boards and modes stepped, and back to the libraries menu.
#include "screens/frontend/Leaderboards.h"

#include "core/Automation.h"
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/InputActionMap.h"
#include "online/XenonSystemManager.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Help.h"
#include "screens/Loading.h"
#include "screens/MissionTree.h"
#include "screens/frontend/LeaderboardDefinitions.h"
#include "screens/frontend/LeaderboardHost.h"
#include "screens/frontend/ModelLoadQueue.h"
#include "screens/views/LibrariesMenu.h"
#include "screens/views/MainMenuView.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/MainMenuTeardown.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "units/classes/IdReplacementTable.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

class cFakeLeaderboardHost : public cLeaderboardHost {
public:
    struct sRead {
        std::optional<uint32_t> rankStart;
        uint64_t userId = 0;
        uint32_t viewId = 0;
        uint32_t columns = 0;
        uint32_t extra = 0;
        bool friends = false;
    };

    void DrawPleaseWaitNow() override { calls.emplace_back("draw"); }
    uint32_t ReadLeaderboard(const uint32_t* rankStart, uint64_t userId, uint32_t viewId, uint32_t columns,
                             uint32_t extra, bool friends) override {
        calls.emplace_back("read");
        reads.push_back(
            {rankStart ? std::optional<uint32_t>(*rankStart) : std::nullopt, userId, viewId, columns, extra, friends});
        return readAnswer;
    }
    void CancelLeaderboardRead() override { calls.emplace_back("cancel"); }
    uint32_t PollLeaderboardRead() override {
        calls.emplace_back("poll");
        if (polls.empty()) return 0x8000ffffu;
        const uint32_t answer = polls.front();
        polls.erase(polls.begin());
        // As the game: a finished read hands the screen its rows first.
        if (answer == 0 && screen) {
            screen->SetTotalRows(static_cast<uint32_t>(rows.size()));
            screen->SetEntries(rows);
        }
        return answer;
    }

    std::vector<std::string> calls;
    std::vector<sRead> reads;
    uint32_t readAnswer = GILeaderboards::kPending;
    std::vector<uint32_t> polls;
    GILeaderboards* screen = nullptr;
    std::vector<GILeaderboards::sEntry> rows;
};

class LeaderboardsTest : public ::testing::Test {
protected:
    void SetUp() override { screen.SetHost(&host); }
    void TearDown() override { DestroySingletons(); }

    cFakeLeaderboardHost host;
    GILeaderboards screen;
};

TEST_F(LeaderboardsTest, EachModeStartsItsReadAfterThePleaseWaitBoxIsDrawn) {
    XenonSystemManager* online = new XenonSystemManager();
    online->SetSignedInUser(cString("Ann"));
    ASSERT_NE(online->GetUserId(), 0u);

    EXPECT_EQ(screen.StartRead(GILeaderboards::kModeFromRank, 13, 7, 9, 41), GILeaderboards::kPending);
    EXPECT_EQ(screen.Mode(), GILeaderboards::kModeFromRank);
    EXPECT_TRUE(screen.IsReading());
    host.calls.clear();
    screen.Leave();
    EXPECT_EQ(screen.StartRead(GILeaderboards::kModeFriends, 14, 7, 9), GILeaderboards::kPending);
    EXPECT_EQ(screen.Mode(), GILeaderboards::kModeFriends);
    screen.Leave();
    EXPECT_EQ(screen.StartRead(GILeaderboards::kModeAroundUser, 15, 7, 9), GILeaderboards::kPending);
    EXPECT_EQ(screen.Mode(), GILeaderboards::kModeAroundUser);

    ASSERT_EQ(host.reads.size(), 3u);
    const struct {
        std::optional<uint32_t> rankStart;
        uint64_t userId;
        uint32_t viewId;
        bool friends;
    } expected[] = {{41u, 0, 13, false}, {std::nullopt, 0, 14, true}, {std::nullopt, online->GetUserId(), 15, false}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(host.reads[i].rankStart, expected[i].rankStart);
        EXPECT_EQ(host.reads[i].userId, expected[i].userId);
        EXPECT_EQ(host.reads[i].viewId, expected[i].viewId);
        EXPECT_EQ(host.reads[i].columns, 7u);
        EXPECT_EQ(host.reads[i].extra, 9u);
        EXPECT_EQ(host.reads[i].friends, expected[i].friends);
    }
    // Each start: the box first, then the read (the cancels are the leaves between them).
    EXPECT_EQ(host.calls, (std::vector<std::string>{"cancel", "draw", "read", "cancel", "draw", "read"}));
}

TEST_F(LeaderboardsTest, TheFramePollsUntilTheReadEnds) {
    screen.Update(0.1f);
    EXPECT_TRUE(host.calls.empty()) << "no read, no poll";
    screen.StartRead(GILeaderboards::kModeFromRank, 13, 0, 0);
    host.polls = {GILeaderboards::kPending, GILeaderboards::kPending, 0x80004005u};
    host.calls.clear();
    screen.Update(0.1f);
    screen.Update(0.1f);
    EXPECT_TRUE(screen.IsReading());
    screen.Update(0.1f);
    EXPECT_FALSE(screen.IsReading());
    EXPECT_EQ(screen.LastResult(), 0x80004005u);
    screen.Update(0.1f);
    screen.Leave();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"poll", "poll", "poll"}))
        << "an ended read is neither polled nor cancelled";

    // A finished read (0) ends it too.
    screen.StartRead(GILeaderboards::kModeFromRank, 13, 0, 0);
    host.polls = {0};
    screen.Update(0.1f);
    EXPECT_FALSE(screen.IsReading());
    EXPECT_EQ(screen.LastResult(), 0u);
}

TEST_F(LeaderboardsTest, ARestartOrALeaveCancelsTheReadUnderWay) {
    screen.StartRead(GILeaderboards::kModeFromRank, 13, 0, 0);
    screen.StartRead(GILeaderboards::kModeFriends, 13, 0, 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"draw", "read", "cancel", "draw", "read"}));
    host.calls.clear();
    screen.Leave();
    screen.Leave();
    EXPECT_EQ(host.calls, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(screen.IsReading());

    // A read that did not start (the service refused it) is not under way: nothing to cancel or poll.
    host.readAnswer = 0x80151101u;
    EXPECT_EQ(screen.StartRead(GILeaderboards::kModeFromRank, 13, 0, 0), 0x80151101u);
    EXPECT_FALSE(screen.IsReading());
    host.calls.clear();
    screen.Update(0.1f);
    screen.Leave();
    EXPECT_TRUE(host.calls.empty());
    // A read whose start already finished (0) is still collected by the poll.
    host.readAnswer = 0;
    screen.StartRead(GILeaderboards::kModeFromRank, 13, 0, 0);
    EXPECT_TRUE(screen.IsReading());

    // Without a host nothing starts.
    GILeaderboards alone;
    EXPECT_EQ(alone.StartRead(GILeaderboards::kModeFromRank, 13, 0, 0), 0x80004005u);
    EXPECT_FALSE(alone.IsReading());
}

constexpr int32_t kBoardAccept = 74;
constexpr int32_t kBoardBack = 75;
constexpr int32_t kBoardRight = 77;

class LeaderboardsScreenTest : public ::testing::Test {
protected:
    LeaderboardsScreenTest() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "_MainMenu", "_LibrariesMenu", "_Leaderboards", "_MissionTree", "_Help",
                                 "_Backgrounds", "FE_tactical", "FE_tactical_text", "FE_tactical_listbox"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        folder.Write("scripts/datatables/missiontree.lua", "MissionTree = {}\n");
        GetGuiManager()->Init();
        help.Create();
        online = new XenonSystemManager();
        online->SetSignedInUser(cString("Ann"));
        definitions.boards = {{cString("FE.lb_board_missions"), 20, 0x20000100, 1, cString()},
                              {cString("FE.lb_board_usn"), 21, 0x20000101, 0, cString("USN")}};
        definitions.loaded = true;
        g_MainMenuView = std::make_unique<GVMainMenu>();
        g_MainMenuView->Init();
        g_MainMenuView->Activate();
        Screen().SetDefinitions(&definitions);
        Screen().SetHost(&host);
        host.screen = &Screen();
    }
    ~LeaderboardsScreenTest() override {
        DestroyMainMenuView();
        delete online;
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }

    static GVMainMenu& Menu() { return *g_MainMenuView; }
    static GILeaderboards& Screen() { return *g_MainMenuView->Leaderboards(); }
    // One frame of the main menu with a menu action pressed in it.
    static void Press(int32_t action) {
        cInputActionMap* input = GetInputManager();
        input->DefineAction(action, {-1}, false);
        input->InjectActionPress(action, 1.0f, cString());
        Menu().Update(0.02f);
        input->Update(0.0f);
    }
    static std::string Cell(int32_t row, int32_t column) {
        const cGuiText* text = Screen().RowText(row, column);
        if (!text) return "<none>";
        const std::u16string& wide = text->GetWideText();
        return std::string(wide.begin(), wide.end());
    }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cLocText texts;
    GameWorld world;
    GIHelp help;
    cLeaderboardDefinitions definitions;
    cFakeLeaderboardHost host;
    XenonSystemManager* online = nullptr;
};

TEST_F(LeaderboardsScreenTest, TheLibrariesMenuOpensItTheReadIsLaidOutAndBackReturnsToTheMenu) {
    Menu().OpenLibrariesMenu();
    GILibrariesMenu& libraries = *Menu().LibrariesMenu();
    libraries.Highlight(GILibrariesMenu::kLeaderboardsEntry);
    libraries.Choose();
    EXPECT_EQ(Menu().ShownInterface(), GVMainMenu::INTF_LEADERBOARDS);
    EXPECT_FALSE(libraries.IsShown());
    ASSERT_TRUE(Screen().IsShown());
    ASSERT_NE(Screen().Root(), nullptr);
    EXPECT_TRUE(Screen().Root()->IsShown());
    // The first board from the top: rank 1 on.
    ASSERT_EQ(host.reads.size(), 1u);
    EXPECT_EQ(host.reads[0].viewId, 20u);
    EXPECT_EQ(host.reads[0].rankStart, std::optional<uint32_t>(1u));
    EXPECT_FALSE(host.reads[0].friends);
    EXPECT_STREQ(Screen().StatusKey().CStr(), "FE.lb_reading");

    // The read ends: two rows, the second the player's own, which stands out; the rest are blank.
    host.rows = {{true, 1, L"Bo", 900, 5, 1}, {true, 2, L"Ann", 250, online->GetUserId(), 1}};
    host.polls = {GILeaderboards::kPending, 0};
    Menu().Update(0.02f);
    EXPECT_EQ(Cell(0, 0), "");
    Menu().Update(0.02f);
    EXPECT_FALSE(Screen().IsReading());
    EXPECT_STREQ(Screen().StatusKey().CStr(), "FE.lb_players|. 2");
    const std::vector<std::string> shown = {Cell(0, 0), Cell(0, 1), Cell(0, 2), Cell(1, 0), Cell(1, 1), Cell(1, 2)};
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "Bo", "900", "2", "Ann", "250"}));
    EXPECT_EQ(Cell(2, 1), "");
    EXPECT_EQ(Cell(GILeaderboards::kRowCount - 1, 2), "") << "the layout has all 17 rows";
    EXPECT_NE(Screen().RowText(0, 1)->GetColor().x, Screen().RowText(1, 1)->GetColor().x);

    // Right steps the board (wrapping after the last), accept the mode: around the player, the
    // friends, from the top again. Each starts its read, cancelling the one under way.
    host.reads.clear();
    host.calls.clear();
    host.polls.assign(20, GILeaderboards::kPending);
    Press(kBoardRight);
    Press(kBoardRight);
    Screen().StepBoard(-1);
    Press(kBoardAccept);
    Press(kBoardAccept);
    Press(kBoardAccept);
    std::vector<uint32_t> views;
    std::vector<std::string> modes;
    for (const auto& read : host.reads) {
        views.push_back(read.viewId);
        modes.push_back(read.friends ? "friends" : read.rankStart ? "top" : "around");
    }
    EXPECT_EQ(views, (std::vector<uint32_t>{21, 20, 21, 21, 21, 21}));
    EXPECT_EQ(modes, (std::vector<std::string>{"top", "top", "top", "around", "friends", "top"}));
    EXPECT_EQ(host.reads[3].userId, online->GetUserId());
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "cancel"), 5) << "the first had nothing to cancel";
    EXPECT_TRUE(Screen().Entries().empty()) << "a new read shows no rows of the last";
    EXPECT_EQ(Cell(0, 1), "");

    // A board nobody has written yet (the service refuses the read): said so, nothing under way.
    host.readAnswer = 1627;
    Screen().StepBoard(1);
    EXPECT_FALSE(Screen().IsReading());
    EXPECT_STREQ(Screen().StatusKey().CStr(), "FE.lb_empty");
    host.readAnswer = GILeaderboards::kPending;
    Screen().StepBoard(1);
    ASSERT_TRUE(Screen().IsReading());

    // Back leaves with the read cancelled, for the libraries menu.
    host.calls.clear();
    Press(kBoardBack);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"poll", "cancel"}));
    EXPECT_FALSE(Screen().IsShown());
    EXPECT_FALSE(Screen().Root()->IsShown());
    EXPECT_EQ(Menu().ShownInterface(), GVMainMenu::INTF_MAINMENU);
    EXPECT_EQ(Menu().startPage, GVMainMenu::kStartPageLibraries);
    EXPECT_TRUE(libraries.IsShown());
}

} // namespace
