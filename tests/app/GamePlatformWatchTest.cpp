// The game's watch over the session and the online platform: what a player sees when the host
// ends the game, the link is lost or too few players remain, and how invitations are answered.
#include "app/Game.h"
#include "core/SingletonRegistry.h"
#include "mission/CaptionSequence.h"
#include "mission/Scoring.h"
#include "net/NetworkPeer.h"
#include "net/messages/SessionMsgs.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "screens/DialogBox.h"
#include "screens/views/InGameView.h"
#include "screens/views/MultiMenuView.h"
#include "support/DebugLogCapture.h"
#include "world/WarningManager.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class GamePlatformWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_MultiError = 0;
        g_NotEnoughPlayersPending = false;
        GetWorldClock().worldTime = 0.0f;
    }
    void TearDown() override {
        g_InGameView.reset();
        g_MultiMenuView.reset();
        game.reset();
        DestroyDialogBoxScreen();
        DestroySingletons();
        g_MultiError = 0;
        g_NotEnoughPlayersPending = false;
        GetWorldClock().worldTime = 0.0f;
    }

    // A session in the given mode, with the game in the given state.
    void Session(int32_t mode, int32_t state) {
        game->world.session.SetMode(mode);
        game->state = state;
        game->world.connectionLost = false;
    }
    // A hosted island-capture match in play: slot 0 for side 0 against slot 4 for side 1, both
    // human and present.
    void StartOneOnOneMatch() {
        Session(MMultiPlayer::kModeHost, GGame::kStateInGame);
        game->AddMissionScene(cString("Scenes/Multi/m1.scn"), false, cString());
        game->SelectMissionScene(0);
        game->world.SetGameMode(1, true);
        game->world.session.skirmish = true;
        game->managers.TakeWarningManager();
        // The process's manager may come from a game that ended: this match hears its events.
        game->managers.Warnings()->disabled = false;
        for (int32_t slot = 0; slot < 8; ++slot) {
            PlayerRecord* record = game->world.players[static_cast<size_t>(slot)];
            record->used = slot == 0 || slot == 4;
            record->computer = false;
            record->party = slot < 4 ? 0 : 1;
            record->present = true;
        }
    }
    bool Queued16() const {
        const auto& requests = game->StateRequests();
        return std::find(requests.begin(), requests.end(), GGame::kStateTerminate) != requests.end();
    }
    // A notice that waits out a newer request instead of being dropped by it.
    static void ShowKeptNotice(int32_t slot, const char* key) {
        GetDialogBoxScreen()->ShowRequest(slot, cString(key), sDialogRequest::kAcknowledge, nullptr, cString(), 0.0f, 0,
                                          cString(), false);
    }
    static const char* ShownKey() {
        const sDialogRequest* shown = GetDialogBoxScreen()->Current();
        return shown ? shown->key.CStr() : "";
    }

    std::unique_ptr<GGame> game = std::make_unique<GGame>(cString());
};

} // namespace

// A host's selection of a unit for another player is relayed to every peer by the frame's watch.
TEST_F(GamePlatformWatchTest, TheHostsRelayedSelectionGoesToEveryPeerInTheNextFrame) {
    MSessionTransportFactories factories;
    factories.host = [](MMultiPlayer& s) { return std::make_unique<MNetworkHostClient>(&s); };
    MMultiPlayer::SetTransportFactories(std::move(factories));
    Session(MMultiPlayer::kModeHost, GGame::kStateInGame);
    MNetworkClient* transport = game->world.session.Transport();
    ASSERT_NE(transport, nullptr);
    MNetworkPeer* first = transport->AddPeer(MNetworkPeer::Create());
    MNetworkPeer* second = transport->AddPeer(MNetworkPeer::Create());
    game->world.session.SendMultiSelectUnit(2, 17);
    EXPECT_EQ(transport->GetPendingBytes(*first, 3), 0) << "queued, not sent";
    game->MultiInterfaceUpdate();
    EXPECT_GT(transport->GetPendingBytes(*first, 3), 0);
    EXPECT_GT(transport->GetPendingBytes(*second, 3), 0);
    const int32_t pending = transport->GetPendingBytes(*first, 3);
    game->MultiInterfaceUpdate();
    EXPECT_EQ(transport->GetPendingBytes(*first, 3), pending) << "sent once";
    MMultiPlayer::SetTransportFactories({});
}

TEST_F(GamePlatformWatchTest, AClientWhoseHostEndsTheGameInPlayIsToldAndTheSceneEndsAfterTheAnswer) {
    struct sCase {
        int32_t reason;
        const char* key;
    };
    for (const sCase& c : {sCase{1, "FE.multi_terminated_client"}, sCase{2, "ingame.multi_gameclosed_xbox"}}) {
        SetUp();
        DestroyDialogBoxScreen();
        game = std::make_unique<GGame>(cString());
        Session(MMultiPlayer::kModeClient, GGame::kStateInGame);
        game->sessionEndReason = c.reason;
        cDebugLogCapture log;
        game->MultiInterfaceUpdate();
        EXPECT_STREQ(ShownKey(), c.key);
        EXPECT_EQ(g_MultiError, 1);
        EXPECT_TRUE(game->world.connectionLost);
        EXPECT_TRUE(game->IsPaused());
        // The dialog waits for the player: no second dialog, no termination.
        game->MultiInterfaceUpdate();
        EXPECT_EQ(GetDialogBoxScreen()->ShownCount(), 1);
        EXPECT_FALSE(Queued16());
        GetDialogBoxScreen()->Answer(0);
        EXPECT_EQ(g_MultiError, 2);
        game->MultiInterfaceUpdate();
        EXPECT_TRUE(Queued16());
        EXPECT_TRUE(log.Has("GGame::MultiInterfaceUpdate() -> SCENE_AUTO_TERM"));
        EXPECT_EQ(game->sessionEndReason, 3);
        DestroySingletons();
    }
}

TEST_F(GamePlatformWatchTest, AHostWaitingInState12ShowsTheEndOnlyOnceTheGameRuns) {
    Session(MMultiPlayer::kModeHost, GGame::kStateSceneLoaded);
    game->sessionEndReason = 1;
    game->MultiInterfaceUpdate();
    EXPECT_EQ(GetDialogBoxScreen()->ShownCount(), 0);
    EXPECT_EQ(game->sessionEndReason, 1);
    game->state = GGame::kStateInGame;
    game->MultiInterfaceUpdate();
    EXPECT_STREQ(ShownKey(), "FE.multi_terminated");
    EXPECT_TRUE(GetDialogBoxScreen()->HoldsPause());
    // The host's answer ends the scene: its session ends the game for everybody.
    GetDialogBoxScreen()->Answer(0);
    EXPECT_TRUE(game->world.session.pendingTermination);
}

TEST_F(GamePlatformWatchTest, AnEndOutsideTheSceneGoesToTheErrorScreenWithCode7) {
    g_MultiMenuView = std::make_unique<GVMultiMenu>();
    g_MultiMenuView->PushRequestInterface(GVMultiMenu::kAnchor);
    g_MultiMenuView->PushRequestInterface(4);
    Session(MMultiPlayer::kModeClient, GGame::kStateMultiFrontEnd);
    game->sessionEndReason = 2;
    g_MultiError = 1;
    game->MultiInterfaceUpdate();
    EXPECT_EQ(g_MultiMenuView->Stack(), (std::vector<int32_t>{GVMultiMenu::kAnchor, GVMultiMenu::kErrorInterface}));
    EXPECT_EQ(g_MultiMenuView->errorCode, 7);
    EXPECT_EQ(g_MultiError, 0);
    EXPECT_EQ(game->sessionEndReason, 3);
    // Handled: nothing more happens.
    game->MultiInterfaceUpdate();
    EXPECT_EQ(g_MultiMenuView->Stack().size(), 2u);

    // A loss the player has already answered shows no error screen.
    g_MultiMenuView->PushRequestInterface(4);
    game->sessionEndReason = 1;
    g_MultiError = 2;
    game->MultiInterfaceUpdate();
    EXPECT_EQ(g_MultiMenuView->Stack(), std::vector<int32_t>{GVMultiMenu::kAnchor});
}

TEST_F(GamePlatformWatchTest, ALostLinkInTheSceneShowsWhyAndEndsTheSceneOnceAnswered) {
    struct sCase {
        int32_t link;
        bool connected;
        const char* key;
    };
    const sCase cases[] = {
        {3, true, "ingame.multi_kicked"},
        {4, true, "FE.multi_conlost"},
        {3, false, "FE.multi_cablelost_live"},
    };
    for (const sCase& c : cases) {
        SetUp();
        DestroyDialogBoxScreen();
        game = std::make_unique<GGame>(cString());
        (new XenonSystemManager())->connected = c.connected;
        Session(MMultiPlayer::kModeClient, GGame::kStateInGame);
        game->world.session.clientLinkState = c.link;
        cDebugLogCapture log;
        game->MultiInterfaceUpdate();
        EXPECT_STREQ(ShownKey(), c.key) << c.link << c.connected;
        EXPECT_EQ(g_MultiError, 1);
        EXPECT_TRUE(game->IsPaused());
        GetDialogBoxScreen()->Answer(0);
        EXPECT_FALSE(Queued16());
        game->MultiInterfaceUpdate();
        EXPECT_TRUE(Queued16());
        EXPECT_TRUE(log.Has("GGame::MultiInterfaceUpdate() -> SCENE_TERM"));
        DestroySingletons();
    }
}

TEST_F(GamePlatformWatchTest, ALostLinkInTheMenusNamesTheCauseOnTheErrorScreen) {
    struct sCase {
        int32_t link;
        bool connected;
        int32_t manager; // 0 none, 1 no loss reported, 2 lost link reported
        int32_t code;
    };
    const sCase cases[] = {
        {3, false, 2, 3}, {4, false, 1, 6}, {4, true, 1, 1}, {4, true, 2, 2}, {4, true, 0, 2},
    };
    for (const sCase& c : cases) {
        game = std::make_unique<GGame>(cString());
        g_MultiMenuView = std::make_unique<GVMultiMenu>();
        (new XenonSystemManager())->connected = c.connected;
        if (c.manager > 0) CreateSessionManager(game.get())->linkLost = c.manager == 2;
        Session(MMultiPlayer::kModeClient, GGame::kStateMultiFrontEnd);
        game->world.session.clientLinkState = c.link;
        g_MultiError = 1;
        game->MultiInterfaceUpdate();
        EXPECT_EQ(g_MultiMenuView->errorCode, c.code) << c.link << c.connected << c.manager;
        EXPECT_EQ(g_MultiMenuView->Top(), GVMultiMenu::kErrorInterface);
        EXPECT_EQ(g_MultiError, 0);
        g_MultiMenuView.reset();
        DestroySingletons();
    }
}

TEST_F(GamePlatformWatchTest, SinglePlayForgetsTheDialogStateAndUpdatesTheOnlineSession) {
    CSessionManager* manager = CreateSessionManager(game.get());
    game->frameTime = 0.25f;
    g_MultiError = 2;
    game->MultiInterfaceUpdate();
    EXPECT_EQ(g_MultiError, 0);
    EXPECT_EQ(manager->updates, 1);
    EXPECT_EQ(manager->lastUpdateTime, 0.25f);
}

TEST_F(GamePlatformWatchTest, AGameClosedQuietlyCountsAsAnsweredAndOtherwiseAsks) {
    g_MultiMenuView = std::make_unique<GVMultiMenu>();
    g_InGameView = std::make_unique<GVInGame>();
    Session(MMultiPlayer::kModeClient, GGame::kStateInGame);
    game->ShowGameClosed(true);
    EXPECT_EQ(g_MultiError, 2);
    EXPECT_EQ(GetDialogBoxScreen()->ShownCount(), 0);
    EXPECT_TRUE(game->world.connectionLost);
    // The host's quit reaches the client's session, which asks the player.
    g_MultiError = 0;
    game->world.connectionLost = false;
    MQuitMsg quit;
    int32_t result = 0;
    game->world.session.HandleQuit(quit, result);
    EXPECT_EQ(g_MultiError, 1);
    EXPECT_TRUE(game->world.connectionLost);
    EXPECT_STREQ(ShownKey(), "ingame.multi_gameclosed");
    // The client's answer ends its scene and goes back to the multiplayer menu.
    g_MultiMenuView->PushRequestInterface(4);
    GetDialogBoxScreen()->Answer(0);
    EXPECT_EQ(g_MultiError, 2);
    EXPECT_TRUE(Queued16());
    EXPECT_EQ(g_MultiMenuView->Stack(), std::vector<int32_t>{GVMultiMenu::kAnchor});
}

TEST_F(GamePlatformWatchTest, TooFewPlayersForEightSecondsEndTheHostsMatch) {
    Session(MMultiPlayer::kModeHost, GGame::kStateInGame);
    game->AddMissionScene(cString("Scenes/Multi/m1.scn"), false, cString());
    game->SelectMissionScene(0);
    game->managers.captions = std::make_unique<MCaptionSequence>();
    game->world.SetGameMode(1, true);
    // Two players on side 0, none on side 1.
    for (int32_t slot = 0; slot < 8; ++slot) {
        PlayerRecord* record = game->world.players[static_cast<size_t>(slot)];
        record->used = slot < 2;
        record->computer = false;
        record->party = 0;
    }
    game->world.session.startAnnounced = true;
    GetWorldClock().worldTime = 100.0f;
    game->CheckNotEnoughPlayers();
    EXPECT_TRUE(g_NotEnoughPlayersPending);
    EXPECT_TRUE(game->notEnoughPlayersSeen);
    EXPECT_EQ(g_NotEnoughPlayersDeadline, 108.0f);
    EXPECT_TRUE(game->managers.captions->Entries().empty());

    // A player joining side 1 within the grace period clears it.
    GetWorldClock().worldTime = 105.0f;
    game->world.players[4]->used = true;
    game->world.players[4]->party = 1;
    game->CheckNotEnoughPlayers();
    EXPECT_FALSE(g_NotEnoughPlayersPending);

    // He leaves again: a fresh 8 s, the notice shows meanwhile, and the host ends the scene at 8 s.
    game->world.players[4]->used = false;
    game->CheckNotEnoughPlayers();
    EXPECT_EQ(g_NotEnoughPlayersDeadline, 113.0f);
    GetWorldClock().worldTime = 112.9f;
    game->CheckNotEnoughPlayers();
    ASSERT_EQ(game->managers.captions->Entries().size(), 1u);
    EXPECT_STREQ(game->managers.captions->Entries()[0].key.CStr(), "ingame.multi_notenoughplayer");
    EXPECT_FALSE(game->world.session.pendingTermination);
    EXPECT_TRUE(g_NotEnoughPlayersPending);
    GetWorldClock().worldTime = 113.0f;
    game->CheckNotEnoughPlayers();
    EXPECT_TRUE(game->world.session.pendingTermination);
    EXPECT_FALSE(g_NotEnoughPlayersPending);
}

// A duel whose opponent left: his side gave up, so the mission hears of its surrender at the
// grace's end and ends the match with the remaining side's win; a mission that does not end it
// within another 8 s sees the scene end with that result set.
TEST_F(GamePlatformWatchTest, ASideWhosePlayersAllLeftSurrendersAtTheGracesEnd) {
    cDebugLogCapture log;
    StartOneOnOneMatch();
    game->world.session.skirmish = false;
    game->managers.captions = std::make_unique<MCaptionSequence>();
    game->scoring = std::make_unique<MScoring>();
    GetWorldClock().worldTime = 50.0f;
    game->world.players[4]->used = false;
    game->CheckNotEnoughPlayers();
    EXPECT_EQ(g_NotEnoughPlayersDeadline, 58.0f);
    GetWorldClock().worldTime = 58.0f;
    game->CheckNotEnoughPlayers();
    EXPECT_TRUE(log.Has("event surrender 1"));
    EXPECT_FALSE(log.Has("event surrender 0"));
    EXPECT_TRUE(game->world.session.startAnnounced);
    EXPECT_FALSE(game->world.session.pendingTermination) << "the mission ends the match";
    EXPECT_TRUE(g_NotEnoughPlayersPending);
    EXPECT_EQ(g_NotEnoughPlayersDeadline, 66.0f);
    log.Clear();
    GetWorldClock().worldTime = 65.9f;
    game->CheckNotEnoughPlayers();
    EXPECT_FALSE(game->world.session.pendingTermination);
    GetWorldClock().worldTime = 66.0f;
    game->CheckNotEnoughPlayers();
    EXPECT_FALSE(log.Has("event surrender 1")) << "announced once";
    EXPECT_TRUE(game->world.session.pendingTermination);
    EXPECT_FALSE(g_NotEnoughPlayersPending);
    EXPECT_NE(game->scoring->GetRecord(0)->missionCompleted, 0) << "side 0 held out";
    EXPECT_EQ(game->scoring->GetRecord(4)->missionCompleted, 0);
}

TEST_F(GamePlatformWatchTest, TheCompetitiveModeNeedsTwoPlayersInAll) {
    Session(MMultiPlayer::kModeClient, GGame::kStateInGame);
    game->AddMissionScene(cString("Scenes/Multi/m1.scn"), false, cString());
    game->SelectMissionScene(0);
    game->world.SetGameMode(7, true);
    for (int32_t slot = 0; slot < 8; ++slot) {
        PlayerRecord* record = game->world.players[static_cast<size_t>(slot)];
        record->used = slot < 2;
        record->computer = false;
        record->party = 0;
    }
    game->CheckNotEnoughPlayers();
    EXPECT_FALSE(g_NotEnoughPlayersPending);
    game->world.players[1]->used = false;
    game->CheckNotEnoughPlayers();
    EXPECT_TRUE(g_NotEnoughPlayersPending);
}

TEST_F(GamePlatformWatchTest, TheHostAnnouncesTheEndOnceASideHasNobodyLeft) {
    cDebugLogCapture log;
    StartOneOnOneMatch();
    ShowKeptNotice(2, "pending.notice");
    game->CheckNotEnoughPlayers();
    EXPECT_FALSE(log.Has("event surrender 1"));
    // Side 1's last player is out: side 0 still counts players, so side 1 gave up.
    game->outOfUnits[4] = true;
    game->CheckNotEnoughPlayers();
    EXPECT_TRUE(log.Has("event surrender 1"));
    EXPECT_TRUE(game->world.session.startAnnounced);
    EXPECT_STREQ(ShownKey(), "pending.notice");
    // Once per match.
    log.Clear();
    game->CheckNotEnoughPlayers();
    EXPECT_FALSE(log.Has("event surrender 1"));
}

// The session's watch runs the check in every frame of the match: a side whose last unit goes
// down in play gives up then (here the host's own side, whose player has no unit left).
TEST_F(GamePlatformWatchTest, TheWatchOfAMatchInPlayHearsASideThatLostItsLastUnit) {
    cDebugLogCapture log;
    StartOneOnOneMatch();
    game->world.localPlayer = 0;
    game->MultiInterfaceUpdate();
    EXPECT_TRUE(log.Has("event surrender 0"));
    EXPECT_FALSE(log.Has("event surrender 1"));
    EXPECT_TRUE(game->world.session.startAnnounced);
}

TEST_F(GamePlatformWatchTest, ASideWhosePlayersAllVotedToSurrenderGivesUp) {
    // Slots 0 and 1 play for side 0, slots 4 and 5 for side 1; the votes cast, by slot, the slots
    // the computer plays (it never votes, so only the humans' votes count) and the slots without
    // units (a side gives up once its humans have lost theirs, and a side of the computer alone
    // once it has none left).
    struct sCase {
        std::vector<int32_t> voted;
        const char* line; // null: no surrender yet
        std::vector<int32_t> computers = {};
        std::vector<int32_t> outOfUnits = {};
    };
    for (const sCase& c :
         {sCase{{}, nullptr}, sCase{{0}, nullptr}, sCase{{4}, nullptr}, sCase{{0, 5}, nullptr},
          sCase{{4, 5}, "event surrender 1"}, sCase{{0, 1}, "event surrender 0"}, sCase{{0, 1, 4}, "event surrender 0"},
          sCase{{4}, "event surrender 1", {5}}, sCase{{0}, "event surrender 0", {1, 5}}, sCase{{}, nullptr, {4, 5}},
          sCase{{}, "event surrender 1", {4, 5}, {4, 5}}, sCase{{}, nullptr, {4, 5}, {4}},
          sCase{{}, "event surrender 0", {}, {0, 1}}, sCase{{}, "event surrender 1", {5}, {4}}}) {
        SCOPED_TRACE(c.line ? c.line : "none");
        TearDown();
        SetUp();
        game = std::make_unique<GGame>(cString());
        Session(MMultiPlayer::kModeHost, GGame::kStateInGame);
        game->AddMissionScene(cString("Scenes/Multi/m1.scn"), false, cString());
        game->SelectMissionScene(0);
        game->world.SetGameMode(1, true);
        game->world.session.skirmish = true;
        game->managers.TakeWarningManager();
        game->managers.Warnings()->disabled = false;
        cDebugLogCapture log;
        for (int32_t slot = 0; slot < 8; ++slot) {
            PlayerRecord* record = game->world.players[static_cast<size_t>(slot)];
            record->used = slot == 0 || slot == 1 || slot == 4 || slot == 5;
            record->party = slot < 4 ? 0 : 1;
            record->present = true;
            record->surrenderVote = std::count(c.voted.begin(), c.voted.end(), slot) != 0 ? 1 : 0;
            record->computer = std::count(c.computers.begin(), c.computers.end(), slot) != 0;
            record->computerOn = record->computer;
            game->outOfUnits[static_cast<size_t>(slot)] =
                std::count(c.outOfUnits.begin(), c.outOfUnits.end(), slot) != 0;
        }
        game->CheckNotEnoughPlayers();
        int32_t surrenders = 0;
        for (const std::string& line : log.Lines())
            surrenders += line.rfind("event surrender", 0) == 0 ? 1 : 0;
        EXPECT_EQ(surrenders, c.line ? 1 : 0);
        if (c.line) {
            EXPECT_TRUE(log.Has(c.line));
        }
        EXPECT_EQ(game->world.session.startAnnounced, c.line != nullptr);
    }
}

TEST_F(GamePlatformWatchTest, InvitationsAreAnsweredByWhereTheyComeFromAndWhoTheyAreFor) {
    XenonSystemManager* online = new XenonSystemManager();
    online->SetSignedInUser(cString("Ann"));
    struct sCase {
        const char* what;
        uint32_t titleId;
        uint32_t platformAnswer;
        int32_t platform;
        int32_t sameProfile;
        int32_t invitedUser;
        bool joinRequest;
        int32_t sessionMode;
        const char* key; // "" for none
    };
    const sCase cases[] = {
        {"another game", 0x12345678u, 0, 2, 1, 0, false, 0, ""},
        {"a console player", kVardeckTitleId, 0, 1, 1, 0, false, 0, "FE.crossplatform_notsupported"},
        {"platform unknown", kVardeckTitleId, 5, 1, 1, 0, false, 0, "FE_xbox.xsm_joinwarning|.\n|globals.areyousure"},
        {"another profile", kVardeckTitleId, 0, 2, 0, 0, false, 0, "FE_xbox.xsm_invitesameconsole"},
        {"host leaves", kVardeckTitleId, 0, 2, 1, 0, false, 1,
         "FE_xbox.xsm_joinwarning|.\n|globals.willendsession|.\n|globals.areyousure"},
        {"other user's join", kVardeckTitleId, 0, 2, 1, 3, true, 0, "FE_xbox.xsm_joinotherplayer"},
        {"other user's invite", kVardeckTitleId, 0, 2, 1, 3, false, 0, "FE_xbox.xsm_inviteotherplayer"},
    };
    for (const sCase& c : cases) {
        game = std::make_unique<GGame>(cString());
        DestroyDialogBoxScreen();
        Session(c.sessionMode, GGame::kStateFrontEnd);
        online->inviteAccepted = true;
        online->invitation = sOnlineInvitation{};
        online->invitation.titleId = c.titleId;
        online->invitation.platformAnswer = c.platformAnswer;
        online->invitation.inviterPlatform = c.platform;
        online->invitation.sameProfileCheck = c.sameProfile;
        online->invitation.invitedUserIndex = c.invitedUser;
        online->invitation.joinRequest = c.joinRequest;
        online->invitation.sessionId = 77;
        game->HandlePlatformMessages();
        EXPECT_STREQ(ShownKey(), c.key) << c.what;
        EXPECT_FALSE(online->inviteAccepted) << c.what;
    }
}

TEST_F(GamePlatformWatchTest, AnInvitationToTheSessionAlreadyJoinedIsIgnored) {
    XenonSystemManager* online = new XenonSystemManager();
    online->SetSignedInUser(cString("Ann"));
    // The host's online session, created with the number the invitation names.
    CSessionManager* sessions = CreateSessionManager(game.get());
    sessions->Session().state = CSession::kStateCreated;
    sessions->Session().sessionNumber = 77;
    Session(MMultiPlayer::kModeClient, GGame::kStateFrontEnd);
    ShowKeptNotice(1, "waiting");
    online->inviteAccepted = true;
    online->invitation.sessionId = 77;
    game->HandlePlatformMessages();
    EXPECT_EQ(GetDialogBoxScreen()->ShownCount(), 1);
    EXPECT_STREQ(ShownKey(), "waiting");
    // Another session's invitation asks over the open notice, which comes back after the answer.
    online->invitation.sessionId = 78;
    game->HandlePlatformMessages();
    EXPECT_EQ(GetDialogBoxScreen()->ShownCount(), 2);
    EXPECT_STRNE(ShownKey(), "waiting");
    GetDialogBoxScreen()->Answer(0);
    EXPECT_STREQ(ShownKey(), "waiting");
}

TEST_F(GamePlatformWatchTest, ARemovedStorageDeviceIsReportedOnce) {
    XenonSystemManager* online = new XenonSystemManager();
    game->state = GGame::kStateFrontEnd;
    online->storageRemoved = true;
    game->HandlePlatformMessages();
    EXPECT_STREQ(ShownKey(), "FE_xbox.xsm_storageremovedauto");
    // Answered: the one-shot flag is taken.
    EXPECT_FALSE(online->TakeStorageRemoved(false));
    game->HandlePlatformMessages();
    EXPECT_EQ(GetDialogBoxScreen()->ShownCount(), 1);
}

TEST_F(GamePlatformWatchTest, AHighLatencyNoticeIsACaptionDuringPlayShownOnceWhileItWaits) {
    Session(MMultiPlayer::kModeClient, GGame::kStateFrontEnd);
    game->managers.captions = std::make_unique<MCaptionSequence>();
    game->ShowHighLatency();
    EXPECT_TRUE(game->managers.captions->Entries().empty());
    game->state = GGame::kStateInGame;
    game->ShowHighLatency();
    game->ShowHighLatency();
    ASSERT_EQ(game->managers.captions->Entries().size(), 1u);
    EXPECT_STREQ(game->managers.captions->Entries().front().key.CStr(), "ingame.multi_highlatency");
    EXPECT_STREQ(game->managers.captions->Entries().front().secondText.CStr(), "");
}

// A screen of the table that counts its updates.
class cProbeScreen : public GInterface {
public:
    cProbeScreen() : GInterface(GIID_BRIEFING) {}
    void Update(float) override { ++updates; }
    int32_t updates = 0;
};

TEST_F(GamePlatformWatchTest, UnderTheOnlineOverlayOnlyTheCountersCutSceneAndMessagesScreensRun) {
    g_InGameView = std::make_unique<GVInGame>();
    g_InGameView->counters = std::make_unique<GICounters>();
    GICounters* counters = g_InGameView->counters.get();
    cProbeScreen probe;
    probe.Create();
    // The counters are shown but no longer wanted: served, they hide.
    counters->Show();
    counters->shouldBeVisible = false;
    game->OnOverlayChanged(true);
    game->UpdateScreens();
    EXPECT_FALSE(counters->IsShown());
    EXPECT_EQ(probe.updates, 0);
    // The frame after the overlay closed still runs reduced; the next one runs every screen.
    game->OnOverlayChanged(false);
    game->UpdateScreens();
    EXPECT_EQ(probe.updates, 0);
    game->UpdateScreens();
    EXPECT_EQ(probe.updates, 1);
    // The first update after the loading screen went runs every screen even under the overlay.
    game->OnOverlayChanged(true);
    game->loadingScreenGone = true;
    game->UpdateScreens();
    EXPECT_EQ(probe.updates, 2);
    EXPECT_FALSE(game->loadingScreenGone);
    game->UpdateScreens();
    EXPECT_EQ(probe.updates, 2);
    // A lost session keeps the messages screen up, covering the scene.
    game->OnOverlayChanged(false);
    GIMessages* messages = g_InGameView->messages.get();
    EXPECT_FALSE(messages->IsShown());
    game->sessionEndReason = 2;
    game->UpdateScreens();
    EXPECT_TRUE(messages->IsShown());
    EXPECT_TRUE(messages->blackoutShown);
    game->sessionEndReason = 0;
}
