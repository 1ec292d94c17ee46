// The multiplayer session object: the order and results of the received-message dispatch, local
// posts, the client clock, the start gate, the sending roads, admission, leaving, kicks and
// silent links. The dispatch and clock tests use a session with bare transports of its own; the
// link tests run a host and a client over the in-process loopback network (support/SessionPair.h).
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/MissionMsgs.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"
#include "online/NetworkClientXLive.h"
#include "online/NetworkHostXLive.h"

#include "support/DebugLogCapture.h"
#include "support/RecordingTransport.h"
#include "support/SessionPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

// A session of a test game whose transports (when asked for) are the bare packet layers, with
// peers that the test adds; nothing goes on a wire, the test reads the peers' buffers.
class SessionDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        MSessionTransportFactories factories;
        factories.host = [](MMultiPlayer& s) { return std::make_unique<cRecordingHost>(&s); };
        factories.client = [](MMultiPlayer& s) { return std::make_unique<cRecordingClient>(&s); };
        MMultiPlayer::SetTransportFactories(std::move(factories));
        session.SetOwner(&game);
        session.SetClock([this] { return now; });
        game.state = cSessionOwner::kStateInGame;
    }
    void TearDown() override { MMultiPlayer::SetTransportFactories({}); }

    // Records the kinds the handlers of other subsystems see, in order.
    void Watch(int32_t kind, int32_t result = MMultiPlayer::kDone) {
        session.SetKindHandler(kind, [this, result](MMultiMsg& m, int32_t& r) {
            handled.push_back(m.type);
            r = result;
        });
    }
    template <class Msg> Msg* Queue(int32_t tick = 0) {
        auto message = std::make_unique<Msg>();
        message->tick = tick;
        Msg* raw = message.get();
        session.EnqueueMessage(std::move(message));
        return raw;
    }
    MNetworkPeer* AddPeer(MNetworkClient& transport) { return transport.AddPeer(MNetworkPeer::Create()); }

    cTestSessionGame game;
    MMultiPlayer session;
    double now = 100.0;
    std::vector<int32_t> handled;
};

} // namespace

TEST_F(SessionDispatch, ALocalPostDuringDispatchIsHandledRightAfterItsMessage) {
    session.SetMode(MMultiPlayer::kModeHost);
    // The ping's handler posts two messages; they come before the message queued behind the ping,
    // in the order posted.
    session.SetKindHandler(MT_PLAYER_PING, [this](MMultiMsg& m, int32_t&) {
        handled.push_back(m.type);
        session.PostLocal(MHitMarkerMsg(), 0);
        session.PostLocal(MHitWarningMsg(), 0);
    });
    Watch(MT_HITMARKER);
    Watch(MT_HITWARNING);
    Watch(MT_MUSICCONTROL_SETLEVEL);
    Queue<MPlayerPingMsg>();
    Queue<MMusicControlSetLevelMsg>();
    session.Update(0.05f);
    EXPECT_EQ(handled, (std::vector<int32_t>{MT_PLAYER_PING, MT_HITMARKER, MT_HITWARNING, MT_MUSICCONTROL_SETLEVEL}));
    EXPECT_EQ(session.QueuedCount(), 0u);

    // Outside a walk a post joins the end of the queue.
    Queue<MMusicControlSetLevelMsg>();
    session.PostLocal(MHitMarkerMsg(), 0);
    ASSERT_EQ(session.QueuedCount(), 2u);
    EXPECT_EQ(session.QueuedMessage(1)->type, MT_HITMARKER);
}

TEST_F(SessionDispatch, ALocalCopyIsStampedAndLongMessagesSurviveTheCopy) {
    game.step = 77;
    MNetworkPeer* sender = reinterpret_cast<MNetworkPeer*>(0x10);
    MRoleOwnerMsg owner;
    owner.playerIndex = 3;
    owner.roleMask = 0x1F;
    owner.sender = sender;
    session.PostLocal(owner, 4095 + 5);
    // A connection test longer than the small copy buffer.
    MConnTestMsg longTest;
    longTest.count = 3000;
    session.PostLocal(longTest, 0);

    ASSERT_EQ(session.QueuedCount(), 2u);
    const auto* copy = dynamic_cast<const MRoleOwnerMsg*>(session.QueuedMessage(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &owner);
    EXPECT_EQ(copy->playerIndex, 3u);
    EXPECT_EQ(copy->roleMask, 0x1Fu);
    // The net id keeps its 12 bits.
    EXPECT_EQ(copy->entityId, 4u);
    EXPECT_EQ(copy->tick, 77);
    EXPECT_EQ(copy->sender, sender);
    const auto* longCopy = dynamic_cast<const MConnTestMsg*>(session.QueuedMessage(1));
    ASSERT_NE(longCopy, nullptr);
    EXPECT_EQ(longCopy->count, 3000);
    session.ClearQueue();
}

TEST_F(SessionDispatch, LocalPostsFromManyThreadsAllJoinTheQueue) {
    // Units post from the world step's workers: every copy arrives, each whole.
    constexpr int32_t kThreads = 8;
    constexpr int32_t kPosts = 400;
    std::vector<std::thread> workers;
    for (int32_t t = 0; t < kThreads; ++t)
        workers.emplace_back([this, t] {
            for (int32_t i = 0; i < kPosts; ++i) {
                MRoleOwnerMsg owner;
                owner.playerIndex = static_cast<uint32_t>(t);
                session.PostLocal(owner, 100 + t);
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    ASSERT_EQ(session.QueuedCount(), static_cast<size_t>(kThreads * kPosts));
    std::vector<int32_t> perThread(kThreads, 0);
    for (size_t i = 0; i < session.QueuedCount(); ++i) {
        const auto* copy = dynamic_cast<const MRoleOwnerMsg*>(session.QueuedMessage(i));
        ASSERT_NE(copy, nullptr);
        ASSERT_LT(copy->playerIndex, static_cast<uint32_t>(kThreads));
        EXPECT_EQ(copy->entityId, 100u + copy->playerIndex);
        ++perThread[copy->playerIndex];
    }
    EXPECT_EQ(perThread, std::vector<int32_t>(kThreads, kPosts));
    session.ClearQueue();
}

TEST_F(SessionDispatch, EntityMessagesWaitWhileLoadingAndAreDroppedOnceInTheFrontEnd) {
    session.SetMode(MMultiPlayer::kModeHost);
    // Like the network entities: nothing is taken outside state 13.
    int32_t calls = 0;
    session.SetKindHandler(MT_NETENT, [&](MMultiMsg&, int32_t& result) {
        ++calls;
        result = game.state == cSessionOwner::kStateInGame ? MMultiPlayer::kDone : MMultiPlayer::kKeep;
    });
    cDebugLogCapture log;
    const std::string dropped = " multi msg (MT_ROLEOWNER) from tick (5) is dropped in gamestate (9) just because";

    for (int32_t state : {10, 11, 12}) {
        game.state = state;
        Queue<MRoleOwnerMsg>(5);
        session.Update(0.05f);
        EXPECT_EQ(session.QueuedCount(), 1u) << state;
        session.ClearQueue();
    }
    Queue<MRoleOwnerMsg>(5);
    game.state = 12;
    session.Update(0.05f);
    game.state = cSessionOwner::kStateInGame;
    session.Update(0.05f);
    EXPECT_EQ(session.QueuedCount(), 0u);

    // In the front end a tick-stamped message is dropped with one line; one without a tick stays.
    game.state = 9;
    Queue<MRoleOwnerMsg>(5);
    Queue<MRoleOwnerMsg>(0);
    calls = 0;
    session.Update(0.05f);
    session.Update(0.05f);
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(session.QueuedCount(), 1u);
    EXPECT_EQ(session.QueuedMessage(0)->tick, 0);
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), dropped), 1);
}

TEST_F(SessionDispatch, SingleSessionlessPlayGivesEveryMessageToTheEntities) {
    // Mode 0: the objectives' and the others' handlers are not asked, the entities' is.
    Watch(MT_NETENT);
    Watch(MT_PLAYER_PING);
    Queue<MPlayerPingMsg>();
    Queue<MRoleOwnerMsg>();
    session.Update(0.05f);
    EXPECT_EQ(handled, (std::vector<int32_t>{MT_PLAYER_PING, MT_ROLEOWNER}));
    EXPECT_EQ(session.QueuedCount(), 0u);

    // Without a game object whatever arrives is deleted unseen.
    handled.clear();
    game.hasGame = false;
    Queue<MRoleOwnerMsg>();
    session.Update(0.05f);
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(session.QueuedCount(), 0u);
}

TEST_F(SessionDispatch, RowsWithoutEffectAndUnknownKindsAreDeleted) {
    session.SetMode(MMultiPlayer::kModeHost);
    Watch(MT_NETENT);
    // No row: MT_PING; rows without effect: connection test, plane-sync acknowledgement.
    Queue<MPingMsg>(3);
    Queue<MConnTestMsg>(3);
    session.EnqueueMessage(std::make_unique<MMultiMsg>(MT_PLANE_SYNC_ACK));
    // A row of another subsystem that registered nothing.
    Queue<MMusicControlSetLevelMsg>(3);
    game.state = 9;
    cDebugLogCapture log;
    session.Update(0.05f);
    EXPECT_EQ(session.QueuedCount(), 0u);
    EXPECT_TRUE(handled.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SessionDispatch, AnObjectiveThatCannotBeAppliedYetWaitsAndTakenMessagesLeaveAlive) {
    session.SetMode(MMultiPlayer::kModeHost);
    Watch(MT_OBJECTIVE);
    // The objective names an objective that does not exist yet.
    class cWaitingObjective : public MObjectiveMsg {
    public:
        cWaitingObjective() : MObjectiveMsg(MT_OBJ_COMPLETED) {}
        bool CanProcess() const override { return ready; }
        bool ready = false;
    };
    auto waiting = std::make_unique<cWaitingObjective>();
    cWaitingObjective* raw = waiting.get();
    session.EnqueueMessage(std::move(waiting));
    session.Update(0.05f);
    EXPECT_EQ(session.QueuedCount(), 1u);
    EXPECT_TRUE(handled.empty());
    raw->ready = true;
    session.Update(0.05f);
    EXPECT_EQ(handled, std::vector<int32_t>{MT_OBJ_COMPLETED});
    EXPECT_EQ(session.QueuedCount(), 0u);

    // A handler that takes a message owns it from then on.
    std::unique_ptr<MMultiMsg> kept;
    session.SetKindHandler(MT_HITMARKER, [&](MMultiMsg& m, int32_t& result) {
        kept.reset(&m);
        result = MMultiPlayer::kTaken;
    });
    Queue<MHitMarkerMsg>();
    session.Update(0.05f);
    EXPECT_EQ(session.QueuedCount(), 0u);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->type, MT_HITMARKER);
}

TEST_F(SessionDispatch, ReceivedClockMessagesNeverReachTheQueueAndOthersCarryTheirPlayer) {
    PlayerRecord record;
    std::unique_ptr<MNetworkPeer> peer = MNetworkPeer::Create();
    peer->player = &record;
    struct Case {
        int32_t type;
        int32_t result;
    };
    for (const Case& c : {Case{MT_TIME, 2}, Case{MT_CORRTIME, 2}, Case{MT_CHAT, 0}, Case{MT_ROLEOWNER, 0}}) {
        std::unique_ptr<MMultiMsg> message = std::make_unique<MMultiMsg>(static_cast<uint8_t>(c.type));
        message->sender = peer.get();
        int32_t result = -1;
        session.OnMessageReceived(message, result);
        EXPECT_EQ(result, c.result) << c.type;
        EXPECT_EQ(message->player, &record);
    }
}

TEST_F(SessionDispatch, LinkFiguresOfTheHostPassThroughTheFilter) {
    session.SetMode(MMultiPlayer::kModeClient);
    auto* state = Queue<MConnStateMsg>();
    state->slots[2].delayFactor = 0.4f;
    state->slots[2].backlogFactor = 0.2f;
    session.Update(0.05f);
    EXPECT_FLOAT_EQ(session.linkMonitor.entries[2].delayFactor, 0.4f);
    EXPECT_FLOAT_EQ(session.linkMonitor.entries[2].backlogFactor, 0.2f);
    // The quality falls from 1 toward 1 - 0.4 - 0.2 at the falling rate: 0.92 * 1 + 0.08 * 0.4.
    EXPECT_FLOAT_EQ(session.linkMonitor.entries[2].quality, 0.952f);
    EXPECT_FLOAT_EQ(session.linkMonitor.entries[3].quality, 1.0f);
}

TEST_F(SessionDispatch, TheClientClockFollowsTheServerLinksOffset) {
    session.SetMode(MMultiPlayer::kModeClient);
    MNetworkPeer* server = AddPeer(*session.ClientTransport());
    game.step = 10;
    // The mean offset above the target (-0.05 ticks) and the scale it gives.
    struct Case {
        float above;
        float scale;
    };
    const Case cases[] = {
        {2.0f, 1.1f},  {5.0f, 1.1f},           {1.5f, 1.05f},        {1.0f, 1.0f},         {0.0f, 1.0f},
        {-1.5f, 1.0f}, {-2.25f, 1.0f / 1.05f}, {-3.0f, 1.0f / 1.1f}, {-9.0f, 1.0f / 1.1f},
    };
    for (const Case& c : cases) {
        for (int32_t i = 0; i < MLagSamples::kCount; ++i)
            server->lagSamples.Add(c.above - 0.05f);
        session.UpdateClientClock();
        EXPECT_NEAR(session.clientTimeScale, c.scale, 1e-4f) << c.above;
    }

    // Before the tenth world step and outside state 13 the clock runs at 1.
    for (int32_t i = 0; i < MLagSamples::kCount; ++i)
        server->lagSamples.Add(4.0f);
    game.step = 9;
    session.UpdateClientClock();
    EXPECT_EQ(session.clientTimeScale, 1.0f);
    game.step = 10;
    game.state = 12;
    session.UpdateClientClock();
    EXPECT_EQ(session.clientTimeScale, 1.0f);
}

TEST_F(SessionDispatch, TheHostsClockIsNeverScaled) {
    session.SetMode(MMultiPlayer::kModeHost);
    MNetworkPeer* own = AddPeer(*session.HostTransport());
    for (int32_t i = 0; i < MLagSamples::kCount; ++i)
        own->lagSamples.Add(4.0f);
    game.step = 20;
    session.clientTimeScale = 1.0f;
    session.UpdateClientClock();
    EXPECT_EQ(session.clientTimeScale, 1.0f);
}

TEST_F(SessionDispatch, TheHostsStartGateWaitsForEveryPlayerAndAFreshPleaseWait) {
    session.SetMode(MMultiPlayer::kModeHost);
    MNetworkPeer* own = AddPeer(*session.HostTransport());
    MNetworkPeer* client = AddPeer(*session.HostTransport());
    game.slots[0].used = true;
    game.slots[0].peer = own;
    game.slots[1].used = true;
    game.slots[1].peer = client;
    game.Seat(0, 0);
    game.Seat(1, 1);
    game.localSlot = 0;
    game.localPosition = 0;
    game.slots[0].count = -3;
    game.slots[1].count = -3;

    // Only the frame in which the counter stands at -2 moves the world.
    std::vector<float> times;
    for (int32_t i = 0; i < 4; ++i)
        times.push_back(session.AdjustFrameTime(0.05f));
    EXPECT_EQ(times, (std::vector<float>{0.05f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(game.slots[0].count, 0);
    EXPECT_EQ(game.matchStarts, 0);

    // The client has started; a please-wait shown a second ago still holds the start.
    game.slots[1].count = 1;
    game.pleaseWaitAge = 1.0f;
    EXPECT_EQ(session.AdjustFrameTime(0.05f), 0.0f);
    EXPECT_EQ(game.matchStarts, 0);
    EXPECT_EQ(session.HostTransport()->GetPendingBytes(*client, 3), 0);

    game.pleaseWaitAge = 3.0f;
    EXPECT_EQ(session.AdjustFrameTime(0.05f), 0.0f);
    EXPECT_EQ(game.matchStarts, 1);
    EXPECT_EQ(game.slots[0].count, 1);
    EXPECT_EQ(session.lastSentToAllType, MT_LETSPLAY);
    EXPECT_EQ(session.AdjustFrameTime(0.05f), 0.05f);
    EXPECT_EQ(game.matchStarts, 1);
}

TEST_F(SessionDispatch, TheClientAsksToStartAtMostFourTimesASecondOnceCountedDown) {
    session.SetMode(MMultiPlayer::kModeClient);
    MNetworkClient& transport = *session.ClientTransport();
    MNetworkPeer* server = AddPeer(transport);
    game.localPosition = 2;
    game.positions[2].count = -3;
    // Without a local position record the gate stays shut.
    game.table[2] = nullptr;
    EXPECT_EQ(session.AdjustFrameTime(0.05f), 0.0f);
    game.table[2] = &game.positions[2];

    EXPECT_EQ(session.AdjustFrameTime(0.05f), 0.05f);
    EXPECT_EQ(session.AdjustFrameTime(0.05f), 0.0f);
    EXPECT_EQ(transport.GetPendingBytes(*server, 1), 0);
    // Counted down, but a please-wait shown two seconds ago holds the request.
    game.pleaseWaitAge = 2.0f;
    EXPECT_EQ(session.AdjustFrameTime(0.05f), 0.0f);
    EXPECT_EQ(transport.GetPendingBytes(*server, 1), 0);
    game.pleaseWaitAge = -1.0f;
    session.AdjustFrameTime(0.05f);
    const int32_t once = transport.GetPendingBytes(*server, 1);
    EXPECT_GT(once, 0);
    // The frames of the next quarter second (a fast machine's 5 ms) ask nothing more; the first
    // frame after it asks again.
    for (int32_t frame = 1; frame < 50; ++frame) {
        now += 0.005;
        session.AdjustFrameTime(0.005f);
    }
    EXPECT_EQ(transport.GetPendingBytes(*server, 1), once);
    now += 0.006;
    session.AdjustFrameTime(0.006f);
    EXPECT_GT(transport.GetPendingBytes(*server, 1), once);
    // The server's answer started the match.
    game.positions[2].count = 1;
    EXPECT_EQ(session.AdjustFrameTime(0.05f), 0.05f);
    // Single play is not gated.
    session.SetMode(MMultiPlayer::kModeNone);
    game.positions[2].count = -3;
    EXPECT_EQ(session.AdjustFrameTime(0.05f), 0.05f);
}

TEST_F(SessionDispatch, SendingRoads) {
    session.SetMode(MMultiPlayer::kModeHost);
    MNetworkHostClient& host = *session.HostTransport();
    MNetworkPeer* own = AddPeer(host);
    std::vector<MNetworkPeer*> peers;
    for (int32_t i = 0; i < 4; ++i)
        peers.push_back(AddPeer(host));
    const auto pending = [&](MNetworkPeer* peer) { return host.GetPendingBytes(*peer, 3); };
    const auto clear = [&] {
        for (const auto& peer : host.Peers())
            for (int32_t channel = 0; channel < 3; ++channel)
                peer->Buffer(channel)->Reset();
    };

    // Never to the host's own peer.
    MChatMsg chat;
    session.SendToPeer(own, chat);
    EXPECT_EQ(pending(own), 0);
    session.SendToPeer(peers[0], chat);
    EXPECT_GT(pending(peers[0]), 0);
    clear();

    // Party 0: positions 0 (peer 0), 2 (peer 2, the excepted one); position 3 (party 0, peer 3)
    // lies beyond the scene's three positions; position 1 is party 1.
    for (int32_t slot = 0; slot < 4; ++slot) {
        game.slots[slot].used = true;
        game.slots[slot].peer = peers[slot];
        game.Seat(slot, slot);
        game.slots[slot].party = slot == 1 ? 1 : 0;
    }
    game.positionCount = 3;
    session.SendToParty(0, chat, peers[2]);
    EXPECT_GT(pending(peers[0]), 0);
    EXPECT_EQ(pending(peers[1]), 0);
    EXPECT_EQ(pending(peers[2]), 0);
    EXPECT_EQ(pending(peers[3]), 0);
    clear();

    // The relay list goes to every peer once, then is empty.
    session.QueueRelay(std::make_unique<MChatMsg>());
    session.FlushRelay();
    for (MNetworkPeer* peer : peers)
        EXPECT_GT(pending(peer), 0);
    clear();
    session.FlushRelay();
    EXPECT_EQ(pending(peers[0]), 0);

    // SendToAll skips the excepted peer.
    session.SendToAll(chat, peers[1]);
    EXPECT_GT(pending(peers[0]), 0);
    EXPECT_EQ(pending(peers[1]), 0);
}

TEST_F(SessionDispatch, AClientSendsToItsServerAndOnlyVoiceToOthers) {
    session.SetMode(MMultiPlayer::kModeClient);
    MNetworkJoinClient& client = *session.ClientTransport();
    MNetworkPeer* server = AddPeer(client);
    MNetworkPeer* other = AddPeer(client);
    MChatMsg chat;
    session.SendToPeer(other, chat);
    EXPECT_EQ(client.GetPendingBytes(*other, 3), 0);
    // Voice goes out at once.
    MVoiceDataMsg voice;
    session.SendToPeer(other, voice);
    EXPECT_EQ(static_cast<cRecordingClient&>(client).sentTo, std::vector<MNetworkPeer*>{other});
    session.SendToServer(chat);
    EXPECT_GT(client.GetPendingBytes(*server, 1), 0);
}

TEST_F(SessionDispatch, AdmissionCodes) {
    // Not accepting: no host transport, or one not in state 3.
    MJoinInfo joiner;
    joiner.rank = 5;
    EXPECT_EQ(session.CanAcceptPlayer(joiner), MMultiPlayer::kRefusedNotAccepting);
    session.SetMode(MMultiPlayer::kModeHost);
    session.HostTransport()->state = 2;
    EXPECT_EQ(session.CanAcceptPlayer(joiner), MMultiPlayer::kRefusedNotAccepting);
    session.HostTransport()->state = 3;

    struct Case {
        const char* what;
        int32_t players, pending, privateSlots, privatePlayers;
        uint8_t rank;
        bool invited;
        int32_t answer;
    };
    const Case cases[] = {
        {"ninth player", 7, 1, 0, 0, 5, false, 2},
        {"ninth player, invited", 8, 0, 2, 1, 5, true, 2},
        {"eighth player", 7, 0, 0, 0, 5, false, 0},
        {"only private slots left", 6, 0, 2, 0, 5, false, 3},
        {"a private slot for the invited", 6, 0, 2, 0, 5, true, 0},
        {"a private player frees a public slot", 6, 0, 2, 1, 5, false, 0},
        {"rank 21", 1, 0, 0, 0, 21, false, 5},
        {"rank 0", 1, 0, 0, 0, 0, false, 5},
        {"rank 20", 1, 0, 0, 0, 20, false, 0},
        {"rank 1", 1, 0, 0, 0, 1, false, 0},
    };
    for (const Case& c : cases) {
        session.info.players = static_cast<uint8_t>(c.players);
        session.info.pendingJoins = static_cast<uint8_t>(c.pending);
        session.info.privateSlots = static_cast<uint8_t>(c.privateSlots);
        session.info.privatePlayers = static_cast<uint8_t>(c.privatePlayers);
        joiner.rank = c.rank;
        joiner.isInvited = c.invited ? 1 : 0;
        EXPECT_EQ(session.CanAcceptPlayer(joiner), c.answer) << c.what;
        // Only an admission waits for its player.
        EXPECT_EQ(session.info.pendingJoins, c.pending + (c.answer == 0 ? 1 : 0)) << c.what;
    }
    session.CancelPendingJoin();
    EXPECT_EQ(session.info.pendingJoins, 0);
    session.CancelPendingJoin();
    EXPECT_EQ(session.info.pendingJoins, 0);

    // A record that is not 152 bytes is not read.
    const uint8_t shortRecord[10] = {};
    EXPECT_EQ(session.CanAcceptPlayer(shortRecord, 10), MMultiPlayer::kRefusedNotAccepting);
    EXPECT_EQ(session.info.pendingJoins, 0);
}

TEST_F(SessionDispatch, ModeChangesAndTheDeferredLeave) {
    session.SetMode(MMultiPlayer::kModeHost);
    ASSERT_NE(session.HostTransport(), nullptr);
    EXPECT_EQ(session.HostTransport()->state, 3);
    EXPECT_EQ(session.networkRole, 1);
    // The same mode again changes nothing.
    session.shutdownTimer = 5.0f;
    MNetworkHostClient* transport = session.HostTransport();
    session.SetMode(MMultiPlayer::kModeHost);
    EXPECT_EQ(session.shutdownTimer, 5.0f);
    EXPECT_EQ(session.HostTransport(), transport);
    EXPECT_EQ(game.modeChanges, std::vector<int32_t>{1});
    session.shutdownTimer = -1.0f;

    // Leaving while the scene's view is open waits until it is gone.
    game.sceneViewOpen = true;
    session.SetMode(MMultiPlayer::kModeNone);
    EXPECT_EQ(session.Mode(), MMultiPlayer::kModeHost);
    EXPECT_TRUE(session.deferredLeave);
    session.Update(0.05f);
    EXPECT_EQ(session.Mode(), MMultiPlayer::kModeHost);
    game.sceneViewOpen = false;
    session.Update(0.05f);
    EXPECT_EQ(session.Mode(), MMultiPlayer::kModeNone);
    EXPECT_FALSE(session.deferredLeave);
    EXPECT_EQ(game.sessionsLeft, 1);

    // The transport lives on for two seconds.
    EXPECT_NE(session.HostTransport(), nullptr);
    session.Update(1.5f);
    EXPECT_NE(session.HostTransport(), nullptr);
    session.Update(0.6f);
    EXPECT_EQ(session.HostTransport(), nullptr);
    EXPECT_EQ(session.shutdownTimer, -1.0f);
}

// ---------------------------------------------------------------------------------------------
// Over the loopback network

namespace {

// The messages of the kind that reached the session's queue when its transport is pumped without
// a dispatch.
int32_t PumpCount(MMultiPlayer& session, int32_t type) {
    session.Transport()->PumpReceived();
    int32_t count = 0;
    for (size_t i = 0; i < session.QueuedCount(); ++i)
        if (session.QueuedMessage(i)->type == type) ++count;
    return count;
}

} // namespace

TEST(SessionLink, AClientIsAdmittedAndRefusedByRank) {
    cSessionPair pair;
    const int32_t first = pair.AddClient("First", 3);
    ASSERT_TRUE(pair.Join(first));
    EXPECT_EQ(pair.ClientSession(first).ClientTransport()->state, MNetworkClient::kStateConnected);
    // The client took the advertised session's name.
    EXPECT_STREQ(pair.ClientSession(first).info.name, "Host");

    const int32_t high = pair.AddClient("High", 21);
    EXPECT_FALSE(pair.Join(high));
    auto* refused = dynamic_cast<MNetworkClientXLive*>(pair.ClientSession(high).ClientTransport());
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->state, MNetworkClient::kStateRefused);
    EXPECT_EQ(refused->refusalKind, 10);
}

// A machine that the session admitted but the transport then turns away (the host refuses every
// newcomer for now) gives its place back: otherwise every such try would count as a player still
// to arrive, and after eight of them the session would refuse everybody as full.
TEST(SessionLink, AMachineTurnedAwayAfterItsAdmissionGivesItsPlaceBack) {
    cSessionPair pair;
    pair.Frames(2);
    pair.manager->refusal = 1;
    for (const char* name : {"A", "B"}) {
        EXPECT_FALSE(pair.Join(pair.AddClient(name)));
        EXPECT_EQ(pair.HostSession().info.pendingJoins, 0) << name;
    }
    pair.manager->refusal = 0;
    ASSERT_TRUE(pair.Join(pair.AddClient("C")));
    EXPECT_EQ(pair.HostSession().info.pendingJoins, 0);
    EXPECT_EQ(pair.HostSession().info.players, 2);
}

TEST(SessionLink, ANinthPlayerIsRefusedAsFull) {
    cSessionPair pair;
    // Once the host's own player is in, the session counts eight.
    pair.Frames(2);
    pair.HostSession().info.players = 8;
    const int32_t late = pair.AddClient("Late");
    EXPECT_FALSE(pair.Join(late));
    auto* refused = dynamic_cast<MNetworkClientXLive*>(pair.ClientSession(late).ClientTransport());
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->refusalKind, 3);
}

TEST(SessionLink, LeavingAsAConnectedClientSendsOneQuit) {
    {
        cSessionPair pair;
        ASSERT_TRUE(pair.Join(pair.AddClient()));
        cDebugLogCapture log;
        pair.ClientSession().SetMode(MMultiPlayer::kModeNone);
        EXPECT_TRUE(log.Has("--- sent MQuitMsg"));
        // Only the wire moves: the host's queue shows what arrived.
        pair.Wire(5);
        EXPECT_EQ(PumpCount(pair.HostSession(), MT_QUIT), 1);
    }
    // A client that never connected leaves silently.
    cSessionPair lone(false);
    const int32_t c = lone.AddClient();
    cDebugLogCapture quiet;
    lone.ClientSession(c).SetMode(MMultiPlayer::kModeNone);
    EXPECT_FALSE(quiet.Has("--- sent MQuitMsg"));
}

TEST(SessionLink, AKickedPlayerIsToldWhy) {
    cSessionPair pair;
    ASSERT_TRUE(pair.Join(pair.AddClient()));
    MNetworkHostClient& host = *pair.HostSession().HostTransport();
    ASSERT_EQ(host.Peers().size(), 2u);
    PlayerRecord record;
    record.peer = host.Peers()[1].get();
    pair.HostSession().KickPlayer(&record);
    pair.Wire(5);
    MMultiPlayer& client = pair.ClientSession();
    ASSERT_EQ(PumpCount(client, MT_KICKED), 1);
    for (size_t i = 0; i < client.QueuedCount(); ++i)
        if (auto* kicked = dynamic_cast<const MKickedMsg*>(client.QueuedMessage(i))) {
            EXPECT_TRUE(kicked->reason);
        }
    // The game reads the kick from the client link's state.
    EXPECT_EQ(client.clientLinkState, MNetworkClient::kStateConnected);
    client.ProcessMessages();
    EXPECT_EQ(client.clientLinkState, 3);
    // The host's own record has no peer to kick.
    PlayerRecord own;
    pair.HostSession().KickPlayer(&own);
    pair.HostSession().KickPlayer(nullptr);
}

TEST(SessionLink, AClientDropsAServerSilentForEightSeconds) {
    cSessionPair pair;
    ASSERT_TRUE(pair.Join(pair.AddClient()));
    // The host stops answering: the client warns after 1.2 s and drops the server after 8 s.
    pair.host->frozen = true;
    MMultiPlayer& client = pair.ClientSession();
    pair.Frames(10, 0.1f);
    EXPECT_EQ(pair.Client().game.highLatencyWarnings, 0) << "a second of silence is no warning yet";
    pair.Frames(50, 0.1f);
    EXPECT_STREQ(client.lastWarning, MNetworkClient::kLatencyWarningText);
    EXPECT_GT(pair.Client().game.highLatencyWarnings, 0) << "the player is shown the warning";
    EXPECT_EQ(client.ClientTransport()->state, MNetworkClient::kStateConnected);
    pair.Frames(25, 0.1f);
    EXPECT_EQ(client.ClientTransport()->state, MNetworkClient::kStateDisconnected);
    EXPECT_EQ(client.clientLinkState, 4);
}

TEST(SessionLink, TheHostKicksAClientSilentForEightSeconds) {
    cSessionPair pair;
    ASSERT_TRUE(pair.Join(pair.AddClient()));
    auto* host = dynamic_cast<MNetworkHostXLive*>(pair.HostSession().HostTransport());
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->clients.size(), 1u);
    pair.Client().frozen = true;
    pair.Frames(75, 0.1f);
    EXPECT_EQ(host->clients.size(), 1u);
    pair.Frames(10, 0.1f);
    EXPECT_EQ(host->clients.size(), 0u);
}
