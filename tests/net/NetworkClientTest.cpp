// The packet layer: packing messages into per-channel packets, the packet limit and the move of a
// message that crosses it, unpacking with tick widening and the clock samples, hostile packets,
// the received queue, peer indexes, kicks, silence checks and the found games.
#include "net/NetworkClient.h"
#include "net/PlayerRecord.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/SessionMsgs.h"

#include "core/BitReader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class cTestOwner : public cNetworkClientOwner {
public:
    void OnMessageReceived(std::unique_ptr<MMultiMsg>& message, int32_t& result) override {
        seen.push_back(message->tick);
        if (onReceived) onReceived(*message);
        result = answer;
        if (answer == 1) kept.push_back(std::move(message));
    }
    void EnqueueMessage(std::unique_ptr<MMultiMsg> message) override { enqueued.push_back(std::move(message)); }
    int32_t StepCounter() const override { return step; }
    float WorldTime() const override { return worldTime; }
    void OnChannel1PacketSent() override { ++channel1Sent; }
    void OnChannel1PacketReceived() override { ++channel1Received; }
    void ShowWarning(const char* textKey) override { warnings.emplace_back(textKey); }

    int32_t step = 0;
    float worldTime = 0.0f;
    int32_t answer = 0;
    std::function<void(MMultiMsg&)> onReceived;
    std::vector<int32_t> seen;
    std::vector<std::unique_ptr<MMultiMsg>> kept;
    std::vector<std::unique_ptr<MMultiMsg>> enqueued;
    int32_t channel1Sent = 0;
    int32_t channel1Received = 0;
    std::vector<std::string> warnings;
};

struct Datagram {
    MNetworkPeer* peer;
    int32_t channel;
    std::vector<uint8_t> bytes;
    int32_t bits;
};

// A transport whose wire is a list: what it would send is recorded, silence and link figures are
// set per peer.
template <class Base> class cListWireTransport : public Base {
public:
    explicit cListWireTransport(cNetworkClientOwner* owner) : Base(owner) {}

    void SendDatagram(MNetworkPeer& peer, cBitWriter& packet, int32_t channel) override {
        const uint8_t* data = packet.GetData();
        wire.push_back({&peer, channel, {data, data + packet.GetBytesUsed()}, packet.GetPosition()});
    }
    float SecondsSinceReceive(MNetworkPeer& peer) override {
        auto at = silence.find(&peer);
        return at == silence.end() ? 999.0f : at->second;
    }
    void ClosePeerConnection(MNetworkPeer& peer) override { closed.push_back(&peer); }
    void DropServerConnection() override {
        ++drops;
        Base::DropServerConnection();
    }

    MNetworkPeer* NewPeer() { return this->AddPeer(MNetworkPeer::Create()); }

    std::vector<Datagram> wire;
    std::map<const MNetworkPeer*, float> silence;
    std::vector<MNetworkPeer*> closed;
    int32_t drops = 0;
};

using cHost = cListWireTransport<MNetworkHostClient>;
using cJoin = cListWireTransport<MNetworkJoinClient>;

// A connection test of count filler bytes: 8 + 16 + 8 * count bits.
std::unique_ptr<MConnTestMsg> Filler(int32_t channel, int32_t count) {
    auto message = std::make_unique<MConnTestMsg>();
    message->channel = channel;
    message->count = count;
    return message;
}

// The bits of a message written alone.
std::vector<uint8_t> BitsOf(MMultiMsg& message, int32_t* bits) {
    std::vector<uint8_t> bytes(2048, 0);
    cBitWriter writer(bytes.data(), 2048);
    EXPECT_TRUE(message.Write(writer));
    *bits = writer.GetPosition();
    bytes.resize(static_cast<size_t>(writer.GetBytesUsed()));
    return bytes;
}

// Bit k of the stream (least significant bit of each byte first).
int32_t Bit(const std::vector<uint8_t>& bytes, int32_t k) {
    return (bytes[static_cast<size_t>(k / 8)] >> (k % 8)) & 1;
}

TEST(NetworkClient, PacketHeaderIsWrittenOncePerPacket) {
    cTestOwner owner;
    owner.step = 0x1234;
    cHost host(&owner);
    MNetworkPeer* peer = host.NewPeer();
    MKickedMsg first;
    first.reason = true;
    MKickedMsg second;
    EXPECT_TRUE(host.SendLocked(*peer, first));
    EXPECT_TRUE(host.SendLocked(*peer, second));
    EXPECT_TRUE(host.wire.empty()) << "channel 1 waits for Flush";
    EXPECT_EQ(host.GetPendingBytes(*peer, 1), 5);
    EXPECT_EQ(host.GetPendingBytes(*peer, 3), 5);
    host.Flush();
    ASSERT_EQ(host.wire.size(), 1u);
    // Tick 0x1234, channel 1, then type 20 with reason 1 and type 20 with reason 0: 37 bits.
    EXPECT_EQ(host.wire[0].bytes, (std::vector<uint8_t>{0x34, 0x12, 0xA1, 0x48, 0x01}));
    EXPECT_EQ(host.wire[0].bits, 37);
    EXPECT_EQ(host.wire[0].channel, 1);
    EXPECT_EQ(owner.channel1Sent, 1);
    EXPECT_EQ(host.GetPendingBytes(*peer, 3), 0);

    // Empty buffers send nothing.
    host.Flush();
    EXPECT_EQ(host.wire.size(), 1u);
}

TEST(NetworkClient, FlushSendsChannelsInOrderAndChannelTwoGoesAtOnce) {
    cTestOwner owner;
    cHost host(&owner);
    MNetworkPeer* peer = host.NewPeer();
    auto one = Filler(1, 1);
    auto zero = Filler(0, 2);
    host.SendLocked(*peer, *one);
    host.SendLocked(*peer, *zero);
    EXPECT_TRUE(host.wire.empty());
    auto voice = Filler(2, 0);
    host.SendLocked(*peer, *voice);
    ASSERT_EQ(host.wire.size(), 1u);
    EXPECT_EQ(host.wire[0].channel, 2);
    EXPECT_EQ(host.wire[0].bits, 19 + 24);
    host.Flush();
    ASSERT_EQ(host.wire.size(), 3u);
    EXPECT_EQ(host.wire[1].channel, 0);
    EXPECT_EQ(host.wire[1].bits, 19 + 40);
    EXPECT_EQ(host.wire[2].channel, 1);
    EXPECT_EQ(host.wire[2].bits, 19 + 32);
    EXPECT_EQ(owner.channel1Sent, 1);
}

// A packet holds an earlier message of 6,344 bits (and up to five kicks of 9 bits) behind its
// header; the next message either still ends below 8,960 bits or opens a packet of its own.
TEST(NetworkClient, MessageCrossingThePacketLimitOpensANewPacket) {
    struct Case {
        int32_t kicks;
        int32_t count;
        bool fits;
        int32_t firstBits;
        size_t firstBytes;
    };
    for (const Case c : {Case{0, 321, true, 8955, 1120}, Case{0, 322, false, 6363, 796}, Case{5, 315, true, 8952, 1119},
                         Case{5, 316, false, 6408, 801}}) {
        SCOPED_TRACE(c.count);
        cTestOwner owner;
        owner.step = 7;
        cHost host(&owner);
        MNetworkPeer* peer = host.NewPeer();
        for (int32_t i = 0; i < c.kicks; ++i) {
            MKickedMsg kick;
            ASSERT_TRUE(host.SendLocked(*peer, kick));
        }
        auto earlier = Filler(1, 790);
        ASSERT_TRUE(host.SendLocked(*peer, *earlier));
        ASSERT_TRUE(host.wire.empty());
        auto crossing = Filler(1, c.count);
        int32_t crossingBits = 0;
        const std::vector<uint8_t> alone = BitsOf(*crossing, &crossingBits);
        owner.step = 9;
        ASSERT_TRUE(host.SendLocked(*peer, *crossing));
        ASSERT_EQ(host.wire.size(), 1u);
        EXPECT_EQ(host.wire[0].bits, c.firstBits);
        EXPECT_EQ(host.wire[0].bytes.size(), c.firstBytes);
        // A packet that fits goes at once, as it passed 896 bytes.
        if (c.fits) continue;
        // The first packet ends where the message began; the message starts the next one
        // under a new header with the current tick, its bits unchanged.
        EXPECT_EQ(host.GetPendingBytes(*peer, 1), (19 + crossingBits + 7) / 8);
        host.Flush();
        ASSERT_EQ(host.wire.size(), 2u);
        const Datagram& moved = host.wire[1];
        EXPECT_EQ(moved.bits, 19 + crossingBits);
        EXPECT_EQ(moved.bytes[0], 9);
        EXPECT_EQ(moved.bytes[1], 0);
        EXPECT_EQ(moved.bytes[2] & 7, 1);
        for (int32_t k = 0; k < crossingBits; ++k)
            ASSERT_EQ(Bit(moved.bytes, 19 + k), Bit(alone, k)) << "bit " << k;
    }
}

TEST(NetworkClient, SendRefusesWhatCannotBePacked) {
    cTestOwner owner;
    cHost host(&owner);
    MNetworkPeer* peer = host.NewPeer();
    // The base channel 3 has no buffer.
    MKickedMsg unsent;
    unsent.channel = 3;
    EXPECT_FALSE(host.SendLocked(*peer, unsent));
    EXPECT_EQ(host.GetPendingBytes(*peer, 3), 0);

    // A 603-byte message fits an empty packet but cannot be moved out of a full one.
    auto large = Filler(1, 600);
    EXPECT_TRUE(host.SendLocked(*peer, *large));
    EXPECT_EQ(host.GetPendingBytes(*peer, 1), (19 + 4824 + 7) / 8);
    host.Flush();
    auto earlier = Filler(1, 790);
    host.SendLocked(*peer, *earlier);
    EXPECT_FALSE(host.SendLocked(*peer, *large));
    EXPECT_EQ(host.GetPendingBytes(*peer, 1), 796);
    EXPECT_EQ(host.wire.size(), 1u);
    // A 508-byte one can.
    auto movable = Filler(1, 505);
    EXPECT_TRUE(host.SendLocked(*peer, *movable));
    EXPECT_EQ(host.wire.size(), 2u);
    EXPECT_EQ(host.wire[1].bytes.size(), 796u);
}

// A packet from the host's Send, received by the client: the message tick widens the packet's
// 16-bit tick around the local step counter.
TEST(NetworkClient, ReceiveWidensThePacketTick) {
    struct Case {
        int32_t hostStep;
        int32_t clientStep;
        int32_t tick;
    };
    for (const Case c : {Case{4460, 70000, 69996}, Case{4470, 70000, 70006}, Case{65530, 65540, 65530},
                         Case{10, 65530, 65546}, Case{70000, 70000, 70000}}) {
        SCOPED_TRACE(c.hostStep);
        cTestOwner hostOwner;
        hostOwner.step = c.hostStep;
        cHost host(&hostOwner);
        MNetworkPeer* toClient = host.NewPeer();
        MKickedMsg kicked;
        host.SendLocked(*toClient, kicked);
        host.Flush();
        ASSERT_EQ(host.wire.size(), 1u);

        cTestOwner clientOwner;
        clientOwner.step = c.clientStep;
        cJoin client(&clientOwner);
        MNetworkPeer* server = client.NewPeer();
        const std::vector<uint8_t>& packet = host.wire[0].bytes;
        client.Receive(server, packet.data(), static_cast<int32_t>(packet.size()));
        EXPECT_EQ(clientOwner.seen, std::vector<int32_t>{c.tick});
        EXPECT_EQ(clientOwner.channel1Received, 1);
        EXPECT_EQ(client.receivedBytes[1], packet.size());
        EXPECT_EQ(client.receivedBytes[0], 0u);
        client.PumpReceived();
        ASSERT_EQ(clientOwner.enqueued.size(), 1u);
        EXPECT_EQ(clientOwner.enqueued[0]->type, MT_KICKED);
        EXPECT_EQ(clientOwner.enqueued[0]->sender, server);
    }
}

// The bytes of a packet: header, then messages, padded.
struct PacketBuilder {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(1200, 0);
    cBitWriter writer{bytes.data(), 1200};
    PacketBuilder(int32_t tick, int32_t channel) {
        writer.WriteUInt32(static_cast<uint32_t>(tick), 16);
        writer.WriteUInt32(static_cast<uint32_t>(channel), 3);
    }
    PacketBuilder& Kicked(bool reason) {
        MKickedMsg message;
        message.reason = reason;
        message.Write(writer);
        return *this;
    }
    PacketBuilder& Raw(uint32_t value, int32_t bits) {
        writer.WriteUInt32(value, bits);
        return *this;
    }
    std::vector<uint8_t> Done() { return {bytes.begin(), bytes.begin() + writer.GetBytesUsed()}; }
};

// Hostile and damaged packets: nothing past the first message that cannot be built is read, and
// nothing at all of a packet that cannot hold its header or names a channel nobody sends.
TEST(NetworkClient, HostilePacketsAreDroppedOrCut) {
    const std::vector<uint8_t> good = PacketBuilder(5, 1).Kicked(true).Kicked(false).Done();
    const std::vector<uint8_t> full(1124, 0xA5);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t length;
        size_t messages;
        uint32_t counted;
    };
    const std::vector<Case> cases = {
        {"empty", {}, 0, 0, 0},
        {"one byte", {0x05}, 1, 0, 0},
        {"two bytes: under the 19-bit header", {0x05, 0x00}, 2, 0, 0},
        {"header only", PacketBuilder(5, 1).Done(), 3, 0, 3},
        {"channel 5", PacketBuilder(5, 5).Kicked(true).Done(), 4, 0, 0},
        {"channel 3", PacketBuilder(5, 3).Kicked(true).Done(), 4, 0, 0},
        {"classless type between two messages", PacketBuilder(5, 1).Kicked(true).Raw(189, 8).Kicked(true).Done(), 0, 1,
         6},
        {"unknown type first", PacketBuilder(5, 1).Raw(255, 8).Kicked(true).Done(), 0, 0, 5},
        {"message cut short", PacketBuilder(5, 1).Kicked(true).Raw(MT_CONNTEST, 8).Raw(200, 16).Done(), 0, 1, 7},
        {"length shorter than the data", good, 3, 0, 3},
        // 0xA5: tick 0xA5A5, channel 5.
        {"full-size noise", full, 1124, 0, 0},
        {"good", good, 0, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cTestOwner owner;
        owner.step = 100;
        cJoin client(&owner);
        MNetworkPeer* server = client.NewPeer();
        const int32_t length = c.length ? c.length : static_cast<int32_t>(c.bytes.size());
        client.Receive(server, c.bytes.empty() ? nullptr : c.bytes.data(), length);
        EXPECT_EQ(owner.seen.size(), c.messages);
        EXPECT_EQ(client.receivedBytes[0] + client.receivedBytes[1], c.counted);
    }
    // A packet of a peer that is not in the list is ignored as a whole.
    cTestOwner owner;
    cJoin client(&owner);
    client.NewPeer();
    std::unique_ptr<MNetworkPeer> stranger = MNetworkPeer::Create();
    client.Receive(stranger.get(), good.data(), static_cast<int32_t>(good.size()));
    client.Receive(nullptr, good.data(), static_cast<int32_t>(good.size()));
    EXPECT_TRUE(owner.seen.empty());
    EXPECT_EQ(client.receivedBytes[1], 0u);
}

TEST(NetworkClient, ReceivedMessageResultsDecideOwnership) {
    const std::vector<uint8_t> packet = PacketBuilder(5, 0).Kicked(true).Done();
    for (const int32_t answer : {0, 1, 2}) {
        SCOPED_TRACE(answer);
        cTestOwner owner;
        owner.answer = answer;
        cJoin client(&owner);
        MNetworkPeer* server = client.NewPeer();
        client.Receive(server, packet.data(), static_cast<int32_t>(packet.size()));
        EXPECT_EQ(client.receivedBytes[0], packet.size());
        client.PumpReceived();
        EXPECT_EQ(owner.enqueued.size(), answer == 0 ? 1u : 0u);
        EXPECT_EQ(owner.kept.size(), answer == 1 ? 1u : 0u);
    }
}

// A message handler that lets the sender go: the packet's later messages are deleted.
TEST(NetworkClient, MessagesOfAPeerThatLeftMidPacketAreDeleted) {
    const std::vector<uint8_t> packet = PacketBuilder(5, 1).Kicked(true).Kicked(false).Kicked(true).Done();
    cTestOwner owner;
    cHost host(&owner);
    host.NewPeer();
    MNetworkPeer* client = host.NewPeer();
    host.ReportPeerLeft(client);
    std::unique_ptr<MNetworkPeer> removed;
    owner.onReceived = [&](MMultiMsg&) { removed = host.RemovePeer(client); };
    host.Receive(client, packet.data(), static_cast<int32_t>(packet.size()));
    EXPECT_EQ(owner.seen.size(), 1u);
    host.PumpReceived();
    EXPECT_TRUE(owner.enqueued.empty()) << "the first message's sender is gone too";
    EXPECT_TRUE(host.TakeLeftPeers().empty());
}

TEST(NetworkClient, PumpHandsOverTheFirstEightPeersMessagesOnly) {
    cTestOwner owner;
    cHost host(&owner);
    std::vector<MNetworkPeer*> peers;
    for (int32_t i = 0; i < 9; ++i)
        peers.push_back(host.NewPeer());
    const std::vector<uint8_t> packet = PacketBuilder(5, 1).Kicked(true).Done();
    for (int32_t i : {8, 0, 7, 3})
        host.Receive(peers[static_cast<size_t>(i)], packet.data(), static_cast<int32_t>(packet.size()));
    host.PumpReceived();
    ASSERT_EQ(owner.enqueued.size(), 3u);
    EXPECT_EQ(owner.enqueued[0]->sender, peers[0]);
    EXPECT_EQ(owner.enqueued[1]->sender, peers[7]);
    EXPECT_EQ(owner.enqueued[2]->sender, peers[3]);
    host.PumpReceived();
    EXPECT_EQ(owner.enqueued.size(), 3u);
}

TEST(NetworkClient, ClockSamplesFollowTheLaggingSide) {
    struct Case {
        int32_t step;
        float worldTime;
        int32_t tick;
        float sample;
    };
    // Behind the step counter: minus the gap; ahead of the world time: the lead; else 0.
    for (const Case c : {Case{100, 5.01f, 95, -5.0f}, Case{100, 5.01f, 107, 7.0f}, Case{100, 5.01f, 100, 0.0f},
                         Case{100, 6.01f, 105, 0.0f}, Case{65540, 3276.71f, 4, 6.0f}, Case{65540, 5.01f, 65530, -10.0f},
                         Case{3, 5.01f, 95, 0.0f}}) {
        SCOPED_TRACE(c.tick);
        cTestOwner owner;
        owner.step = c.step;
        owner.worldTime = c.worldTime;
        cJoin client(&owner);
        MNetworkPeer* server = client.NewPeer();
        server->lagSamples.Add(10.0f);
        const std::vector<uint8_t> packet = PacketBuilder(c.tick, 0).Done();
        client.Receive(server, packet.data(), static_cast<int32_t>(packet.size()));
        if (c.step <= 9) {
            EXPECT_EQ(server->lagSamples.sum, 0.0f) << "the window is cleared";
            continue;
        }
        EXPECT_FLOAT_EQ(server->lagSamples.sum, 10.0f + c.sample);
        EXPECT_FLOAT_EQ(server->Lag(), (10.0f + c.sample) / 50.0f);
        // Channel 1 takes no sample.
        const std::vector<uint8_t> reliable = PacketBuilder(c.tick, 1).Done();
        client.Receive(server, reliable.data(), static_cast<int32_t>(reliable.size()));
        EXPECT_FLOAT_EQ(server->lagSamples.sum, 10.0f + c.sample);
    }
}

TEST(NetworkClient, LagWindowDropsItsOldestSample) {
    MLagSamples window;
    for (int32_t i = 1; i <= 51; ++i)
        window.Add(static_cast<float>(i));
    // 2 + ... + 51.
    EXPECT_FLOAT_EQ(window.sum, 1325.0f);
    EXPECT_FLOAT_EQ(window.Average(), 26.5f);
}

TEST(NetworkClient, PeerIndexesAreSixteenAndCountedUpToEight) {
    std::vector<std::unique_ptr<MNetworkPeer>> peers;
    for (int32_t i = 0; i < 16; ++i) {
        peers.push_back(MNetworkPeer::Create());
        ASSERT_NE(peers.back(), nullptr);
        EXPECT_EQ(peers.back()->peerIndex, i);
    }
    EXPECT_EQ(MNetworkPeer::Create(), nullptr) << "no peer without an index";
    peers[5].reset();
    peers[2].reset();
    std::unique_ptr<MNetworkPeer> again = MNetworkPeer::Create();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->peerIndex, 2);

    cTestOwner owner;
    cHost host(&owner);
    host.CountSentBytes(*peers[7], 0, 100);
    host.CountSentBytes(*peers[7], 1, 30);
    host.CountSentBytes(*peers[7], 2, 50);
    host.CountSentBytes(*peers[8], 0, 100);
    host.CountSentBytes(*again, 1, 4);
    EXPECT_EQ(host.sentBytes[7][0], 100u);
    EXPECT_EQ(host.sentBytes[7][1], 30u);
    EXPECT_EQ(host.sentBytes[2][1], 4u);
    uint32_t total = 0;
    for (const auto& pair : host.sentBytes)
        total += pair[0] + pair[1];
    EXPECT_EQ(total, 134u);
    // The ninth peer's bytes land nowhere, not in the figure beside the table.
    EXPECT_EQ(host.receivedBytes, (std::array<uint32_t, 2>{0, 0}));
}

TEST(NetworkClient, JoinInformationIsKeptOnlyWhole) {
    std::unique_ptr<MNetworkPeer> peer = MNetworkPeer::Create();
    std::vector<uint8_t> info(200, 7);
    EXPECT_FALSE(peer->SetJoinInfo(info.data(), 151));
    EXPECT_EQ(peer->JoinInfo(), nullptr);
    EXPECT_TRUE(peer->SetJoinInfo(info.data(), 152));
    ASSERT_NE(peer->JoinInfo(), nullptr);
    EXPECT_EQ(peer->JoinInfo()[151], 7);
}

TEST(NetworkClient, KicksSendKickedThenClose) {
    cTestOwner owner;
    cHost host(&owner);
    MNetworkPeer* own = host.NewPeer();
    MNetworkPeer* quiet = host.NewPeer();
    MNetworkPeer* lively = host.NewPeer();
    MNetworkPeer* edge = host.NewPeer();
    host.silence = {{own, 100.0f}, {quiet, 8.5f}, {lively, 7.0f}, {edge, 8.0f}};
    host.KickSilentPeers(8.0f);
    EXPECT_EQ(host.closed, std::vector<MNetworkPeer*>{quiet});
    ASSERT_EQ(host.wire.size(), 1u);
    EXPECT_EQ(host.wire[0].peer, quiet);
    EXPECT_EQ(host.wire[0].channel, 1);
    // MT_KICKED (20) with reason 0 after the header.
    EXPECT_EQ(host.wire[0].bits, 19 + 9);
    EXPECT_EQ(host.wire[0].bytes[2], 0xA1);
    EXPECT_EQ(host.wire[0].bytes[3], 0x00);

    host.KickPeer(lively, 1);
    EXPECT_EQ(host.wire.back().bytes[3], 0x08) << "reason 1";
    std::unique_ptr<MNetworkPeer> stranger = MNetworkPeer::Create();
    host.KickPeer(stranger.get(), 1);
    EXPECT_EQ(host.closed.size(), 2u);

    // A lone peer is never kicked for silence.
    cHost alone(&owner);
    MNetworkPeer* only = alone.NewPeer();
    alone.silence[only] = 50.0f;
    alone.KickSilentPeers(8.0f);
    EXPECT_TRUE(alone.closed.empty());
}

TEST(NetworkClient, ServerSilenceWarnsThenDrops) {
    struct Case {
        int32_t state;
        bool hasServer;
        float silence;
        bool warns;
        bool drops;
    };
    for (const Case c :
         {Case{6, true, 50.0f, false, false}, Case{7, true, 1.2f, false, false}, Case{7, true, 1.3f, true, false},
          Case{7, true, 8.0f, true, false}, Case{7, true, 8.1f, true, true}, Case{9, false, 0.0f, true, true}}) {
        SCOPED_TRACE(c.silence);
        cTestOwner owner;
        cJoin client(&owner);
        client.state = c.state;
        if (c.hasServer) client.silence[client.NewPeer()] = c.silence;
        client.CheckServerSilence(8.0f);
        EXPECT_EQ(owner.warnings.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_EQ(owner.warnings[0], "ingame.multi_highlatency");
        }
        EXPECT_EQ(client.drops, c.drops ? 1 : 0);
        if (c.drops) {
            EXPECT_EQ(client.state, MNetworkClient::kStateDisconnected);
        }
    }
}

TEST(NetworkClient, PeerEventsAndGrace) {
    cTestOwner owner;
    cHost host(&owner);
    EXPECT_EQ(host.state, MNetworkClient::kStateIdle);
    EXPECT_TRUE(host.Start());
    EXPECT_EQ(host.state, MNetworkClient::kStateOpen);
    MNetworkPeer* a = host.NewPeer();
    MNetworkPeer* b = host.NewPeer();
    host.ReportPeerJoined(b);
    host.ReportPeerJoined(a);
    EXPECT_EQ(host.TakeJoinedPeers(), (std::vector<MNetworkPeer*>{b, a}));
    EXPECT_TRUE(host.TakeJoinedPeers().empty());

    std::unique_ptr<MNetworkPeer> stranger = MNetworkPeer::Create();
    host.ReportPeerLeft(stranger.get());
    EXPECT_EQ(host.graceTimer, 0.0f);
    host.ReportPeerLeft(b);
    EXPECT_EQ(host.graceTimer, 30.0f);
    host.TickGrace(0.5f);
    host.ReportPeerLeft(b);
    EXPECT_EQ(host.graceTimer, 29.5f) << "a second report of the same peer changes nothing";
    EXPECT_EQ(host.TakeLeftPeers(), std::vector<MNetworkPeer*>{b});

    host.graceTimer = -0.9f;
    host.TickGrace(0.5f);
    EXPECT_FLOAT_EQ(host.graceTimer, -1.4f);
    host.TickGrace(0.5f);
    EXPECT_FLOAT_EQ(host.graceTimer, -1.4f);

    // Exactly one player in the scene: the first peer's player leaves it.
    PlayerRecord first, second;
    a->player = &first;
    b->player = &second;
    first.inScene = true;
    second.inScene = true;
    EXPECT_FALSE(host.CheckLastInScene());
    EXPECT_TRUE(first.inScene);
    second.inScene = false;
    EXPECT_TRUE(host.CheckLastInScene());
    EXPECT_FALSE(first.inScene);
    EXPECT_FALSE(host.CheckLastInScene()) << "nobody is left in the scene";
}

std::unique_ptr<MFoundGame> Game(uint8_t key, const char* engine) {
    auto game = std::make_unique<MFoundGame>();
    game->keyId[0] = key;
    game->engine = cString(engine);
    return game;
}

TEST(NetworkClient, FoundGamesMergeByHostKey) {
    cTestOwner owner;
    cJoin client(&owner);
    client.AddFoundGame(Game(1, "a"));
    client.AddFoundGame(Game(2, "b"));
    EXPECT_TRUE(client.FoundGames().empty()) << "new games wait for the merge";
    client.MergeFoundGames();
    client.AddFoundGame(Game(2, "b2"));
    client.AddFoundGame(Game(3, "c"));
    client.MergeFoundGames();
    ASSERT_EQ(client.FoundGames().size(), 3u);
    EXPECT_STREQ(client.FoundGames()[0]->engine.CStr(), "a");
    EXPECT_STREQ(client.FoundGames()[1]->engine.CStr(), "b2");
    EXPECT_STREQ(client.FoundGames()[2]->engine.CStr(), "c");
    EXPECT_FALSE(client.ConnectToFoundGame(3));
    client.StartEnumeration();
    EXPECT_TRUE(client.FoundGames().empty());

    MFoundGame game;
    std::vector<uint8_t> info(137, 1);
    EXPECT_FALSE(game.SetSessionInfo(info.data(), 137));
    EXPECT_EQ(game.sessionInfo, nullptr);
    EXPECT_TRUE(game.SetSessionInfo(info.data(), 136));
    EXPECT_NE(game.sessionInfo, nullptr);
}

} // namespace
