// Players, positions and the match's start and end between a host session and client sessions in
// one process (tests/support/SessionPair.h). The test games' positions alternate parties: 0, 2,
// 4, 6 belong to party 0 and 1, 3, 5, 7 to party 1.
#include "core/DebugLog.h"
#include "net/MultiPlayer.h"
#include "net/NetworkPeer.h"
#include "net/PlayerRecord.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"
#include "support/DebugLogCapture.h"
#include "support/SessionPair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A host whose own player sits on position 0 and one joined client (slot 1).
class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = pair.AddClient("Client");
        ASSERT_TRUE(pair.Join(client));
    }
    cTestSessionGame& Host() { return pair.host->game; }
    cTestSessionGame& Guest() { return pair.Client(client).game; }

    cSessionPair pair;
    int32_t client = 0;
};

} // namespace

TEST(LobbySeatingTest, ANewPlayerGoesToTheSmallerPartyOrAnyOpenPositionInTheCompetitiveMode) {
    struct sCase {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> seated; // {slot, position}
        int32_t gameMode;
        int32_t expected;
    };
    const sCase cases[] = {
        // Party 0 holds two, party 1 one: the first open position of party 1 (3; 1 is taken).
        {"2:1 to party 1", {{0, 0}, {1, 2}, {2, 1}}, 0, 3},
        // One each: party 0's first open position (2).
        {"1:1 to party 0", {{0, 0}, {1, 1}}, 0, 2},
        // Party 1 ahead: party 0 again.
        {"1:2 to party 0", {{0, 0}, {1, 1}, {2, 3}}, 0, 2},
        // Competitive: the first open position whatever its party (1, though party 1 is smaller
        // only after it).
        {"competitive", {{0, 0}}, 7, 1},
        {"competitive skips seats", {{0, 0}, {1, 1}, {2, 2}}, 7, 3},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cSessionPair pair(false);
        cTestSessionGame& game = pair.host->game;
        game.gameMode = c.gameMode;
        for (const auto& [slot, position] : c.seated) {
            game.slots[slot].used = true;
            game.Seat(slot, position);
        }
        EXPECT_EQ(pair.HostSession().ChooseOpenPosition(), c.expected);
    }
    // Without an open position in the scene nobody is seated.
    cSessionPair pair(false);
    pair.host->game.positionCount = 1;
    pair.host->game.Seat(0, 0);
    EXPECT_EQ(pair.HostSession().ChooseOpenPosition(), -1);
}

TEST_F(LobbyTest, AJoinedPlayerGetsItsSlotItsSeatAndEveryoneElse) {
    // The host's own player came first: slot 0 on party 0's first position.
    EXPECT_EQ(Host().localSlot, 0);
    EXPECT_EQ(Host().localPosition, 0);
    // The client is slot 1, seated on party 1's first position, on both machines.
    EXPECT_EQ(Guest().localSlot, 1);
    EXPECT_EQ(Guest().localPosition, 1);
    EXPECT_EQ(Host().table[1], &Host().slots[1]);
    EXPECT_EQ(Guest().table[1], &Guest().slots[1]);
    // The client knows the host's player and its seat.
    EXPECT_TRUE(Guest().slots[0].used);
    EXPECT_STREQ(Guest().slots[0].name, "Host");
    EXPECT_EQ(Guest().table[0], &Guest().slots[0]);
    EXPECT_EQ(Host().chatNotices, (std::vector<std::string>{"7 Client"}));
    EXPECT_EQ(pair.ClientSession().info.players, 2);
}

// Each game reports its installed content packages when it joins; the host keeps them in the
// player's slot record and passes them on, so every machine knows what every player has (the
// lobby's content rule reads them). Both words of the mask travel.
TEST(LobbyContentTest, EachPlayersInstalledContentReachesItsSlotRecordOnEveryMachine) {
    cSessionPair pair(false);
    const uint64_t hostMask = 0x8000000000000005ull;
    const uint64_t maskA = 0x2ull;
    const uint64_t maskB = 0x100000000ull;
    pair.host->game.contentMask = hostMask;
    pair.Host();
    const int32_t a = pair.AddClient("A", 1, false, maskA);
    ASSERT_TRUE(pair.Join(a));
    const int32_t b = pair.AddClient("B", 1, false, maskB);
    ASSERT_TRUE(pair.Join(b));
    pair.Frames(10);
    const int32_t hostSlot = pair.host->game.localSlot;
    const int32_t slotA = pair.Client(a).game.localSlot;
    const int32_t slotB = pair.Client(b).game.localSlot;
    ASSERT_GE(hostSlot, 0);
    ASSERT_GE(slotA, 0);
    ASSERT_GE(slotB, 0);
    for (cTestSessionGame* game : {&pair.host->game, &pair.Client(a).game, &pair.Client(b).game}) {
        SCOPED_TRACE(game->name);
        EXPECT_EQ(game->slots[static_cast<size_t>(hostSlot)].contentMask, hostMask);
        EXPECT_EQ(game->slots[static_cast<size_t>(slotA)].contentMask, maskA);
        EXPECT_EQ(game->slots[static_cast<size_t>(slotB)].contentMask, maskB);
    }
}

// Every player the session learns of is passed to its game: the host's own player and each joined
// one on the host, every announced player on a client. The join record's clan code becomes the
// second name, the 64-bit online id travels as its low and high words, the two voice bytes as the
// flags, the transport's peer key as value C and the four join words as the identity.
TEST(LobbyGamePlayerTest, TheGameIsToldOfEachSessionPlayerWithItsJoinRecord) {
    cSessionPair pair(false);
    cTestSessionGame& host = pair.host->game;
    host.name = "Host";
    host.code = "HQ";
    host.onlineId = 0x0000000500000007ull;
    host.contentMask = 0x0000000300000001ull;
    host.signedIn = 1;
    pair.Host();
    const int32_t c = pair.AddClient("Kestrel", 1, false, 0x4ull, [](cTestSessionGame& guest) {
        guest.code = "KS";
        guest.onlineId = 0x1122334455667788ull;
        guest.profileByte = 2;
    });
    cTestSessionGame& guest = pair.Client(c).game;
    ASSERT_TRUE(pair.Join(c));
    pair.Frames(4);

    using tTold = cTestSessionGame::sToldPlayer;
    auto find = [](const cTestSessionGame& game, int32_t index) -> const tTold* {
        const tTold* found = nullptr;
        for (const tTold& told : game.toldPlayers)
            if (told.index == index) found = &told;
        return found;
    };
    const int32_t guestKey = host.slots[1].peerKey;
    for (const cTestSessionGame* game : {&host, &guest}) {
        SCOPED_TRACE(game == &host ? "host" : "client");
        const tTold* first = find(*game, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->name, "Host");
        EXPECT_EQ(first->secondName, "HQ");
        EXPECT_EQ(first->valueA, 7u);
        EXPECT_EQ(first->valueB, 5u);
        EXPECT_FALSE(first->flagA);
        EXPECT_TRUE(first->flagB);
        EXPECT_EQ(first->identity, (std::array<uint32_t, 4>{1, 3, 0, 0}));
        const tTold* second = find(*game, 1);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->name, "Kestrel");
        EXPECT_EQ(second->secondName, "KS");
        EXPECT_EQ(second->valueA, 0x55667788u);
        EXPECT_EQ(second->valueB, 0x11223344u);
        EXPECT_TRUE(second->flagA);
        EXPECT_FALSE(second->flagB);
        EXPECT_EQ(second->valueC, guestKey);
        EXPECT_EQ(second->identity, (std::array<uint32_t, 4>{4, 0, 0, 0}));
    }
    EXPECT_NE(guestKey, 0);
    // Nobody else was passed on.
    for (const tTold& told : guest.toldPlayers)
        EXPECT_LT(told.index, 2);
}

// The online session's player list follows the lobby: a client adds every player the host
// announces (itself too, with its invitation) and removes one the host takes away; the host
// removes a player who left. The host adds nobody itself (its online session joins them).
TEST(LobbyGamePlayerTest, TheOnlineSessionListsThePlayersTheHostAnnouncesAndForgetsWhoLeft) {
    cSessionPair pair(false);
    pair.host->game.name = "Host";
    pair.host->game.onlineId = 10;
    pair.Host();
    const int32_t a = pair.AddClient("A", 1, true, 0, [](cTestSessionGame& game) { game.onlineId = 11; });
    ASSERT_TRUE(pair.Join(a));
    const int32_t b = pair.AddClient("B", 1, false, 0, [](cTestSessionGame& game) { game.onlineId = 12; });
    ASSERT_TRUE(pair.Join(b));
    pair.Frames(4);
    using tChanges = std::vector<std::string>;
    EXPECT_EQ(pair.Client(a).game.onlinePlayerChanges, (tChanges{"+10 Host", "+11 A invited", "+12 B"}));
    EXPECT_TRUE(pair.host->game.onlinePlayerChanges.empty());

    pair.Client(b).session->SetMode(MMultiPlayer::kModeNone);
    pair.Frames(20);
    EXPECT_EQ(pair.host->game.onlinePlayerChanges, (tChanges{"-12 B"}));
    EXPECT_EQ(pair.Client(a).game.onlinePlayerChanges.back(), "-12 B");
}

TEST_F(LobbyTest, TheNonceAndTheCustomisationOfOthersReachANewClient) {
    cDebugLogCapture log;
    Host().slots[0].customisation = {4, 5, 0};
    const int32_t second = pair.AddClient("Second");
    ASSERT_TRUE(pair.Join(second));
    EXPECT_TRUE(cDebugLogCapture::HasPrefix("__ONLINE__ Receive Session Nonce"));
    EXPECT_TRUE(cDebugLogCapture::HasPrefix("Sending PIMPS to new client 2:"));
    EXPECT_EQ(pair.Client(second).game.slots[0].customisation, (std::array<int32_t, 3>{4, 5, 0}));
    EXPECT_EQ(pair.Client(second).game.localPosition, 2);
}

// The host passes on the online address of each player's machine that its join record carried:
// bytes 90-125 (the address), then 134-149, then 126-133 (key and key id), in that order.
TEST_F(LobbyTest, ANewClientKeepsTheOnlineAddressOfEachPlayerInTheHostsOrder) {
    PlayerRecord& first = Host().slots[1];
    ASSERT_NE(first.peer, nullptr);
    ASSERT_NE(first.peer->joinInfo, nullptr);
    for (int32_t byte = 90; byte < 150; ++byte)
        first.peer->joinInfo[static_cast<size_t>(byte)] = static_cast<uint8_t>(byte);
    const int32_t second = pair.AddClient("Second");
    ASSERT_TRUE(pair.Join(second));
    const std::array<uint8_t, 60>& kept = pair.Client(second).game.slots[1].onlineAddress;
    EXPECT_EQ(kept[0], 90);
    EXPECT_EQ(kept[35], 125);
    EXPECT_EQ(kept[36], 134);
    EXPECT_EQ(kept[51], 149);
    EXPECT_EQ(kept[52], 126);
    EXPECT_EQ(kept[59], 133);
}
TEST_F(LobbyTest, ASwapWithAnOpenPositionNeedsNoAnswer) {
    pair.ClientSession().RequestSwap(1, 5);
    pair.Frames(10);
    EXPECT_EQ(Host().table[5], &Host().slots[1]);
    EXPECT_EQ(Host().table[1], &Host().positions[1]);
    EXPECT_EQ(Guest().localPosition, 5);
    EXPECT_EQ(Guest().table[5], &Guest().slots[1]);
    EXPECT_EQ(Guest().table[1], &Guest().positions[1]);
}

TEST_F(LobbyTest, ASwapWithASeatedPlayerExchangesTheSeatsOnceAccepted) {
    // The client asks for the host's position: the host's player is asked ...
    pair.ClientSession().RequestSwap(1, 0);
    pair.Frames(10);
    EXPECT_EQ(Host().table[0], &Host().slots[0]);
    // ... and accepts.
    pair.HostSession().AcceptSwap(1, 0);
    pair.Frames(10);
    EXPECT_EQ(Host().table[0], &Host().slots[1]);
    EXPECT_EQ(Host().table[1], &Host().slots[0]);
    EXPECT_EQ(Host().localPosition, 1);
    EXPECT_EQ(Guest().localPosition, 0);
    EXPECT_EQ(Host().chatNotices.back(), "6 Client Host");
}

TEST(LobbySceneTest, AClientWithoutTheHostsSceneAsksForTheListAgain) {
    cSessionPair pair(false);
    pair.host->game.scenes = {"universe/scenes/a.scn", "universe/scenes/b.scn"};
    pair.host->game.selectedScene = 1;
    pair.Host();
    const int32_t client = pair.AddClient();
    pair.Client(client).game.missingScene = "universe/scenes/b.scn";
    ASSERT_TRUE(pair.Join(client));
    pair.Frames(10);
    cTestSessionGame& guest = pair.Client(client).game;
    // Each list that arrived offered two scenes; the client asked again after each.
    EXPECT_GE(guest.scenesOffered, 4);
    EXPECT_EQ(guest.scenesOffered % 2, 0);
    EXPECT_FALSE(pair.ClientSession().scenePresent);

    // A client that has the scene takes the choice once.
    cSessionPair good(false);
    good.host->game.scenes = {"universe/scenes/a.scn", "universe/scenes/b.scn"};
    good.host->game.selectedScene = 1;
    good.Host();
    ASSERT_TRUE(good.Join(good.AddClient()));
    good.Frames(10);
    EXPECT_EQ(good.Client().game.scenesOffered, 2);
    EXPECT_EQ(good.Client().game.selectedScene, 1);
    EXPECT_TRUE(good.ClientSession().scenePresent);
}

TEST(LobbyStartTest, CanStartGameWaitsForAnswersAndKicksOnlyWhoCannotLoad) {
    cSessionPair pair;
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(pair.Join(pair.AddClient("Client" + std::to_string(i))));
    MMultiPlayer& host = pair.HostSession();
    host.StartGame();
    // Asked and not answered yet: neither ready nor refused, so the host waits and kicks nobody.
    EXPECT_EQ(host.CanStartGame(), 2);
    EXPECT_EQ(host.HostTransport()->Peers().size(), 4u);
    pair.Frames(10);
    EXPECT_EQ(host.CanStartGame(), 1);
    // Two of three ready, the third has not answered: wait, and nobody is kicked.
    pair.host->game.slots[3].loadState = PlayerRecord::kSceneLoadAsked;
    EXPECT_EQ(host.CanStartGame(), 2);
    pair.Frames(5);
    EXPECT_EQ(host.HostTransport()->Peers().size(), 4u);
    // A client that cannot load answers not ready and is kicked.
    pair.Client(2).game.readiness = 1;
    host.StartGame();
    pair.Frames(10);
    EXPECT_EQ(host.CanStartGame(), 2);
    pair.Frames(20);
    EXPECT_EQ(pair.Client(2).session->ClientTransport()->state, 3);
}

TEST_F(LobbyTest, TheStartGateHoldsTheClockUntilEveryoneHasCountedDown) {
    for (cTestSessionGame* game : {&Host(), &Guest()}) {
        game->state = cSessionOwner::kStateInGame;
        for (PlayerRecord& record : game->slots)
            record.count = -3;
    }
    MMultiPlayer& host = pair.HostSession();
    MMultiPlayer& guest = pair.ClientSession();
    // The client's please-wait display came up a second ago: it counts down but holds its answer.
    Guest().pleaseWaitAge = 1.0f;
    std::vector<float> times;
    for (int32_t frame = 0; frame < 4; ++frame) {
        times.push_back(guest.AdjustFrameTime(0.05f));
        pair.Frame();
    }
    // Only the frame in which the counter came to stand at -2 passes time.
    EXPECT_EQ(times, (std::vector<float>{0.05f, 0.0f, 0.0f, 0.0f}));
    pair.Frames(5);
    EXPECT_LE(Host().slots[1].count, 0);
    // The host cannot start without the client.
    for (int32_t frame = 0; frame < 4; ++frame)
        EXPECT_EQ(host.AdjustFrameTime(0.05f) > 0.0f, frame == 0);
    EXPECT_LE(Host().slots[0].count, 0);

    // Three seconds after the display came up the answer goes out; the host starts both.
    Guest().pleaseWaitAge = 3.0f;
    guest.AdjustFrameTime(0.05f);
    pair.Frames(5);
    EXPECT_EQ(Host().slots[1].count, 1);
    host.AdjustFrameTime(0.05f);
    EXPECT_EQ(Host().slots[0].count, 1);
    EXPECT_EQ(Host().matchStarts, 1);
    pair.Frames(5);
    EXPECT_EQ(Guest().slots[1].count, 1);
    EXPECT_EQ(guest.ClientTransport()->state, MMultiPlayer::kStateInGamePeer);
    EXPECT_EQ(guest.AdjustFrameTime(0.05f), 0.05f);
    // The client's arrival reached the host.
    pair.Frames(5);
    EXPECT_EQ(host.HostTransport()->Peers().back()->state, MMultiPlayer::kStateInGamePeer);
}

TEST_F(LobbyTest, LoadedPlayersAreMarkedAndTheHostsMessageStartsTheClient) {
    pair.ClientSession().SendToServer(*std::make_unique<MSceneLoadedMsg>());
    pair.Frames(5);
    EXPECT_TRUE(Host().slots[1].loaded);
    EXPECT_EQ(Host().slots[1].count, -3);
    MSceneLoadedMsg loaded;
    pair.HostSession().SendToAll(loaded);
    pair.Frames(5);
    EXPECT_EQ(Guest().scenesStarted, 1);
    // The host closed the match: a later start message starts nothing.
    Guest().startOverride = 2;
    pair.HostSession().SendToAll(loaded);
    pair.Frames(5);
    EXPECT_EQ(Guest().scenesStarted, 1);
}

TEST_F(LobbyTest, ASceneTerminationEndsInState16OnceEveryClientHasAnswered) {
    Host().state = cSessionOwner::kStateInGame;
    Host().hasScene = true;
    Guest().state = cSessionOwner::kStateInGame;
    MMultiPlayer& host = pair.HostSession();
    host.ServerTerminateScene(true);
    EXPECT_TRUE(Host().matchEnded);
    EXPECT_TRUE(Host().slots[1].inScene);
    pair.Frames(10);
    EXPECT_EQ(Guest().scenesEnded, 1);
    EXPECT_TRUE(pair.ClientSession().hostLoading);
    EXPECT_FALSE(Host().slots[1].inScene);
    EXPECT_FALSE(host.terminateRequested);
    EXPECT_EQ(std::count(Host().requestedStates.begin(), Host().requestedStates.end(), 16), 1);
}

TEST_F(LobbyTest, TheSceneEndsOnlyAfterTheLastClientHasAnswered) {
    const int32_t second = pair.AddClient("Second");
    ASSERT_TRUE(pair.Join(second));
    Host().state = cSessionOwner::kStateInGame;
    Host().hasScene = true;
    MMultiPlayer& host = pair.HostSession();
    host.ServerTerminateScene(true);
    ASSERT_TRUE(Host().slots[0].inScene && Host().slots[1].inScene && Host().slots[2].inScene);
    const auto terminations = [&] {
        return std::count(Host().requestedStates.begin(), Host().requestedStates.end(), 16);
    };
    // The first client's answer: the second is still in the scene.
    Host().slots[1].inScene = false;
    host.Step(0.05f, false);
    EXPECT_EQ(terminations(), 0);
    EXPECT_TRUE(Host().slots[0].inScene);
    // The second answers: only the host is left, and it leaves too.
    Host().slots[2].inScene = false;
    host.Step(0.05f, false);
    EXPECT_EQ(terminations(), 1);
    EXPECT_FALSE(Host().slots[0].inScene);
    EXPECT_FALSE(host.terminateRequested);
    host.Step(0.05f, false);
    EXPECT_EQ(terminations(), 1);
}

TEST_F(LobbyTest, QuittingClientsAreKickedAndTheHostsQuitReachesTheClients) {
    pair.HostSession().ServerQuit(true);
    pair.Frames(5);
    EXPECT_EQ(Guest().startOverride, 2);
    EXPECT_EQ(Guest().hostClosed, 0);
    pair.HostSession().ServerQuit(false);
    pair.Frames(5);
    EXPECT_EQ(Guest().hostClosed, 1);
    EXPECT_TRUE(Guest().matchEnded);

    cDebugLogCapture log;
    pair.ClientSession().SetMode(MMultiPlayer::kModeNone);
    EXPECT_TRUE(cDebugLogCapture::HasPrefix("--- sent MQuitMsg"));
    pair.Frames(20);
    EXPECT_FALSE(Host().slots[1].used);
    EXPECT_EQ(Host().table[1], &Host().positions[1]);
    EXPECT_EQ(pair.HostSession().info.players, 1);
    EXPECT_EQ(Host().chatNotices.back(), "8 Client");
}

TEST_F(LobbyTest, TheHostActsOnlyForTheSendersOwnSlot) {
    MMultiPlayer& guest = pair.ClientSession();
    // Another player's seat, readiness, customisation and unlocked class.
    MSelectPlayerMsg move;
    move.slot = 0;
    move.position = 6;
    guest.SendToServer(move);
    MReadyPlayerMsg ready;
    ready.slot = 0;
    ready.ready = true;
    guest.SendToServer(ready);
    MPlayerInfoMsg info;
    info.slotIndex = 0;
    info.customisation = {9, 9, 9};
    guest.SendToServer(info);
    MPlayerUnlockUnitMsg unlock;
    unlock.slot = 0;
    unlock.unlockedClass = 12;
    guest.SendToServer(unlock);
    pair.Frames(10);
    EXPECT_EQ(Host().table[0], &Host().slots[0]);
    EXPECT_EQ(Host().table[6], &Host().positions[6]);
    EXPECT_FALSE(Host().slots[0].ready);
    EXPECT_EQ(Host().slots[0].customisation, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(Host().slots[0].unlockedClass, -1);

    // The same for its own slot is taken and passed on.
    move.slot = 1;
    guest.SendToServer(move);
    ready.slot = 1;
    guest.SendToServer(ready);
    info.slotIndex = 1;
    guest.SendToServer(info);
    unlock.slot = 1;
    guest.SendToServer(unlock);
    pair.Frames(10);
    EXPECT_EQ(Host().table[6], &Host().slots[1]);
    EXPECT_TRUE(Host().slots[1].ready);
    EXPECT_EQ(Host().slots[1].customisation, (std::array<int32_t, 3>{9, 9, 9}));
    EXPECT_EQ(Host().slots[1].unlockedClass, 12);
    EXPECT_EQ(Guest().localPosition, 6);
    EXPECT_TRUE(Guest().slots[1].ready);
}

TEST_F(LobbyTest, IndexesOutsideTheEightRecordsAreDropped) {
    MMultiPlayer& guest = pair.ClientSession();
    MMultiPlayer& host = pair.HostSession();
    // From the client: a position past the eight, a customisation and a class for slot 1000 and 40.
    MSelectPlayerMsg far;
    far.slot = 1;
    far.position = 20;
    guest.SendToServer(far);
    MPlayerInfoMsg info;
    info.slotIndex = 1000;
    guest.SendToServer(info);
    MPlayerUnlockUnitMsg unlock;
    unlock.slot = 40;
    guest.SendToServer(unlock);
    MReadyPlayerMsg ready;
    ready.slot = 40;
    guest.SendToServer(ready);
    // From the host: slots and positions a client cannot index.
    MAddPlayerMsg add;
    add.index = -1;
    host.SendToAll(add);
    add.index = 9;
    host.SendToAll(add);
    MRemovePlayerMsg remove;
    remove.slot = -32;
    host.SendToAll(remove);
    MSelectPlayerMsg release;
    release.slot = -1;
    release.position = 31;
    host.SendToAll(release);
    MMyPlayerMsg my;
    my.slot = 12;
    host.SendToAll(my);
    // Eight is the first slot past the records: the boundary an off-by-one would let through.
    my.slot = 8;
    host.SendToAll(my);
    MSceneNameMsg scene;
    scene.sceneIndex = -5;
    scene.sceneName = cString("x.scn");
    host.SendToAll(scene);
    MAIEnableMsg enable;
    enable.position = 50;
    enable.enabled = true;
    host.SendToAll(enable);
    pair.Frames(10);

    EXPECT_EQ(Host().table[1], &Host().slots[1]);
    for (int32_t i = 2; i < 8; ++i)
        EXPECT_FALSE(Guest().slots[i].used) << i;
    EXPECT_TRUE(Guest().slots[0].used);
    EXPECT_EQ(Guest().localSlot, 1);
    EXPECT_EQ(Guest().scenesOffered, 0);
    EXPECT_EQ(Guest().table[1], &Guest().slots[1]);
}

TEST_F(LobbyTest, ANoseArtChoiceReachesEveryMachineThroughTheHost) {
    // The host's own choice: its record at once, the client's copy of slot 0 after the message.
    pair.HostSession().SendPlayerInfo({4, 7, 0});
    EXPECT_EQ(Host().slots[0].customisation, (std::array<int32_t, 3>{4, 7, 0}));
    // The client's: sent to the host, which takes it into slot 1 and passes it back out.
    pair.ClientSession().SendPlayerInfo({2, 3, 0});
    EXPECT_EQ(Guest().slots[1].customisation, (std::array<int32_t, 3>{0, 0, 0}));
    pair.Frames(10);
    EXPECT_EQ(Guest().slots[0].customisation, (std::array<int32_t, 3>{4, 7, 0}));
    EXPECT_EQ(Host().slots[1].customisation, (std::array<int32_t, 3>{2, 3, 0}));
    EXPECT_EQ(Guest().slots[1].customisation, (std::array<int32_t, 3>{2, 3, 0}));
    EXPECT_EQ(Host().slots[0].customisation, (std::array<int32_t, 3>{4, 7, 0}));
}
