// The multiplayer main menu and the error screen over their real layouts, the demo's achievements
// and a session manager on an in-process online service: the rules of the rank panel, the grid and
// the error texts; the two list levels, their entries and where they lead; the ways in from the
// main menu and out of multiplayer; the error screen's answers and its two ways back, and the view
// that opens it while the session manager names an error.
#include "screens/multiplayer/MultiError.h"
#include "screens/multiplayer/MultiMainMenu.h"

#include "MultiMenuFixture.h"
#include "core/SingletonRegistry.h"
#include "media/InputActionMap.h"
#include "screens/multiplayer/MultiMenuHelpers.h"
#include "screens/multiplayer/MultiMenuValues.h"
#include "screens/multiplayer/OnlineChecks.h"
#include "screens/views/MultiMenuView.h"

#include <gtest/gtest.h>

namespace {

// --- The rules ---

TEST(MultiMainMenuRulesTest, TheRankPanelReadsTheThresholdsOfTheRankAndFillsTheBars) {
    const std::vector<int32_t> thresholds = {0, 100, 300};
    struct Case {
        const char* what;
        int32_t rank, points, lastShown;
        std::vector<int32_t> thresholds;
        int32_t index;
        const char* name;
        float oldFraction, newFraction;
        const char* text;
    } const cases[] = {
        {"rank 0 reads as the first", 0, 40, 10, thresholds, 0, "FE.playerrank_01", 0.1f, 0.4f, "40 / 100"},
        {"rank 1 starts at 0 too", 1, 40, 10, thresholds, 0, "FE.playerrank_01", 0.1f, 0.4f, "40 / 100"},
        {"rank 2 between its thresholds", 2, 250, 150, thresholds, 1, "FE.playerrank_02", 0.25f, 0.75f, "250 / 300"},
        {"never shown: both bars agree", 2, 250, -1, thresholds, 1, "FE.playerrank_02", 0.75f, 0.75f, "250 / 300"},
        {"last shown below the rank", 2, 250, 50, thresholds, 1, "FE.playerrank_02", 0.0f, 0.75f, "250 / 300"},
        {"points past the next rank", 2, 400, 350, thresholds, 1, "FE.playerrank_02", 1.0f, 1.0f, "400 / 300"},
        {"top rank", 20, 5000, 10, thresholds, 19, "FE.playerrank_20", 1.0f, 1.0f, "5000"},
        {"above the top", 25, 5000, 10, thresholds, 19, "FE.playerrank_20", 1.0f, 1.0f, "5000"},
        {"the list ends at the rank", 3, 400, 350, thresholds, 2, "FE.playerrank_03", 1.0f, 1.0f, "400"},
        {"no list at all", 2, 10, 0, {}, 1, "FE.playerrank_02", 1.0f, 1.0f, "10"},
        {"equal thresholds", 2, 150, 120, {0, 100, 100}, 1, "FE.playerrank_02", 1.0f, 1.0f, "150 / 100"},
        {"falling thresholds", 2, 150, 120, {0, 300, 100}, 1, "FE.playerrank_02", 1.0f, 1.0f, "150 / 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GIMultiMainMenu::sRankPanel panel =
            GIMultiMainMenu::RankPanel(c.rank, c.thresholds, c.points, c.lastShown);
        EXPECT_EQ(panel.index, c.index);
        EXPECT_STREQ(panel.nameKey.CStr(), c.name);
        EXPECT_NEAR(panel.oldFraction, c.oldFraction, 1e-6f);
        EXPECT_NEAR(panel.newFraction, c.newFraction, 1e-6f);
        EXPECT_STREQ(panel.pointsText.CStr(), c.text);
    }
}

TEST(MultiMainMenuRulesTest, TheGridRoundsHalvesDownKeepsTheRowInViewAndStopsAtTheLastIcon) {
    struct Round {
        float value;
        int32_t rounded;
    } const rounds[] = {{0.5f, 0}, {1.5f, 1}, {1.51f, 2}, {2.0f, 2}, {-0.5f, -1}, {0.49f, 0}};
    for (const Round& r : rounds)
        EXPECT_EQ(GIMultiMainMenu::RoundHalfDown(r.value), r.rounded) << r.value;

    const float h = GIMultiMainMenu::kCellHeight;
    struct Scroll {
        float offset, scroll;
    } const scrolls[] = {
        {0.0f, 0.0f},          // the top row needs nothing
        {h, 0.0f},             // the second row is in view (d - h = 0)
        {2 * h, 0.0f},         // the third too
        {3 * h, h},            // the fourth moves the grid one row
        {0.5f * h, -0.5f * h}, // a tie between d and d - h goes to the later
        {-h, -h},              // above the view: back up by a row
    };
    for (const Scroll& s : scrolls)
        EXPECT_NEAR(GIMultiMainMenu::ScrollToShow(s.offset), s.scroll, 1e-6f) << s.offset;

    // Seven icons: three rows, one icon in the last. Row 2, column 2 lies past the end: the last
    // icon (6), whose real cell is column 0.
    int32_t column = 2, row = 2;
    EXPECT_EQ(GIMultiMainMenu::CellIcon(7, column, row), 6);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 2);
    // Six icons: the cell just past the end (row 2, column 0) is the last icon's, column 2 row 1.
    column = 0;
    row = 2;
    EXPECT_EQ(GIMultiMainMenu::CellIcon(6, column, row), 5);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 1);
    column = 1;
    row = 1;
    EXPECT_EQ(GIMultiMainMenu::CellIcon(7, column, row), 4);
    EXPECT_EQ(column, 1);
    column = row = 0;
    EXPECT_EQ(GIMultiMainMenu::CellIcon(0, column, row), -1);
}

TEST(MultiErrorRulesTest, EachCodeAndJoinFailureShowsItsTexts) {
    struct Case {
        int32_t code, reason;
        bool live, host;
        const char* message;
        const char* lower;
    } const cases[] = {
        {1, 1, false, false, "FE_pc.multi_liveerror", ""},
        {2, 1, false, false, "FE.multi_conlost", ""},
        {3, 1, false, false, "ingame.multi_kicked", ""},
        {5, 1, false, false, "FE.multi_cablelost_live", ""},
        {6, 1, false, false, "FE_pc.multi_liveerrorduplicate", ""},
        {7, 1, false, true, "FE.multi_terminated", ""},
        {7, 1, false, false, "ingame.multi_gameclosed_xbox", ""},
        {4, 2, false, false, "FE.multi_connerr_full", ""},
        {4, 3, false, false, "FE.multi_connerr_publicfull", ""},
        {4, 5, true, false, "FE.multi_connerr_ranknotfit", ""},
        {4, 1, true, false, "", "FE.multi_sessoff"},
        {4, 1, false, false, "FE.multi_connerr", ""},
        {4, 9, false, false, "FE.multi_connerr", ""},
        // The missing names follow as a literal part; a separator in them is dropped.
        {4, 4, false, false, "FE.multi_connerr_dlcfail|.Pack A, Pack B", ""},
    };
    for (const Case& c : cases) {
        const GIMultiError::sTexts texts =
            GIMultiError::TextsFor(c.code, c.reason, c.live, c.host, cString("Pack A|, Pack B"));
        EXPECT_TRUE(texts.set) << c.code << " " << c.reason;
        EXPECT_STREQ(texts.message.CStr(), c.message) << c.code << " " << c.reason;
        EXPECT_STREQ(texts.lower.CStr(), c.lower) << c.code << " " << c.reason;
    }
    EXPECT_FALSE(GIMultiError::TextsFor(0, 1, false, false, cString()).set);
    EXPECT_FALSE(GIMultiError::TextsFor(8, 1, false, false, cString()).set);
    EXPECT_STREQ(GIMultiError::AnswerKey(0, 3), "globals.marketplace_pc");
    EXPECT_STREQ(GIMultiError::AnswerKey(1, 4), "globals.dialog_back");
}

TEST(OnlineChecksTest, TheFirstFailingConditionChoosesTheDialog) {
    struct Case {
        bool enabled, active, signedIn, privilege, needsPrivilege;
        const char* key;
    } const cases[] = {
        {true, true, true, true, true, ""},
        {true, true, true, false, false, ""},
        {true, true, true, false, true, "FE_pc.xsm_requiresmultiprivilege"},
        {true, true, false, true, true, "FE_pc.xsm_requireslive"},
        {false, false, false, false, false, "FE_pc.xsm_requireslive"},
        {false, false, true, true, false, "FE_xbox.xsm_requiresprofile"},
        {false, true, true, true, false, "FE_pc.xsm_requiresmembership"},
        {true, false, true, true, false, "FE_pc.xsm_requiresmembership"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(OnlineSignInFailureKey(c.enabled, c.active, c.signedIn, c.privilege, c.needsPrivilege).CStr(),
                     c.key)
            << c.enabled << c.active << c.signedIn << c.privilege << c.needsPrivilege;
}

// --- The screens ---

using MultiMenuScreensTest = multimenu_test::MultiMenuFixture<>;

TEST_F(MultiMenuScreensTest, OnTheLocalNetworkOnlyCustomAndCreateAreListedAndBackLeavesMultiplayer) {
    world.session.SetMode(MMultiPlayer::kModeClient);
    Open();
    EXPECT_TRUE(Menu().IsShown());
    EXPECT_FALSE(Menu().IsOnline());
    EXPECT_EQ(Entries(Menu().MainList()),
              (std::vector<std::pair<int32_t, std::string>>{{1, "FE.multi_custom"}, {2, "FE.multi_create"}}));
    EXPECT_FALSE(Menu().RankedList()->IsShown());
    EXPECT_TRUE(Menu().MainList()->IsSelected());
    EXPECT_STREQ(GIBackgrounds::Instance()->Title().CStr(), "FE_pc.main_lan_title");
    // Showing the menu leaves the session.
    EXPECT_EQ(world.session.Mode(), MMultiPlayer::kModeNone);

    // Create: the create page of the mode selector, the session players cleared.
    Menu().MainList()->SelectIndex(1);
    Menu().ChooseHighlighted();
    EXPECT_EQ(GetMultiMenuValues()->modeSelectorPurpose, kModeSelectorCreate);
    EXPECT_EQ(view->Stack().back(), GVMultiMenu::INTF_MULTIMODESELECTOR);
    EXPECT_EQ(Menu().RememberedIndex(), 1);
    // Coming back highlights it again.
    view->PopRequestInterface();
    view->Update(0.0f);
    Menu().Hide();
    Menu().Show();
    EXPECT_EQ(Menu().MainList()->GetSelectedIndex(), 1);

    sessions->SetOnlineMode(CSessionManagerBase::kModeSystemLink);
    Menu().Back();
    EXPECT_EQ(flow.requests, (std::vector<int32_t>{cGameFlow::kStateLeaveMultiMenu, cGameFlow::kStateLoadFrontEnd}));
    EXPECT_EQ(sessions->onlineMode, 2);
    EXPECT_STREQ(profile.onlineName.CStr(), "");
    EXPECT_EQ(Menu().RememberedIndex(), -1);
}

// Every screen is stepped each frame, shown or not: the hidden menu must leave the Escape of the
// single-player menus alone (it used to leave multiplayer and reload the front end under them).
TEST_F(MultiMenuScreensTest, TheHiddenMenuTakesNoEscape) {
    world.session.SetMode(MMultiPlayer::kModeClient);
    Open();
    Menu().Hide();
    flow.requests.clear();
    cInputActionMap* input = GetInputManager();
    input->DefineAction(multi_menu::kBackAction, {-1}, false);
    input->InjectActionPress(multi_menu::kBackAction, 1.0f, cString());
    Menu().Update(0.02f);
    input->Update(0.0f);
    EXPECT_TRUE(flow.requests.empty());
    // Shown, the same key leaves multiplayer.
    Menu().Show();
    input->InjectActionPress(multi_menu::kBackAction, 1.0f, cString());
    Menu().Update(0.02f);
    input->Update(0.0f);
    EXPECT_EQ(flow.requests, (std::vector<int32_t>{cGameFlow::kStateLeaveMultiMenu, cGameFlow::kStateLoadFrontEnd}));
}

TEST_F(MultiMenuScreensTest, OnlineTheMatchTypeComesFirstAndSetsTheRankedFlagAndBackReturnsToIt) {
    sessions->SetOnlineMode(CSessionManagerBase::kModeLive);
    Open();
    ASSERT_TRUE(Menu().IsOnline());
    EXPECT_EQ(Entries(Menu().RankedList()),
              (std::vector<std::pair<int32_t, std::string>>{{0, "FE.multi_ranked"}, {1, "FE.multi_player"}}));
    EXPECT_TRUE(Menu().RankedList()->IsSelected());
    EXPECT_FALSE(Menu().MainList()->IsShown());
    EXPECT_STREQ(GIBackgrounds::Instance()->Title().CStr(), "FE_pc.main_live_title");
    EXPECT_FALSE(Menu().Element("multiscore_var_Text")->IsShown());

    Menu().ChooseHighlighted();
    EXPECT_TRUE(sessions->ranked);
    EXPECT_STREQ(GIBackgrounds::Instance()->Title().CStr(), "FE.multi_ranked_title");
    EXPECT_TRUE(Menu().Element("multiscore_var_Text")->IsShown());
    EXPECT_FALSE(Menu().RankedList()->IsShown());
    ASSERT_TRUE(Menu().MainList()->IsSelected());
    EXPECT_EQ(Entries(Menu().MainList()), (std::vector<std::pair<int32_t, std::string>>{
                                              {0, "FE.multi_quick"}, {1, "FE.multi_custom"}, {2, "FE.multi_create"}}));

    // Quick match: the quick-match search in client mode, the browser, and the values a session
    // that finds nobody is created with.
    GetMultiMenuValues()->searchRequest.hasLimitA = 1;
    world.session.info.maxPlayers = 4;
    world.session.info.minRank = 5;
    Menu().ChooseHighlighted();
    EXPECT_EQ(GetMultiMenuValues()->searchRequest.browserFlag, 1);
    EXPECT_EQ(GetMultiMenuValues()->searchRequest.hasLimitA, 0);
    EXPECT_EQ(world.session.Mode(), MMultiPlayer::kModeClient);
    EXPECT_EQ(view->Stack().back(), GVMultiMenu::INTF_MULTISESSIONBROWSER);
    EXPECT_EQ(world.session.info.maxPlayers, 8);
    EXPECT_EQ(world.session.info.minRank, 1);
    EXPECT_EQ(world.session.info.maxRank, 20);

    // Custom match: a search of the mode the selector picks.
    GetMultiMenuValues()->searchRequest.browserFlag = 1;
    Menu().MainList()->SelectIndex(1);
    Menu().ChooseHighlighted();
    EXPECT_EQ(GetMultiMenuValues()->searchRequest.browserFlag, 0);
    EXPECT_EQ(GetMultiMenuValues()->modeSelectorPurpose, kModeSelectorSearch);
    EXPECT_EQ(view->Stack().back(), GVMultiMenu::INTF_MULTIMODESELECTOR);

    // Back goes to the match type, hiding the score; a second back leaves.
    Menu().Back();
    EXPECT_TRUE(Menu().RankedList()->IsSelected());
    EXPECT_FALSE(Menu().MainList()->IsShown());
    EXPECT_FALSE(Menu().Element("multiscore_var_Text")->IsShown());
    EXPECT_TRUE(flow.requests.empty());
    Menu().Back();
    EXPECT_EQ(flow.requests, (std::vector<int32_t>{cGameFlow::kStateLeaveMultiMenu, cGameFlow::kStateLoadFrontEnd}));

    // A player match clears the flag.
    Menu().Hide();
    sessions->SetOnlineMode(CSessionManagerBase::kModeLive);
    Menu().Show();
    Menu().RankedList()->SelectIndex(1);
    Menu().ChooseHighlighted();
    EXPECT_FALSE(sessions->ranked);
    EXPECT_STREQ(GIBackgrounds::Instance()->Title().CStr(), "FE.multi_player_title");
}

TEST_F(MultiMenuScreensTest, ThePlayerPanelShowsNameRankAndBarsAndTheGridLocksWhatIsNotUnlocked) {
    profile.onlineName = cString();
    profile.unlocks["CA_USE"] = 1;
    profile.unlocks["CA_FA"] = 2;
    Open();
    // The name falls back to the profile's, shown as a key since it is the new player's.
    EXPECT_EQ(TextKey("playername_var_Text"), "globals.newplayer");
    EXPECT_EQ(TextKey("playername_Text"), "FE.multi_playername");
    EXPECT_EQ(TextKey("rank_var_Text"), "FE.playerrank_02");
    // Rank 2 of the demo's thresholds 0, 1000, 5000: 3000 points, never shown before: both bars at
    // (3000 - 1000) / 4000 of the graph's width less its border.
    const float full = Menu().Element("rankgraf_FrameBox")->GetWidth() - 0.00625f;
    EXPECT_NEAR(Menu().Element("rank_prog_Icon")->GetWidth(), full * 0.5f, 1e-5f);
    EXPECT_NEAR(Menu().Element("rank_prog_new_Icon")->GetWidth(), full * 0.5f, 1e-5f);
    EXPECT_EQ(TextKey("multiscore_var_Text"), "3000 / 5000");
    EXPECT_EQ(profile.lastShown, 3000);
    // Next time the old bar stays where it was.
    profile.points = 4000;
    Menu().Hide();
    Menu().Show();
    EXPECT_NEAR(Menu().Element("rank_prog_Icon")->GetWidth(), full * 0.5f, 1e-5f);
    EXPECT_NEAR(Menu().Element("rank_prog_new_Icon")->GetWidth(), full * 0.75f, 1e-5f);

    // Eight multiplayer achievements: three rows, the last with two; the two unlocked ones lack the
    // lock.
    ASSERT_EQ(Menu().Icons().size(), 8u);
    EXPECT_EQ(Menu().RowCount(), 3);
    EXPECT_NEAR(Menu().ScrollBar().Extent(), 0.0f, 1e-6f);
    for (size_t n = 0; n < Menu().Icons().size(); ++n) {
        const std::string code = Menu().IconCodes()[n].CStr();
        EXPECT_EQ(Menu().Icons()[n]->FindChild("achievement_lock_Icon")->IsShown(),
                  profile.UnlockCount(cString(code.c_str())) < 1)
            << code;
    }
    // Icon k sits k mod 3 cells right and k div 3 cells down of the template.
    const cVector3 base = Menu().Element("achievement_0_Icon")->GetPosition();
    const cVector3 fifth = Menu().Icons()[5]->GetPosition();
    EXPECT_NEAR(fifth.x - base.x, 2 * GIMultiMainMenu::kCellWidth, 1e-5f);
    EXPECT_NEAR(fifth.y - base.y, GIMultiMainMenu::kCellHeight, 1e-5f);

    // Into the grid from the list, then down twice at column 2: past the end, onto the last icon.
    Menu().MainList()->SetSelected(false);
    Menu().MoveGridCursor(2, 0);
    Menu().MoveGridCursor(0, 2);
    EXPECT_TRUE(Menu().IsGridFocused());
    EXPECT_EQ(Menu().SelectedIcon(), Menu().Icons()[7]);
    EXPECT_EQ(Menu().Column(), 1);
    EXPECT_EQ(Menu().Row(), 2);
    EXPECT_FLOAT_EQ(Menu().SelectedIcon()->GetScaleX(), 1.25f);
    EXPECT_TRUE(Menu().Element("select_FrameBox")->IsShown());
    // The frame (at the screen's top level) stands where the icon is drawn, in the clipped grid.
    const cVector3 frameAt = Menu().Element("select_FrameBox")->GetAbsolutePosition();
    const cVector3 iconAt = Menu().SelectedIcon()->GetAbsolutePosition();
    EXPECT_NEAR(frameAt.x, iconAt.x, 1e-5f);
    EXPECT_NEAR(frameAt.y, iconAt.y, 1e-5f);
    EXPECT_FLOAT_EQ(Menu().Icons()[2]->GetScaleX(), 1.0f);
}

TEST_F(MultiMenuScreensTest, TheWaysInNeedTheLinkOrTheOnlineSignInAndAskForTheMultiplayerStates) {
    // No link: the dialog, nothing asked.
    service->linkUp = false;
    EXPECT_FALSE(Menu().StartLanMultiplayer());
    EXPECT_EQ(DialogKey(), "FE.multi_cablelost_live");
    EXPECT_TRUE(flow.requests.empty());
    EXPECT_FALSE(CheckNetworkLink());
    service->linkUp = true;
    EXPECT_TRUE(CheckNetworkLink());

    sessions->ranked = true;
    sessions->SetOnlineMode(CSessionManagerBase::kModeLive);
    EXPECT_TRUE(Menu().StartLanMultiplayer());
    EXPECT_EQ(sessions->onlineMode, CSessionManagerBase::kModeSystemLink);
    EXPECT_FALSE(sessions->ranked);
    ASSERT_FALSE(sessions->GetLocalPlayers().empty());
    EXPECT_EQ(profile.playerId, sessions->GetLocalPlayers().front().xuid);
    EXPECT_FALSE(profile.voicePrivilege);
    EXPECT_STREQ(profile.onlineName.CStr(), "");
    EXPECT_EQ(flow.requests, (std::vector<int32_t>{cGameFlow::kStateLeaveMainMenu, cGameFlow::kStateEnterMultiMenu}));

    // Online without a signed-in user: the dialog.
    flow.requests.clear();
    EXPECT_FALSE(Menu().StartLiveMultiplayer());
    EXPECT_EQ(DialogKey(), "FE_pc.xsm_requireslive");
    EXPECT_TRUE(flow.requests.empty());
    online->SetSignedInUser(cString("Ann"));
    EXPECT_TRUE(Menu().StartLiveMultiplayer());
    EXPECT_TRUE(sessions->IsLiveMode());
    EXPECT_STREQ(profile.onlineName.CStr(), "Ann");
    EXPECT_EQ(flow.requests, (std::vector<int32_t>{cGameFlow::kStateLeaveMainMenu, cGameFlow::kStateEnterMultiMenu}));

    flow.requests.clear();
    EXPECT_TRUE(GIMultiMainMenu::StartSkirmish());
    EXPECT_EQ(sessions->onlineMode, CSessionManagerBase::kModeSystemLink);
    EXPECT_TRUE(world.session.skirmish);
    EXPECT_EQ(flow.requests, (std::vector<int32_t>{cGameFlow::kStateLeaveMainMenu, cGameFlow::kStateEnterMultiMenu}));
}

TEST_F(MultiMenuScreensTest, AMissingContentRefusalOffersTheMarketplaceWhichKeepsTheScreen) {
    Open();
    GetMultiMenuValues()->joinFailureReason = kJoinFailedContentMissing;
    GetMultiMenuValues()->missingContentNames = cString("Pack A");
    view->errorCode = GIMultiError::kCodeJoinRefused;
    view->PushRequestInterface(GVMultiMenu::INTF_MULTIERROR);
    view->Update(0.0f);
    ASSERT_TRUE(Error().IsShown());
    EXPECT_FALSE(Menu().IsShown());
    EXPECT_STREQ(Error().MessageText()->GetTextKey().CStr(), "FE.multi_connerr_dlcfail|.Pack A");
    EXPECT_STREQ(Error().AnswerText(0)->GetTextKey().CStr(), "globals.marketplace_pc");
    EXPECT_STREQ(Error().AnswerText(1)->GetTextKey().CStr(), "globals.back");
    EXPECT_TRUE(Error().AnswerText(0)->IsShown());
    EXPECT_TRUE(Error().AnswerText(1)->IsShown());
    EXPECT_FALSE(Error().AnswerText(2)->IsShown());
    // In the mouse style the two answers are the list's items.
    EXPECT_EQ(Error().Options()->GetItemList().size(), 2u);

    Error().OnItemActivated(Error().AnswerText(0), Error().Options());
    EXPECT_EQ(Error().MarketplaceOpenings(), 1);
    EXPECT_EQ(view->Top(), GVMultiMenu::INTF_MULTIERROR);
    // Back leaves: on the local network to the front end.
    Error().OnItemActivated(Error().AnswerText(1), Error().Options());
    EXPECT_NE(view->Top(), GVMultiMenu::INTF_MULTIERROR);
    EXPECT_EQ(flow.requests, (std::vector<int32_t>{cGameFlow::kStateLeaveMultiMenu, cGameFlow::kStateLoadFrontEnd}));
    view->Update(0.0f);
    EXPECT_FALSE(Error().IsShown());
    // Hiding put the reason back to general.
    EXPECT_EQ(GetMultiMenuValues()->joinFailureReason, kJoinFailedGeneral);
    EXPECT_EQ(Error().ErrorCode(), 0);
}

TEST_F(MultiMenuScreensTest, ALostLinkWinsAndTheViewOpensTheErrorOnceUntilItIsLeft) {
    Open();
    // The session manager names an error: the view opens the error screen with code 1.
    sessions->errorCode = static_cast<int32_t>(0x80151000u);
    ASSERT_FALSE(sessions->GetErrorName().empty());
    view->Update(0.0f);
    ASSERT_TRUE(Error().IsShown());
    EXPECT_EQ(view->StackDepth(), 2);
    EXPECT_TRUE(view->IsOnStack(GVMultiMenu::INTF_MULTIERROR, false));
    EXPECT_FALSE(view->IsOnStack(GVMultiMenu::INTF_MULTIERROR, true));
    EXPECT_TRUE(view->IsOnStack(GVMultiMenu::INTF_MULTIMAINMENU, true));
    EXPECT_STREQ(Error().MessageText()->GetTextKey().CStr(), "FE_pc.multi_liveerror");
    EXPECT_EQ(Error().Options()->GetItemList().size(), 1u);
    EXPECT_TRUE(Error().AnswerText(2)->IsShown());
    view->Update(0.0f);
    EXPECT_EQ(view->StackDepth(), 2);

    // Signed in online with a link, leaving only closes the error screen, and the cleared error
    // does not bring it back.
    online->SetSignedInUser(cString("Ann"));
    Error().Answer(0);
    view->Update(0.0f);
    EXPECT_FALSE(Error().IsShown());
    EXPECT_TRUE(Menu().IsShown());
    EXPECT_TRUE(sessions->GetErrorName().empty());
    EXPECT_TRUE(flow.requests.empty());
    view->Update(0.0f);
    EXPECT_FALSE(Error().IsShown());

    // Without a link every code shows the cable's text, at once when the screen is up.
    view->errorCode = GIMultiError::kCodeKicked;
    view->PushRequestInterface(GVMultiMenu::INTF_MULTIERROR);
    view->Update(0.0f);
    EXPECT_STREQ(Error().MessageText()->GetTextKey().CStr(), "ingame.multi_kicked");
    service->linkUp = false;
    Error().SetError(GIMultiError::kCodeConnectionLost);
    EXPECT_EQ(Error().ErrorCode(), GIMultiError::kCodeNoNetworkLink);
    EXPECT_STREQ(Error().MessageText()->GetTextKey().CStr(), "FE.multi_cablelost_live");
    // Without the link leaving goes back to the front end.
    Error().Answer(0);
    EXPECT_EQ(flow.requests, (std::vector<int32_t>{cGameFlow::kStateLeaveMultiMenu, cGameFlow::kStateLoadFrontEnd}));
    EXPECT_EQ(view->Stack(), (std::vector<int32_t>{GVMultiMenu::INTF_MULTIMAINMENU}));
}

TEST_F(MultiMenuScreensTest, TheInGameMenusAnswersLeaveTheMatchOrQuitOnYesOnly) {
    g_MultiMenuView = std::move(view);
    g_MultiMenuView->PushRequestInterface(GVMultiMenu::INTF_MULTIGAMELOBBY);
    GIMultiError::LeaveMatchAnswer(0);
    GIMultiError::QuitGameAnswer(0);
    EXPECT_EQ(flow.scenesEnded, 0);
    EXPECT_EQ(flow.quits, 0);
    GIMultiError::LeaveMatchAnswer(1);
    EXPECT_EQ(flow.scenesEnded, 1);
    EXPECT_TRUE(g_MultiMenuView->Stack().empty());
    GIMultiError::QuitGameAnswer(1);
    EXPECT_EQ(flow.quits, 1);
    view = std::move(g_MultiMenuView);
}

} // namespace
