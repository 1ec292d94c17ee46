// The session's voice and match messages: who hears a talker after a mute, the privileges, voice
// from nobody, party-only voice in game, the chat routes of modes 0 to 15, surrender votes, the
// session manager's closing steps, the movie camera, and clients that speak for another player or
// name slots out of range. A host (or client) session with bare transports that keep the peer of
// every packet they would put on the wire.
#include "net/MultiPlayer.h"
#include "net/NetworkPeer.h"
#include "net/PlayerRecord.h"
#include "net/VoiceServices.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/MissionMsgs.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"
#include "support/DebugLogCapture.h"
#include "support/RecordingTransport.h"
#include "support/SessionPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <type_traits>
#include <vector>

namespace {

// The online layer of a test: privileges, friends and the platform's mutes as the test sets them;
// the calls are recorded.
class cTestVoiceServices : public cVoiceServices {
public:
    uint32_t CheckPrivilege(uint32_t privilege, bool* granted) override {
        if (privilegeAnswer != kSuccess) return privilegeAnswer;
        *granted = !refused.contains(privilege);
        return kSuccess;
    }
    uint32_t AreFriends(uint64_t id, bool* isFriend) override {
        if (friendsAnswer != kSuccess) return friendsAnswer;
        *isFriend = friends.contains(id);
        return kSuccess;
    }
    bool IsSignedIn() override { return true; }
    bool IsMutedOnPlatform(uint64_t id) override { return platformMuted.contains(id); }
    void AddPlayer(uint64_t id, const cString&, bool invited) override { added.push_back(id + (invited ? 1000 : 0)); }
    void RemovePlayer(uint64_t id, const cString&) override { removed.push_back(id); }
    void RegisterRemoteTalker(uint64_t id) override { registered.insert(id); }
    void UnregisterRemoteTalker(uint64_t id) override { registered.erase(id); }
    void PlayVoice(const cIdList& voice) override { played.push_back(voice.id); }

    uint32_t privilegeAnswer = kSuccess;
    uint32_t friendsAnswer = kSuccess;
    std::set<uint32_t> refused;
    std::set<uint64_t> friends;
    std::set<uint64_t> platformMuted;
    std::vector<uint64_t> added;
    std::vector<uint64_t> removed;
    std::set<uint64_t> registered;
    std::vector<uint64_t> played;
};

// Player ids: slot n has id 100 + n.
constexpr uint64_t Id(int32_t slot) {
    return 100 + static_cast<uint64_t>(slot);
}

class SessionVoice : public ::testing::Test {
protected:
    void SetUp() override {
        MSessionTransportFactories factories;
        factories.host = [](MMultiPlayer& s) { return std::make_unique<cRecordingHost>(&s); };
        factories.client = [](MMultiPlayer& s) { return std::make_unique<cRecordingClient>(&s); };
        MMultiPlayer::SetTransportFactories(std::move(factories));
        cVoiceServices::SetCurrent(&services);
        session.SetOwner(&game);
        game.state = cSessionOwner::kStateLobby;
    }
    void TearDown() override {
        cVoiceServices::SetCurrent(nullptr);
        MMultiPlayer::SetTransportFactories({});
    }
    // A host with its own peer and four players: slot 0 the host (local, position 0), slots 1-3
    // remote players on positions 1-3 (parties 1, 0, 1), each known as a talker.
    void HostWithPlayers() {
        session.SetMode(MMultiPlayer::kModeHost);
        MNetworkHostClient& host = *session.HostTransport();
        for (int32_t slot = 0; slot < 4; ++slot) {
            PlayerRecord& record = game.slots[slot];
            record.used = true;
            record.playerIdLow = static_cast<uint32_t>(Id(slot));
            record.peer = host.AddPeer(MNetworkPeer::Create());
            record.peer->playerSlot = slot;
            record.peer->player = &record;
            peers[slot] = record.peer;
            game.Seat(slot, slot);
            session.talkers.Add(Id(slot));
        }
        game.localSlot = 0;
        game.localPosition = 0;
    }
    cRecordingHost& Host() { return static_cast<cRecordingHost&>(*session.HostTransport()); }
    // The slots whose machines got a packet since the last call (the host's own is never sent to).
    std::vector<int32_t> Receivers() {
        Host().Flush();
        std::vector<int32_t> who;
        for (int32_t slot = 1; slot < 4; ++slot)
            if (std::find(Host().sentTo.begin(), Host().sentTo.end(), peers[slot]) != Host().sentTo.end())
                who.push_back(slot);
        Host().sentTo.clear();
        return who;
    }
    static void Voice(MVoiceDataMsg& voice, int32_t slot) {
        voice.voice.id = Id(slot);
        voice.voice.records.push_back({1, 2, 3});
    }
    template <class Msg> void Receive(Msg& message, int32_t fromSlot) {
        message.sender = fromSlot >= 0 ? peers[fromSlot] : nullptr;
        int32_t result = MMultiPlayer::kDone;
        if constexpr (std::is_same_v<Msg, MMuteRemoteVoiceMsg>) session.HandleMuteRemoteVoice(message, result);
        if constexpr (std::is_same_v<Msg, MChatMsg>) session.HandleChat(message, result);
        if constexpr (std::is_same_v<Msg, MPlayerSurrenderMsg>) session.HandlePlayerSurrender(message, result);
        if constexpr (std::is_same_v<Msg, MSessionManagerMsg>) session.HandleSessionManager(message, result);
        if constexpr (std::is_same_v<Msg, MVoiceChangeMsg>) session.HandleVoiceChange(message, result);
        if constexpr (std::is_same_v<Msg, MAddRemoteVoiceMsg>) session.HandleAddRemoteVoice(message, result);
        if constexpr (std::is_same_v<Msg, MRemoveRemoteVoiceMsg>) session.HandleRemoveRemoteVoice(message, result);
    }
    static void Mute(MMuteRemoteVoiceMsg& mute, int32_t muter, int32_t muted, bool on) {
        mute.mutingId = Id(muter);
        mute.mutedId = Id(muted);
        mute.muted = on;
    }

    cTestVoiceServices services;
    cTestSessionGame game;
    MMultiPlayer session;
    std::array<MNetworkPeer*, 4> peers{};
};

} // namespace

TEST_F(SessionVoice, AfterAMuteVoiceNoLongerFlowsEitherWay) {
    HostWithPlayers();
    MVoiceDataMsg fromOne;
    Voice(fromOne, 1);
    MVoiceDataMsg fromTwo;
    Voice(fromTwo, 2);
    session.SendVoiceData(fromOne);
    // In the lobby everybody but the talker hears him, on the channel that is sent at once.
    EXPECT_EQ(Receivers(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(fromOne.channel, 2);
    // Player 1 mutes player 2 (his machine asks the host), and the host passes it on to all.
    MMuteRemoteVoiceMsg mute;
    Mute(mute, 1, 2, true);
    Receive(mute, 1);
    EXPECT_EQ(Receivers(), (std::vector<int32_t>{1, 2, 3}));
    session.SendVoiceData(fromOne);
    EXPECT_EQ(Receivers(), std::vector<int32_t>{3});
    session.SendVoiceData(fromTwo);
    EXPECT_EQ(Receivers(), std::vector<int32_t>{3});
    // Unmuted: both directions again.
    mute.muted = false;
    Receive(mute, 1);
    Receivers();
    session.SendVoiceData(fromTwo);
    EXPECT_EQ(Receivers(), (std::vector<int32_t>{1, 3}));
}

TEST_F(SessionVoice, InGameVoiceReachesOnlyTheTalkersParty) {
    HostWithPlayers();
    game.state = cSessionOwner::kStateInGame;
    MVoiceDataMsg fromOne;
    Voice(fromOne, 1); // party 1, like slot 3
    session.SendVoiceData(fromOne);
    EXPECT_EQ(Receivers(), std::vector<int32_t>{3});
    MVoiceDataMsg fromTwo;
    Voice(fromTwo, 2); // party 0: only the host, whose own machine is not sent to
    session.SendVoiceData(fromTwo);
    EXPECT_TRUE(Receivers().empty());
    // A mute either way holds in the party too.
    session.talkers.SetMute(Id(3), Id(1));
    session.SendVoiceData(fromOne);
    EXPECT_TRUE(Receivers().empty());
    session.talkers.ClearMute(Id(3), Id(1));
    session.talkers.SetMute(Id(1), Id(3));
    session.SendVoiceData(fromOne);
    EXPECT_TRUE(Receivers().empty());
    // Outside a session nothing is sent.
    MMultiPlayer alone;
    alone.SetOwner(&game);
    alone.SendVoiceData(fromOne);
    EXPECT_TRUE(Receivers().empty());
}

TEST_F(SessionVoice, VoiceFromNobodyIsDroppedAndKnownVoiceIsPlayed) {
    HostWithPlayers();
    cDebugLogCapture log;
    MVoiceDataMsg stranger;
    Voice(stranger, 7);
    int32_t result = MMultiPlayer::kDone;
    session.HandleVoiceData(stranger, result);
    EXPECT_TRUE(log.Has("WOICE ERROR"));
    EXPECT_TRUE(services.played.empty());
    MVoiceDataMsg known;
    Voice(known, 2);
    session.HandleVoiceData(known, result);
    EXPECT_EQ(services.played, std::vector<uint64_t>{Id(2)});
    // Voice from a client's machine is played and passed on to the talker's other listeners.
    Receivers();
    MVoiceDataMsg relayed;
    Voice(relayed, 2);
    relayed.sender = peers[2];
    session.HandleVoiceData(relayed, result);
    EXPECT_EQ(services.played, (std::vector<uint64_t>{Id(2), Id(2)}));
    EXPECT_EQ(Receivers(), (std::vector<int32_t>{1, 3}));
}

TEST_F(SessionVoice, PrivilegesForceAMute) {
    struct sCase {
        const char* what;
        std::set<uint32_t> refused;
        bool isFriend;
        uint32_t privilegeAnswer;
        uint32_t friendsAnswer;
        bool asked;
        bool muted;
        const char* line;
    };
    const sCase cases[] = {
        {"may talk", {}, false, 0, 0, false, false, nullptr},
        {"may talk, asks to mute", {}, false, 0, 0, true, true, nullptr},
        {"nobody", {252, 251}, true, 0, 0, false, true, nullptr},
        {"friends only, a friend", {252}, true, 0, 0, false, false, nullptr},
        {"friends only, a stranger", {252}, false, 0, 0, false, true, nullptr},
        {"privilege query fails", {252}, false, 5, 0, false, false,
         "MMultiPlayer::SetMuted(), XUserCheckPrivilege return: 5"},
        {"friends query fails", {252}, false, 0, 7, false, false,
         "MMultiPlayer::SetMuted(), XUserAreUsersFriends return: 7"},
    };
    game.slots[0].used = true;
    game.slots[0].playerIdLow = static_cast<uint32_t>(Id(0));
    game.localSlot = 0;
    game.localPosition = 0;
    game.Seat(0, 0);
    for (const sCase& c : cases) {
        MMultiPlayer host;
        host.SetOwner(&game);
        host.SetMode(MMultiPlayer::kModeHost);
        host.talkers.Add(Id(0));
        host.talkers.Add(Id(5));
        services.refused = c.refused;
        services.friends = c.isFriend ? std::set<uint64_t>{Id(5)} : std::set<uint64_t>{};
        services.privilegeAnswer = c.privilegeAnswer;
        services.friendsAnswer = c.friendsAnswer;
        cDebugLogCapture log;
        host.SetMuted(Id(5), c.asked);
        EXPECT_EQ(host.talkers.GetMute(Id(0), Id(5)), c.muted) << c.what;
        if (c.line) {
            EXPECT_TRUE(log.Has(c.line)) << c.what;
        }
        EXPECT_TRUE(log.Has(std::string("__SetLocal_VOICE__  MUTE(64, 69) ") + (c.muted ? "1" : "0"))) << c.what;
    }
}

TEST_F(SessionVoice, AClientAsksTheServerToMuteAndTheRelationChangesWithTheServersCopy) {
    session.SetMode(MMultiPlayer::kModeClient);
    session.ClientTransport()->AddPeer(MNetworkPeer::Create());
    game.slots[1].used = true;
    game.slots[1].playerIdLow = static_cast<uint32_t>(Id(1));
    game.localSlot = 1;
    game.localPosition = 1;
    game.Seat(1, 1);
    session.talkers.Add(Id(1));
    session.talkers.Add(Id(2));
    session.SetMuted(Id(2), true);
    EXPECT_EQ(session.sentToServer.Count(), 1);
    EXPECT_EQ(session.lastSentToServerType, MT_MUTEREMOTEVOICE);
    EXPECT_FALSE(session.talkers.IsMuted(Id(1), Id(2)));
    // A decision about its own player stays on the machine: nothing goes to the server.
    session.SetMuted(Id(1), true);
    EXPECT_EQ(session.sentToServer.Count(), 1);
    // The server's copy comes back from the server's own machine.
    MMuteRemoteVoiceMsg copy;
    Mute(copy, 1, 2, true);
    copy.sender = session.ServerPeer();
    int32_t result = MMultiPlayer::kDone;
    session.HandleMuteRemoteVoice(copy, result);
    EXPECT_TRUE(session.talkers.GetMute(Id(1), Id(2)));
    // A client does not pass it on.
    EXPECT_EQ(session.sentToServer.Count(), 1);
}

TEST_F(SessionVoice, PeersJoiningAndLeavingAreTalkersOfTheOnlineSession) {
    session.SetMode(MMultiPlayer::kModeHost);
    MNetworkHostClient& host = *session.HostTransport();
    game.slots[0].used = true;
    game.slots[0].playerIdLow = static_cast<uint32_t>(Id(0));
    game.Seat(0, 0);
    game.localPosition = 0;
    MNetworkPeer* ownPeer = host.AddPeer(MNetworkPeer::Create());
    MNetworkPeer* joiner = host.AddPeer(MNetworkPeer::Create());
    MJoinInfo info;
    info.onlineId = Id(4);
    info.isInvited = 1;
    joiner->SetJoinInfo(reinterpret_cast<const uint8_t*>(&info), MJoinInfo::kBytes);
    services.platformMuted = {Id(4)};
    session.AddVoicePeer(ownPeer);
    session.AddVoicePeer(joiner);
    EXPECT_EQ(services.added, (std::vector<uint64_t>{Id(0), Id(4) + 1000}));
    EXPECT_EQ(services.registered, std::set<uint64_t>{Id(4)});
    EXPECT_TRUE(session.talkers.GetMute(Id(0), Id(4)));
    // A queued message of the leaving machine goes with it, and no record keeps its peer.
    auto queued = std::make_unique<MChatMsg>();
    queued->sender = joiner;
    session.EnqueueMessage(std::move(queued));
    game.slots[4].peer = joiner;
    cDebugLogCapture log;
    session.ForgetPeer(joiner);
    EXPECT_EQ(services.removed, std::vector<uint64_t>{Id(4)});
    EXPECT_TRUE(services.registered.empty());
    EXPECT_EQ(session.talkers.Find(Id(4)), -1);
    EXPECT_FALSE(host.HasPeer(joiner));
    EXPECT_EQ(session.QueuedCount(), 0u);
    EXPECT_EQ(game.slots[4].peer, nullptr);
    EXPECT_TRUE(log.Has("Remove Valid Peer!"));
    session.ForgetPeer(nullptr);
    EXPECT_TRUE(log.Has("Remove Empty Peer!"));
}

TEST_F(SessionVoice, RemoteVoiceSwitchesArePassedOnAndStored) {
    HostWithPlayers();
    cDebugLogCapture log;
    MAddRemoteVoiceMsg add;
    add.talkerId = Id(2);
    Receive(add, 2);
    EXPECT_TRUE(log.Has("__P2P_VOICE__   ServerReceiveAddRemoteVoice"));
    EXPECT_EQ(game.slots[2].voiceState, 1);
    EXPECT_EQ(services.registered, std::set<uint64_t>{Id(2)});
    // To everybody but the talker's own machine.
    EXPECT_EQ(Receivers(), (std::vector<int32_t>{1, 3}));
    // Player 3 switches player 1's voice: not obeyed.
    MVoiceChangeMsg change;
    change.talkerId = Id(1);
    change.voiceState = true;
    Receive(change, 3);
    EXPECT_EQ(game.slots[1].voiceState, 0);
    EXPECT_TRUE(Receivers().empty());
    change.talkerId = Id(3);
    Receive(change, 3);
    EXPECT_EQ(game.slots[3].voiceState, 1);
    EXPECT_EQ(Receivers(), (std::vector<int32_t>{1, 2}));
    // And off again: the switches store what they carry.
    change.voiceState = false;
    Receive(change, 3);
    EXPECT_EQ(game.slots[3].voiceState, 0);
    Receivers();
    MRemoveRemoteVoiceMsg remove;
    remove.talkerId = Id(2);
    Receive(remove, 2);
    EXPECT_TRUE(log.Has("__P2P_VOICE__   ServerReceiveRemoveRemoteVoice"));
    EXPECT_EQ(game.slots[2].voiceState, 0);
    EXPECT_TRUE(services.registered.empty());
    EXPECT_EQ(Receivers(), (std::vector<int32_t>{1, 3}));
    // The host's own switch of a player's voice tells everybody but that player's machine.
    session.SetRemoteVoice(Id(3), true);
    EXPECT_EQ(game.slots[3].voiceState, 1);
    EXPECT_EQ(Receivers(), (std::vector<int32_t>{1, 2}));
    session.SetRemoteVoice(Id(3), false);
    EXPECT_EQ(game.slots[3].voiceState, 0);
}

TEST_F(SessionVoice, AClientMutesOnlyForItsOwnPlayer) {
    HostWithPlayers();
    // Player 3 claims to be player 1 muting player 2: not obeyed, not passed on.
    MMuteRemoteVoiceMsg mute;
    Mute(mute, 1, 2, true);
    Receive(mute, 3);
    EXPECT_FALSE(session.talkers.IsMuted(Id(1), Id(2)));
    EXPECT_TRUE(Receivers().empty());
}

TEST_F(SessionVoice, ChatRoutesByMode) {
    // The host (slot 0, party 0) routes its own chat; the receivers among slots 1-3 (parties 1, 0,
    // 1) and whether the host shows the line itself.
    struct sCase {
        int32_t mode;
        std::vector<int32_t> receivers;
        bool shown;
    };
    const sCase cases[] = {
        {0, {}, true},       {1, {1}, false},        {2, {2}, false},   {3, {3}, false},
        {4, {}, false},      {7, {}, false},         {8, {1, 2, 3}, true}, {9, {2}, true},
        {10, {1, 3}, false}, {11, {}, false},        {12, {}, false},   {13, {}, false},
        {14, {}, false},     {15, {}, false},
    };
    HostWithPlayers();
    for (const sCase& c : cases) {
        game.shownTypes.clear();
        session.SendChat("Host", c.mode, 0, "hello", "", Id(0));
        EXPECT_EQ(Receivers(), c.receivers) << c.mode;
        EXPECT_EQ(!game.shownTypes.empty(), c.shown) << c.mode;
    }
    // A mode-9 line of a host seated in party 1 goes to party 0 and is not shown to himself.
    game.slots[0].party = 1;
    game.shownTypes.clear();
    session.SendChat("Host", 9, 0, "hello", "", Id(0));
    EXPECT_EQ(Receivers(), std::vector<int32_t>{2});
    EXPECT_TRUE(game.shownTypes.empty());
    // Everybody's line skips a player who muted the sender.
    session.talkers.SetMute(Id(2), Id(0));
    session.SendChat("Host", 8, 0, "hello", "", Id(0));
    EXPECT_EQ(Receivers(), (std::vector<int32_t>{1, 3}));
}

TEST_F(SessionVoice, AClientsChatGoesToTheServerAndIsShownAtOnce) {
    session.SetMode(MMultiPlayer::kModeClient);
    session.ClientTransport()->AddPeer(MNetworkPeer::Create());
    session.SendChat("Me", 9, 0, "hi", "", 5);
    EXPECT_EQ(session.lastSentToServerType, MT_CHAT);
    EXPECT_EQ(game.shownTypes, std::vector<int32_t>{MT_CHAT});
    // What the server sends is only shown.
    MChatMsg relayed;
    relayed.chatMode = 8;
    relayed.sender = session.ServerPeer();
    int32_t result = MMultiPlayer::kDone;
    session.HandleChat(relayed, result);
    EXPECT_EQ(game.shownTypes.size(), 2u);
    EXPECT_EQ(session.sentToServer.Count(), 1);
}

TEST_F(SessionVoice, TheHostSpeaksForAClientOnlyAsThatClient) {
    HostWithPlayers();
    std::strncpy(game.slots[1].name, "One", sizeof game.slots[1].name);
    // Player 3 muted player 1. Player 1 sends to everybody as "Two" with player 2's id: it goes out
    // as player 1's, so player 3's mute holds and player 1 does not get his own line back.
    session.talkers.SetMute(Id(3), Id(1));
    MChatMsg chat;
    chat.senderName = cString("Two");
    chat.senderId = Id(2);
    chat.chatMode = 8;
    Receive(chat, 1);
    EXPECT_STREQ(chat.senderName.CStr(), "One");
    EXPECT_EQ(chat.senderId, Id(1));
    EXPECT_EQ(Receivers(), std::vector<int32_t>{2});
    EXPECT_EQ(game.shownTypes, std::vector<int32_t>{MT_CHAT});
    // A machine without a player says nothing.
    peers[2]->player = nullptr;
    Receive(chat, 2);
    EXPECT_TRUE(Receivers().empty());
    EXPECT_EQ(game.shownTypes.size(), 1u);
}

TEST_F(SessionVoice, SurrenderVotesCountForTheSendersOwnSlot) {
    HostWithPlayers();
    MPlayerSurrenderMsg vote;
    vote.slot = 2;
    vote.vote = true;
    Receive(vote, 1); // player 1 votes for player 2
    EXPECT_EQ(game.slots[2].surrenderVote, 0);
    EXPECT_TRUE(Receivers().empty());
    vote.slot = 1;
    Receive(vote, 1);
    EXPECT_EQ(game.slots[1].surrenderVote, 1);
    EXPECT_EQ(game.playerEvents, std::vector<std::string>{"1 surrender"});
    EXPECT_EQ(Receivers(), (std::vector<int32_t>{1, 2, 3}));
    // Out-of-range slots change nothing, whoever names them.
    vote.slot = 63;
    Receive(vote, -1);
    Receive(vote, 1);
    session.RequestSurrender(-1, 1);
    session.RequestSurrender(8, 1);
    EXPECT_EQ(game.playerEvents.size(), 1u);
    session.RequestSurrender(0, 0);
    EXPECT_EQ(game.playerEvents, (std::vector<std::string>{"1 surrender", "0 notsurrender"}));
}

TEST_F(SessionVoice, AClientsSurrenderGoesToTheServerAndTheHostsCopyIsApplied) {
    session.SetMode(MMultiPlayer::kModeClient);
    MNetworkPeer* server = session.ClientTransport()->AddPeer(MNetworkPeer::Create());
    session.RequestSurrender(3, 1);
    EXPECT_EQ(session.lastSentToServerType, MT_PLAYERSURRENDER);
    EXPECT_TRUE(game.playerEvents.empty());
    session.RequestSurrender(64, 1);
    EXPECT_EQ(session.sentToServer.Count(), 1);
    game.slots[3].position = 5;
    MPlayerSurrenderMsg copy;
    copy.slot = 3;
    copy.vote = true;
    copy.sender = server;
    int32_t result = MMultiPlayer::kDone;
    session.HandlePlayerSurrender(copy, result);
    EXPECT_EQ(game.playerEvents, std::vector<std::string>{"5 surrender"});
    EXPECT_EQ(session.sentToServer.Count(), 1);
}

TEST_F(SessionVoice, TheSessionManagerClosesTheMatchStepByStep) {
    HostWithPlayers();
    cDebugLogCapture log;
    const auto answer = [&](int32_t slot, uint32_t step, uint32_t named) {
        MSessionManagerMsg message;
        message.step = step;
        message.slotIndex = named;
        Receive(message, slot);
    };
    // Player 3 answers for player 1 too: only its own slot counts.
    answer(3, 2, 1);
    EXPECT_TRUE(log.Has(" - - ONLINE - - SESSION_MANAGER PlayerIndex 1, State  2"));
    EXPECT_EQ(game.slots[3].sessionStep, 2);
    EXPECT_EQ(game.slots[1].sessionStep, 0);
    answer(1, 2, 1);
    EXPECT_TRUE(game.closingSteps.empty());
    answer(2, 2, 2);
    EXPECT_EQ(game.closingSteps, (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(log.Has("__MMultiPlayer::ServerSendSceneScoring()"));
    EXPECT_EQ(game.slots[0].sessionStep, 4);
    // A repeated answer does not close the match again.
    answer(2, 2, 2);
    EXPECT_EQ(game.closingSteps, (std::vector<int32_t>{2, 3}));
    Receivers();
    for (int32_t slot = 1; slot < 4; ++slot)
        answer(slot, 4, static_cast<uint32_t>(slot));
    EXPECT_EQ(game.closingSteps, (std::vector<int32_t>{2, 3, 5}));
    EXPECT_EQ(session.lastSentToAllType, MT_SESSION_MANAGER);
    EXPECT_EQ(Receivers(), (std::vector<int32_t>{1, 2, 3}));
    // A slot index out of range from this machine itself changes nothing.
    answer(-1, 2, 15);
    EXPECT_EQ(game.closingSteps.size(), 3u);
}

TEST_F(SessionVoice, AClientAnswersTheFirstStepOnce) {
    session.SetMode(MMultiPlayer::kModeClient);
    session.ClientTransport()->AddPeer(MNetworkPeer::Create());
    game.localSlot = 2;
    game.localPosition = 2;
    MSessionManagerMsg start;
    start.step = 1;
    int32_t result = MMultiPlayer::kDone;
    session.HandleSessionManager(start, result);
    EXPECT_EQ(session.sentToServer.Count(), 2); // its scoring and step 2
    EXPECT_EQ(session.lastSentToServerType, MT_SESSION_MANAGER);
    session.HandleSessionManager(start, result);
    EXPECT_EQ(session.sentToServer.Count(), 2);
    MSessionManagerMsg results;
    results.step = 3;
    results.results.resize(2);
    session.HandleSessionManager(results, result);
    EXPECT_EQ(game.resultCounts, std::vector<int32_t>{2});
    MSessionManagerMsg ended;
    ended.step = 5;
    session.HandleSessionManager(ended, result);
    // The first step tells the game that the close began (once), the last that it ended.
    EXPECT_EQ(game.closingSteps, (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(session.sentToServer.Count(), 3);
}

// The last closing step when it was held back: the game's online game ends; a host then tells
// every client, a client answers the host, and a session left meanwhile tells nobody.
TEST_F(SessionVoice, AHeldBackLastClosingStepEndsTheOnlineGameAndTellsTheOtherSide) {
    HostWithPlayers();
    Receivers();
    session.FinishSessionClose(true);
    EXPECT_EQ(game.closingSteps, std::vector<int32_t>{5});
    EXPECT_EQ(session.sentToAll.Count(), 1);
    EXPECT_EQ(session.lastSentToAllType, MT_SESSION_MANAGER);
    EXPECT_EQ(Receivers(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(session.sentToServer.Count(), 0);

    MMultiPlayer client;
    client.SetOwner(&game);
    client.SetMode(MMultiPlayer::kModeClient);
    client.ClientTransport()->AddPeer(MNetworkPeer::Create());
    client.FinishSessionClose(false);
    EXPECT_EQ(client.sentToServer.Count(), 1);
    EXPECT_EQ(client.lastSentToServerType, MT_SESSION_MANAGER);
    EXPECT_EQ(client.sentToAll.Count(), 0);

    MMultiPlayer left;
    left.SetOwner(&game);
    left.FinishSessionClose(true);
    left.FinishSessionClose(false);
    EXPECT_EQ(left.sentToAll.Count() + left.sentToServer.Count(), 0);
    EXPECT_EQ(game.closingSteps, (std::vector<int32_t>{5, 5, 5, 5}));
}

TEST_F(SessionVoice, TheHostIgnoresCameraPositionsAndClientsCountThem) {
    HostWithPlayers();
    MMovCamNewAddPositionMsg position;
    session.SendMovieCamera(position);
    EXPECT_EQ(session.cameraPositionsSent, 1);
    EXPECT_EQ(Receivers(), (std::vector<int32_t>{1, 2, 3}));
    int32_t result = MMultiPlayer::kDone;
    session.HandleMovieCamera(position, result);
    EXPECT_EQ(session.cameraPositionsReceived, 0);
    EXPECT_TRUE(game.shownTypes.empty());
    MMovCamBlackBarMsg bars;
    session.HandleMovieCamera(bars, result);
    EXPECT_EQ(game.shownTypes, std::vector<int32_t>{MT_MOVCAM_BLACKBAR});
    MMultiPlayer client;
    client.SetOwner(&game);
    client.SetMode(MMultiPlayer::kModeClient);
    client.HandleMovieCamera(position, result);
    client.HandleMovieCamera(position, result);
    EXPECT_EQ(client.cameraPositionsReceived, 2);
    EXPECT_EQ(game.shownTypes.size(), 3u);
}

TEST_F(SessionVoice, CountersGoToTheirPositionAndCamerasToTheSendersRecord) {
    HostWithPlayers();
    MCounterMsg counter;
    counter.slot = 0; // the host's own position: its screen takes it
    session.SendCounter(counter);
    EXPECT_EQ(game.shownTypes, std::vector<int32_t>{MT_COUNTER});
    counter.slot = 2;
    session.SendCounter(counter);
    EXPECT_EQ(Receivers(), std::vector<int32_t>{2});
    counter.slot = 7; // an open position has nobody to tell
    session.SendCounter(counter);
    EXPECT_TRUE(Receivers().empty());

    MCameraMsg camera;
    camera.tick = 77;
    camera.position = {1.0f, 2.0f, 3.0f};
    camera.viewFlag = true;
    camera.sender = peers[3];
    int32_t result = MMultiPlayer::kDone;
    session.HandleCamera(camera, result);
    EXPECT_EQ(game.slots[3].cameraTick, 77);
    EXPECT_EQ(game.slots[3].cameraPosition[2], 3.0f);
    EXPECT_TRUE(game.slots[3].cameraFlag);
    EXPECT_FALSE(game.slots[1].cameraFlag);
}

// Over the in-process loopback network: a client's line to everybody reaches the other client
// through the host, and a party line only the players of that party.
TEST(SessionVoiceOverTheWire, TheHostRelaysAClientsChatByItsRoute) {
    cSessionPair pair;
    const int32_t a = pair.AddClient("A");
    ASSERT_TRUE(pair.Join(a));
    const int32_t b = pair.AddClient("B");
    ASSERT_TRUE(pair.Join(b));
    pair.Frames(10);
    // Every player of the host's table gets an online id of his own (the clients' ids come from
    // the online layer, which here has none).
    for (int32_t slot = 0; slot < 8; ++slot)
        pair.host->game.slots[slot].playerIdLow = static_cast<uint32_t>(10 + slot);
    for (cSessionPair::sMachine* m : {pair.host, &pair.Client(a), &pair.Client(b)})
        m->game.shownTypes.clear();

    pair.ClientSession(a).SendChat("A", 8, 0, "hello", "", 11);
    pair.Frames(10);
    EXPECT_EQ(pair.Client(a).game.shownTypes, std::vector<int32_t>{MT_CHAT});
    EXPECT_EQ(pair.host->game.shownTypes, std::vector<int32_t>{MT_CHAT});
    EXPECT_EQ(pair.Client(b).game.shownTypes, std::vector<int32_t>{MT_CHAT});

    // A line to a party neither client's slot record is in reaches neither.
    for (int32_t slot = 0; slot < 8; ++slot)
        if (PlayerRecord* record = pair.host->game.SlotRecord(slot); record->used) record->party = 0;
    pair.Client(b).game.shownTypes.clear();
    pair.ClientSession(a).SendChat("A", 10, 0, "party", "", 11);
    pair.Frames(10);
    EXPECT_TRUE(pair.Client(b).game.shownTypes.empty());
}

// A line addressed to one player reaches that player's machine; when the addressee is the host's
// own player there is no machine to send to and the host shows it itself. Slot 0 is taken before
// hosting starts, so that the host's own player sits in a slot that a client can name (1).
TEST(SessionVoiceOverTheWire, ALineToOnePlayerIsShownOnThatPlayersMachineTheHostsOwnIncluded) {
    cSessionPair pair(false);
    pair.host->game.slots[0].used = true;
    pair.Host();
    const int32_t a = pair.AddClient("A");
    ASSERT_TRUE(pair.Join(a));
    const int32_t b = pair.AddClient("B");
    ASSERT_TRUE(pair.Join(b));
    pair.Frames(10);
    ASSERT_EQ(pair.host->game.localSlot, 1);
    const int32_t slotB = pair.Client(b).game.localSlot;
    ASSERT_EQ(slotB, 3);

    struct sCase {
        int32_t mode;
        bool host;
        bool clientB;
    };
    const sCase cases[] = {
        {1, true, false},     // the host's own player
        {slotB, false, true}, // player B
        {0, true, false},     // mode 0 stays with the host
        {5, false, false},    // an empty slot
    };
    for (const sCase& c : cases) {
        pair.host->game.shownTypes.clear();
        pair.Client(b).game.shownTypes.clear();
        pair.ClientSession(a).SendChat("A", c.mode, 0, "psst", "", 0);
        pair.Frames(10);
        EXPECT_EQ(pair.host->game.shownTypes.size(), c.host ? 1u : 0u) << c.mode;
        EXPECT_EQ(pair.Client(b).game.shownTypes.size(), c.clientB ? 1u : 0u) << c.mode;
    }
}
