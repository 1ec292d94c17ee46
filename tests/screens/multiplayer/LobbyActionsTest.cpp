// The lobby's rows and actions over a hosting session of the in-process loopback network (the
// pair's host records are the rows): what a row shows, the start rule and the start, swaps with
// their wait and refusal block, kicking only other connected players, stepping and filling the
// computer players, worked by hand from the rules.
#include "screens/multiplayer/MultiGameLobby.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "media/DirectInputSystem.h"
#include "media/GuiSoundPlayer.h"
#include "media/InputDeviceManager.h"
#include "media/PlayerSettings.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "online/XenonSystemManager.h"
#include "online/telemetry/MetricsSystem.h"
#include "screens/DialogBox.h"
#include "screens/MissionTree.h"
#include "screens/MultiGlobals.h"
#include "screens/multiplayer/MultiMenuValues.h"
#include "support/InputDriver.h"
#include "support/ScriptFolder.h"
#include "support/SessionPair.h"
#include "support/StubGameFlow.h"
#include "world/GameWorld.h"
#include "world/WorldParams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class cActionsFlow : public cStubGameFlow {
public:
    int32_t State() const override { return 0; }
    bool IsSceneViewOpen() const override { return false; }
    int32_t SceneCount() const override { return 1; }
    const WorldParams* SceneParams(int32_t index) const override { return index == 0 ? &scene : nullptr; }
    int32_t SelectedScene() const override { return 0; }

    WorldParams scene;
};

constexpr int32_t kIslandCapture = 0;
constexpr int32_t kDuel = 4;
constexpr int32_t kCompetitive = 7;

class LobbyActionsTest : public ::testing::Test {
protected:
    LobbyActionsTest() {
        flow.scene.uniqueId = 1001;
        flow.scene.path = cString("universe/scenes/demo01.scn");
        world.flow = &flow;
        world.currentScene = &flow.scene;
        lobby = std::make_unique<GIMultiGameLobby>();
        pair = std::make_unique<cSessionPair>(world.session);
        // The rows as the game makes them: eight positions played by the computer, off, parties
        // alternating; the host's own player sits on position 0.
        for (PlayerRecord& own : Game().positions) {
            own.used = true;
            own.computer = true;
            own.aiEnabled = false;
        }
        Seat(0, 0, "Host");
        Game().localSlot = 0;
        Game().localPosition = 0;
        GIMultiGameLobby::Requests() = sLobbyRequests();
        sPlayerSettings::SetCurrent(&settings);
    }
    ~LobbyActionsTest() override {
        sPlayerSettings::SetCurrent(nullptr);
        pair.reset();
        lobby.reset();
        DestroyDialogBoxScreen();
        world.flow = nullptr;
        world.currentScene = nullptr;
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete GIMissionTree::Instance();
        delete MMultiGlobals::Instance();
        delete MMultiMenuValues::Instance();
    }

    cTestSessionGame& Game() { return pair->host->game; }
    PlayerRecord& Seat(int32_t slot, int32_t position, const char* name, bool ready = false) {
        PlayerRecord& record = Game().slots[static_cast<size_t>(slot)];
        record.used = true;
        record.computer = false;
        record.ready = ready;
        record.party = Game().positions[static_cast<size_t>(position)].party;
        record.position = position;
        std::snprintf(record.name, sizeof record.name, "%s", name);
        Game().table[static_cast<size_t>(position)] = &record;
        return record;
    }
    PlayerRecord& Own(int32_t position) { return Game().positions[static_cast<size_t>(position)]; }
    static const sDialogRequest* Dialog() { return GetDialogBoxScreen()->Current(); }
    static bool ErrorSoundRequested() {
        cGuiSoundPlayer* sounds = GetGuiSoundPlayer();
        const bool requested = sounds->request[cGuiSoundPlayer::kError];
        sounds->request[cGuiSoundPlayer::kError] = false;
        return requested;
    }

    cScriptFolder folder;
    GameWorld world;
    cActionsFlow flow;
    sPlayerSettings settings;
    std::unique_ptr<GIMultiGameLobby> lobby;
    std::unique_ptr<cSessionPair> pair;
};

TEST_F(LobbyActionsTest, WhatARowShows) {
    Own(6).used = false;
    Own(2).aiEnabled = true;
    Own(2).aiSkill = 4;
    Own(3).aiEnabled = true;
    Own(3).aiSkill = 1;
    PlayerRecord& host = Game().slots[0];
    std::snprintf(host.code, sizeof host.code, "ABC");
    host.rank = 25;
    host.ready = true;
    PlayerRecord& newcomer = Seat(1, 1, "GLOBALS.NEWPLAYER");
    std::snprintf(newcomer.code, sizeof newcomer.code, "ABCD");
    newcomer.rank = 0;
    newcomer.contentMask = 0;
    world.session.info.sessionWord1 = 1u << 3;

    const GIMultiGameLobby::sRowView own = lobby->DescribeRow(0);
    EXPECT_STREQ(own.name.CStr(), ".Host");
    EXPECT_STREQ(own.tag.CStr(), "ABC");
    EXPECT_TRUE(own.check);
    EXPECT_TRUE(own.rank);
    EXPECT_EQ(own.rankFrame, 19);
    EXPECT_TRUE(own.connection);
    EXPECT_TRUE(own.flagUs);
    EXPECT_FALSE(own.flagJp);

    const GIMultiGameLobby::sRowView other = lobby->DescribeRow(1);
    // The new player's key is shown as its text; a tag of four characters is a blank.
    EXPECT_STREQ(other.name.CStr(), "globals.newplayer");
    EXPECT_STREQ(other.tag.CStr(), " ");
    EXPECT_FALSE(other.check);
    EXPECT_EQ(other.rankFrame, 0);
    EXPECT_TRUE(other.flagJp);
    // Content 4 is required and missing: red.
    EXPECT_EQ(other.color, (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(own.color, other.color);

    const struct {
        int32_t row;
        const char* name;
        bool gold;
    } computers[] = {{2, "FE.normal", true},
                     {3, "FE.easy", true},
                     {4, ".<|FE.multi_sp_emptyslot|.>", false},
                     {6, ".<|FE.multi_sp_emptyslot|.>", false}};
    for (const auto& c : computers) {
        const GIMultiGameLobby::sRowView view = lobby->DescribeRow(c.row);
        EXPECT_STREQ(view.name.CStr(), c.name) << "row " << c.row;
        EXPECT_STREQ(view.tag.CStr(), " ");
        EXPECT_FALSE(view.rank || view.check || view.connection) << "row " << c.row;
        EXPECT_EQ(view.speak, -1);
        EXPECT_EQ(view.color[1], c.gold ? 219.0f / 255.0f : 1.0f) << "row " << c.row;
    }

    // A skirmish hides the ready tick, the rank and the connection.
    world.session.skirmish = true;
    const GIMultiGameLobby::sRowView skirmish = lobby->DescribeRow(0);
    EXPECT_FALSE(skirmish.check || skirmish.rank || skirmish.connection);
    world.session.skirmish = false;
    EXPECT_EQ(GIMultiGameLobby::OccupiedRows(), 2);
    // Inside the 20 frames the frame is the rank less one.
    host.rank = 8;
    EXPECT_EQ(lobby->DescribeRow(0).rankFrame, 7);
}

TEST_F(LobbyActionsTest, TheStartRule) {
    const struct {
        const char* name;
        int32_t mode;
        bool skirmish;
        // Humans: position and ready flag; -1 ends.
        int32_t guestPosition;
        bool guestReady;
        // A computer player switched on at this position (-1 none).
        int32_t computer;
        bool expected;
    } cases[] = {
        {"the host alone", kDuel, false, -1, false, 5, false},
        {"the host alone in a skirmish", kDuel, true, -1, false, 5, true},
        {"a skirmish without an enemy", kDuel, true, -1, false, -1, false},
        {"two sides, both ready", kDuel, false, 1, true, -1, true},
        {"a guest not ready", kDuel, false, 1, false, -1, false},
        {"one side only", kDuel, false, 2, true, -1, false},
        {"one side, a computer for the other", kDuel, false, 2, true, 3, true},
        {"competitive on one side", kCompetitive, false, 2, true, -1, true},
        {"competitive alone", kCompetitive, false, -1, false, -1, false},
    };
    for (const auto& c : cases) {
        for (int32_t position = 1; position < 8; ++position) {
            Game().table[static_cast<size_t>(position)] = &Own(position);
            Own(position).aiEnabled = position == c.computer;
        }
        Game().slots[0].ready = true;
        Game().slots[1].used = false;
        if (c.guestPosition >= 0) Seat(1, c.guestPosition, "Guest", c.guestReady);
        Game().gameMode = c.mode;
        world.session.skirmish = c.skirmish;
        EXPECT_EQ(GIMultiGameLobby::CanStart(), c.expected) << c.name;
    }
    world.session.skirmish = false;
}

TEST_F(LobbyActionsTest, TheHostStartsOnlyWhenEveryPlayerHasTheContent) {
    Game().gameMode = kDuel;
    Game().slots[0].ready = true;
    PlayerRecord& guest = Seat(1, 1, "Guest", true);
    world.session.info.sessionWord1 = 1u << 1;
    guest.contentMask = 0;
    EXPECT_FALSE(lobby->StartOrReady());
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_STREQ(Dialog()->key.CStr(), "globals.some_clients_incompatible");
    EXPECT_FALSE(lobby->IsStarting());
    EXPECT_TRUE(Game().slots[0].ready);

    guest.contentMask = 0b110;
    Game().slots[0].contentMask = 0b10;
    EXPECT_TRUE(lobby->StartOrReady());
    EXPECT_TRUE(lobby->IsStarting());
    EXPECT_TRUE(CSessionManager::Instance()->joinsClosed);
}

// Once the load check passes, the host's telemetry records the multiplayer mission start: a new
// session id goes to every client before anything else, with its blank still at position 0.
TEST_F(LobbyActionsTest, TheHostsPassedLoadCheckStartsTheTelemetrysMultiplayerMission) {
    class cHostSource : public cMetricsGameSource {
    public:
        int32_t MultiplayerMode() const override { return 1; }
        void SendToAllClients(MMultiMsg& message) override {
            sent.push_back(static_cast<MMetricsSessionMsg&>(message).sessionId.CStr());
        }
        int32_t GameMode() const override { return 4; }
        cString SceneName() const override { return cString("demo01"); }
        int32_t Difficulty() const override { return 0; }
        cString PlayerName() const override { return cString("Host"); }
        cString LocalUnitClassName(int32_t, bool) const override { return cString(); }
        const MScoreRecord* LocalScoreRecord() const override { return nullptr; }
        std::vector<std::string> sent;
    };
    cOnlineService::Install(nullptr);
    XenonSystemManager* online = new XenonSystemManager();
    online->SetSignedInUser(cString("Host"));
    auto source = std::make_unique<cHostSource>();
    cHostSource* host = source.get();
    MMetricsSystem* metrics = new MMetricsSystem(std::string(), std::move(source));
    Game().gameMode = kDuel;
    Game().slots[0].ready = true;
    Seat(1, 1, "Guest", true);
    ASSERT_TRUE(lobby->StartOrReady());
    lobby->Show();
    EXPECT_TRUE(host->sent.empty()) << "nothing before the load check";
    lobby->Update(0.0f);
    EXPECT_FALSE(lobby->IsStarting());
    ASSERT_EQ(host->sent.size(), 1u);
    EXPECT_EQ(host->sent[0].size(), 23u);
    EXPECT_EQ(host->sent[0][0], ' ');
    EXPECT_STREQ(metrics->GetSessionId(), host->sent[0].c_str());
    lobby->Update(0.0f);
    EXPECT_EQ(host->sent.size(), 1u) << "one start per match";
    delete metrics;
    delete online;
    cOnlineService::Install(nullptr);
}

// The online host's lobby publishes the session's properties in its first frame and every 100 s
// after, the drop rates among them as the session holds them (those its creation published), not
// zeros.
TEST_F(LobbyActionsTest, TheOnlineHostsLobbyPublishesTheSessionsOwnDropRates) {
    CSessionManager& manager = *pair->manager;
    manager.SetOnlineMode(CSessionManagerBase::kModeLive);
    world.session.info.dropRateA = 12;
    world.session.info.dropRateB = 3;
    manager.Session().dropRateA = manager.Session().dropRateB = 0;
    lobby->Show();
    lobby->Update(0.0f);
    EXPECT_EQ(manager.Session().dropRateA, 12);
    EXPECT_EQ(manager.Session().dropRateB, 3);
    world.session.info.dropRateB = 4;
    lobby->Update(GIMultiGameLobby::kPublishSeconds - 1.0f);
    EXPECT_EQ(manager.Session().dropRateB, 3) << "not before the publish time";
    lobby->Update(1.0f);
    lobby->Update(0.0f);
    EXPECT_EQ(manager.Session().dropRateB, 4);
    manager.SetOnlineMode(CSessionManagerBase::kModeOffline);
}

TEST_F(LobbyActionsTest, AnUnmetStartRuleTogglesTheHostsReadyFlag) {
    Game().gameMode = kDuel;
    EXPECT_FALSE(lobby->StartOrReady());
    EXPECT_TRUE(Game().slots[0].ready);
    EXPECT_FALSE(lobby->StartOrReady());
    EXPECT_FALSE(Game().slots[0].ready);
    // In a skirmish the ready flag is not the player's to toggle.
    world.session.skirmish = true;
    EXPECT_FALSE(lobby->StartOrReady());
    EXPECT_FALSE(Game().slots[0].ready);
    world.session.skirmish = false;
}

TEST_F(LobbyActionsTest, ASwapWaitsThirtySecondsAndARefusalBlocksTheRowAsLong) {
    Game().gameMode = kDuel;
    Seat(1, 1, "Ann");
    Seat(2, 3, "Bob");
    sLobbyRequests& requests = GIMultiGameLobby::Requests();

    // The own row is refused with the error sound.
    lobby->ChooseRow(0);
    EXPECT_TRUE(ErrorSoundRequested());
    EXPECT_EQ(requests.swapTarget, -1);

    Game().gameTime = 100.0f;
    lobby->ChooseRow(1);
    EXPECT_FALSE(ErrorSoundRequested());
    EXPECT_EQ(requests.swapTarget, 1);
    EXPECT_FLOAT_EQ(requests.swapExpiry, 130.0f);
    EXPECT_STREQ(lobby->DescribeRow(1).name.CStr(), ".<|globals.pleasewait|.>");
    // A second request while one is pending is refused.
    lobby->ChooseRow(3);
    EXPECT_TRUE(ErrorSoundRequested());
    EXPECT_EQ(requests.swapTarget, 1);

    Game().gameTime = 104.0f;
    lobby->OnSwapRefused(1);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_STREQ(Dialog()->key.CStr(), "FE.multi_lobby_swapslotrefused");
    EXPECT_EQ(requests.swapTarget, -1);
    EXPECT_STREQ(lobby->DescribeRow(1).name.CStr(), ".Ann");

    // The refusing row stays blocked for 30 s; another row may be asked at once.
    Game().gameTime = 133.9f;
    lobby->ChooseRow(1);
    EXPECT_TRUE(ErrorSoundRequested());
    EXPECT_EQ(requests.swapTarget, -1);
    lobby->ChooseRow(3);
    EXPECT_FALSE(ErrorSoundRequested());
    EXPECT_EQ(requests.swapTarget, 3);
    requests.ForgetSwap();
    Game().gameTime = 134.0f;
    lobby->ChooseRow(1);
    EXPECT_FALSE(ErrorSoundRequested());
    EXPECT_EQ(requests.swapTarget, 1);

    // The pending row's shown name changes (the swap went through): the request is forgotten.
    std::snprintf(Game().slots[1].name, sizeof Game().slots[1].name, "Zed");
    EXPECT_STREQ(lobby->DescribeRow(1).name.CStr(), ".Zed");
    EXPECT_EQ(requests.swapTarget, -1);

    // A free row is taken without asking: the host moves there.
    lobby->ChooseRow(5);
    EXPECT_EQ(requests.swapTarget, 5);
    EXPECT_EQ(Game().table[5], &Game().slots[0]);
}

TEST_F(LobbyActionsTest, AnIncomingSwapIsAskedOnceAndASecondOneRefused) {
    sLobbyRequests& requests = GIMultiGameLobby::Requests();
    Seat(1, 1, "Ann");
    // A request for a row that is not the local player's is refused at once.
    lobby->OnSwapRequested(1, 1);
    EXPECT_EQ(requests.incomingPlayer, -1);
    lobby->OnSwapRequested(1, 0);
    EXPECT_EQ(requests.incomingPlayer, 1);
    EXPECT_EQ(requests.incomingRow, 0);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_STREQ(Dialog()->key.CStr(), "FE.multi_lobby_wantswapslot");
    EXPECT_STREQ(Dialog()->secondText.CStr(), "Ann");
    lobby->OnSwapRequested(2, 0);
    EXPECT_EQ(requests.incomingPlayer, 1);
    // Yes: the two players change rows.
    GetDialogBoxScreen()->Answer(1);
    EXPECT_EQ(requests.incomingPlayer, -1);
    EXPECT_EQ(Game().table[0], &Game().slots[1]);
    EXPECT_EQ(Game().table[1], &Game().slots[0]);
}

TEST_F(LobbyActionsTest, AKickTakesOnlyOtherConnectedPlayersOfThatName) {
    // Two instances of the local service share the host's name.
    const int32_t twin = pair->AddClient("Host");
    const int32_t other = pair->AddClient("Bob");
    ASSERT_TRUE(pair->Join(twin));
    ASSERT_TRUE(pair->Join(other));
    // A record of the name without a connection.
    PlayerRecord& stale = Game().slots[5];
    stale.used = true;
    stale.computer = false;
    std::snprintf(stale.name, sizeof stale.name, "HOST");
    stale.peer = nullptr;
    int32_t twinSlot = -1;
    for (int32_t slot = 1; slot < 8; ++slot)
        if (Game().slots[static_cast<size_t>(slot)].peer &&
            std::string(Game().slots[static_cast<size_t>(slot)].name) == "Host")
            twinSlot = slot;
    ASSERT_GT(twinSlot, 0);

    lobby->ConfirmKick(Game().slots[static_cast<size_t>(twinSlot)]);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_STREQ(Dialog()->key.CStr(), "FE.multi_lobby_kickplayerconfirm");
    GetDialogBoxScreen()->Answer(1);
    pair->Frames(20);

    EXPECT_EQ(pair->ClientSession(twin).clientLinkState, 3);
    EXPECT_NE(pair->ClientSession(other).clientLinkState, 3);
    EXPECT_TRUE(Game().slots[0].used);
    EXPECT_EQ(world.session.Mode(), MMultiPlayer::kModeHost);
    EXPECT_TRUE(stale.used);
}

TEST_F(LobbyActionsTest, DeleteOnTheOwnRowAsksNothing) {
    lobby->HighlightRow(0);
    lobby->KickSelected();
    EXPECT_EQ(Dialog(), nullptr);
    Seat(1, 1, "Ann");
    lobby->HighlightRow(1);
    lobby->KickSelected();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_STREQ(GIMultiGameLobby::Requests().kickTarget.CStr(), "Ann");
}

// The keyboard's Delete key (211) on the players pane asks to kick the highlighted player, as the
// kick action does; not on the host's own row.
TEST_F(LobbyActionsTest, TheDeleteKeyAsksToKickTheHighlightedPlayer) {
    cInputDriver driver;
    cDirectInputSystem::Init();
    cInputDeviceManager* devices = cInputDeviceManager::Instance();
    devices->SetRequest(0, 1);
    devices->Update(0.0f);
    Seat(1, 1, "Ann");
    lobby->SetFocusPane(GIMultiGameLobby::kPanePlayers);
    const auto press = [&] {
        driver.HoldKey(211, true);
        devices->Update(0.05f);
        lobby->HandleInputs();
        driver.HoldKey(211, false);
        devices->Update(0.05f);
    };
    lobby->HighlightRow(0);
    press();
    EXPECT_EQ(Dialog(), nullptr);
    lobby->HighlightRow(1);
    lobby->HandleInputs();
    EXPECT_EQ(Dialog(), nullptr);
    press();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_STREQ(Dialog()->key.CStr(), "FE.multi_lobby_kickplayerconfirm");
    EXPECT_STREQ(GIMultiGameLobby::Requests().kickTarget.CStr(), "Ann");
}

TEST_F(LobbyActionsTest, SteppingAComputerPlayer) {
    const struct {
        int32_t mode;
        bool xbox;
        bool on;
        int32_t skill;
        bool next;
        bool previous;
        bool expectedOn;
        int32_t expectedSkill;
    } cases[] = {
        {kDuel, false, false, 0, true, false, true, 3},
        {kDuel, false, false, 0, false, true, true, 5},
        {kDuel, false, true, 3, true, false, true, 4},
        {kDuel, false, true, 1, true, false, true, 4},
        {kDuel, false, true, 4, true, false, true, 5},
        {kDuel, false, true, 4, false, true, true, 3},
        {kDuel, false, true, 5, false, true, true, 4},
        {kDuel, false, true, 5, true, false, false, 5},
        {kDuel, false, true, 3, false, true, false, 3},
        {kDuel, false, false, 0, false, false, false, 0},
        {kIslandCapture, false, true, 4, false, true, true, 1},
        {kIslandCapture, false, true, 1, false, true, true, 5},
        {kIslandCapture, false, true, 3, false, true, true, 5},
        {kIslandCapture, true, true, 1, false, true, true, 1},
        {kIslandCapture, false, true, 5, true, false, true, 5},
        {kIslandCapture, false, false, 0, true, false, false, 0},
    };
    lobby->HighlightRow(3);
    for (const auto& c : cases) {
        Game().gameMode = c.mode;
        settings.XboxCompatibilityMode = c.xbox;
        Own(3).aiEnabled = c.on;
        Own(3).aiSkill = c.skill;
        lobby->ChangeComputerPlayer(c.next, c.previous);
        EXPECT_EQ(Own(3).aiEnabled, c.expectedOn) << "mode " << c.mode << " skill " << c.skill << " next " << c.next;
        EXPECT_EQ(Own(3).aiSkill, c.expectedSkill) << "mode " << c.mode << " skill " << c.skill << " next " << c.next;
    }
}

TEST_F(LobbyActionsTest, IslandCaptureGivesEachSideAHumanOrOneComputer) {
    Game().gameMode = kIslandCapture;
    // The host plays side 0 on position 0; positions 1, 3, 5 and 7 are side 1.
    for (int32_t position = 1; position < 8; ++position)
        Own(position).aiEnabled = true;
    GIMultiGameLobby::FillComputerPlayers();
    for (int32_t position = 1; position < 8; ++position)
        EXPECT_EQ(Own(position).aiEnabled, position == 1) << "position " << position;

    // Outside island capture nothing changes.
    Game().gameMode = kDuel;
    Own(4).aiEnabled = true;
    GIMultiGameLobby::FillComputerPlayers();
    EXPECT_TRUE(Own(4).aiEnabled);
}

} // namespace
