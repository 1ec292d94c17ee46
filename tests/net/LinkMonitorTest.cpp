// The link monitor: evaluation of each link from the transport's delay and backlog, the test
// messages that follow the quality, publication, the order of entries and the average.
#include "net/LinkMonitor.h"
#include "net/NetworkClient.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/SessionMsgs.h"

#include "core/BitReader.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

class cOwner : public cNetworkClientOwner {
public:
    void OnMessageReceived(std::unique_ptr<MMultiMsg>&, int32_t& result) override { result = 2; }
    void EnqueueMessage(std::unique_ptr<MMultiMsg>) override {}
    int32_t StepCounter() const override { return 0; }
};

// A host transport with set link figures; the test messages it packs are read back from its wire.
class cLinkTransport : public MNetworkHostClient {
public:
    explicit cLinkTransport(cNetworkClientOwner* owner) : MNetworkHostClient(owner) {}
    float GetLinkDelay(MNetworkPeer* peer) override { return delay.count(peer) ? delay[peer] : 1.0f; }
    int32_t GetBacklog(MNetworkPeer* peer) override { return backlog.count(peer) ? backlog[peer] : 100; }
    void SendDatagram(MNetworkPeer& peer, cBitWriter& packet, int32_t channel) override {
        cBitReader reader(packet.GetData(), packet.GetBytesUsed());
        uint32_t header = 0;
        reader.ReadUInt32(header, 19);
        while (reader.GetBytesUsed() < packet.GetBytesUsed()) {
            std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
            if (!message) break;
            auto* test = dynamic_cast<MConnTestMsg*>(message.get());
            ASSERT_NE(test, nullptr);
            ASSERT_EQ(peer.playerSlot, 1) << "only the active client's entry sends";
            tests[channel].push_back(test->count);
        }
    }
    MNetworkPeer* NewPeer(int32_t slot) {
        MNetworkPeer* peer = AddPeer(MNetworkPeer::Create());
        peer->playerSlot = slot;
        delay[peer] = 0.0f;
        backlog[peer] = 0;
        return peer;
    }

    std::map<MNetworkPeer*, float> delay;
    std::map<MNetworkPeer*, int32_t> backlog;
    std::map<int32_t, std::vector<int32_t>> tests;
};

class cMonitorHost : public cLinkMonitorHost {
public:
    explicit cMonitorHost(MNetworkClient* transport) : transport(transport) {}
    MNetworkClient* LinkTransport() override { return transport; }
    void PublishToAll(MMultiMsg& message) override {
        auto* state = dynamic_cast<MConnStateMsg*>(&message);
        ASSERT_NE(state, nullptr);
        published.push_back(state->slots);
    }
    MNetworkClient* transport;
    std::vector<std::array<MLinkQuality, 8>> published;
};

struct LinkMonitorTest : ::testing::Test {
    cOwner owner;
    cLinkTransport transport{&owner};
    cMonitorHost host{&transport};
    MLinkMonitor monitor{&host};
};

TEST_F(LinkMonitorTest, NewPeerIsRatedAndPublishedInTheNextUpdate) {
    monitor.Init(true);
    MNetworkPeer* own = transport.NewPeer(0);
    MNetworkPeer* client = transport.NewPeer(1);
    monitor.AddPeer(own);
    monitor.AddPeer(client);
    monitor.AddPeer(client);
    // 0.375 s of delay and 12 datagrams of backlog: half each, target 0.
    transport.delay[client] = 0.375f;
    transport.backlog[client] = 12;
    monitor.Update(0.016f);
    ASSERT_EQ(host.published.size(), 1u);
    EXPECT_FLOAT_EQ(host.published[0][1].delayFactor, 0.5f);
    EXPECT_FLOAT_EQ(host.published[0][1].backlogFactor, 0.5f);
    EXPECT_FLOAT_EQ(monitor.GetQuality(1), 0.92f);
    EXPECT_FLOAT_EQ(monitor.GetQuality(0), 1.0f) << "the host's own entry is not rated";
    EXPECT_EQ(monitor.GetEntry(2).peer, nullptr) << "a peer already present keeps its one entry";

    // The next evaluation is 0.2 s later; publication needs 0.5 s gathered.
    monitor.Update(0.1f);
    EXPECT_FLOAT_EQ(monitor.GetQuality(1), 0.92f);
    monitor.Update(0.11f);
    EXPECT_FLOAT_EQ(monitor.GetQuality(1), 0.92f * 0.92f);
    EXPECT_EQ(host.published.size(), 1u);
    // Two more evaluations gather 0.6 s.
    for (int32_t i = 0; i < 3; ++i)
        monitor.Update(0.11f);
    EXPECT_EQ(host.published.size(), 1u);
    monitor.Update(0.11f);
    EXPECT_EQ(host.published.size(), 2u);
}

TEST_F(LinkMonitorTest, DelayAndBacklogSetTheTarget) {
    struct Case {
        float delay;
        int32_t backlog;
        float quality;
    };
    // From a quality of 0.5: toward a higher target by 4 % of the gap, toward a lower one by 8 %.
    for (const Case c : {Case{0.15f, 8, 0.52f}, Case{0.0f, 0, 0.52f}, Case{0.6f, 0, 0.46f}, Case{0.1f, 16, 0.46f},
                         Case{0.3f, 10, 0.46f + 0.08f * (1.0f - 1.0f / 3.0f - 0.25f)},
                         // Rising toward a target of 1 - 0.1 / 0.45 = 0.778: 0.48 + 0.031 = 0.511.
                         Case{0.25f, 8, 0.48f + 0.04f * (1.0f - 0.1f / 0.45f)}}) {
        SCOPED_TRACE(c.delay);
        monitor.Init(true);
        MNetworkPeer* client = transport.NewPeer(1);
        monitor.AddPeer(transport.NewPeer(0));
        monitor.AddPeer(client);
        monitor.entries[1].quality = 0.5f;
        transport.delay[client] = c.delay;
        transport.backlog[client] = c.backlog;
        monitor.Update(0.01f);
        EXPECT_NEAR(monitor.GetQuality(1), c.quality, 1e-6f);
    }
}

TEST_F(LinkMonitorTest, TestMessagesFollowTheQuality) {
    monitor.Init(true);
    MNetworkPeer* own = transport.NewPeer(0);
    MNetworkPeer* client = transport.NewPeer(1);
    MNetworkPeer* unseated = transport.NewPeer(-1);
    monitor.SetAllActive();
    monitor.AddPeer(own);
    monitor.AddPeer(client);
    monitor.AddPeer(unseated);
    EXPECT_FALSE(monitor.GetEntry(0).active);
    EXPECT_TRUE(monitor.GetEntry(1).active);
    // A perfect link keeps quality 1: about eleven tests of each kind per second.
    for (int32_t i = 0; i < 10; ++i)
        monitor.Update(0.1f);
    transport.Flush();
    EXPECT_EQ(transport.tests[1], std::vector<int32_t>(11, 75));
    EXPECT_EQ(transport.tests[0], std::vector<int32_t>(11, 140));

    // A long frame counts as 0.1 s.
    transport.tests.clear();
    monitor.Update(1.0f);
    transport.Flush();
    EXPECT_EQ(transport.tests[1].size(), 1u);
    EXPECT_EQ(transport.tests[0].size(), 1u);

    transport.tests.clear();
    monitor.ClearAllActive();
    EXPECT_FALSE(monitor.GetEntry(1).active);
    for (int32_t i = 0; i < 10; ++i)
        monitor.Update(0.1f);
    transport.Flush();
    EXPECT_TRUE(transport.tests.empty());
}

TEST_F(LinkMonitorTest, EntriesFollowSlotsAndTheHostsPeer) {
    MNetworkPeer* own = transport.NewPeer(0);
    MNetworkPeer* third = transport.NewPeer(3);
    monitor.AddPeer(own);
    EXPECT_EQ(monitor.GetEntry(0).peer, nullptr) << "disabled";
    monitor.Init(true);
    monitor.AddPeer(third);
    monitor.AddPeer(own);
    monitor.Update(0.01f);
    EXPECT_EQ(monitor.GetEntry(0).peer, own);
    EXPECT_EQ(monitor.GetEntry(3).peer, third);
    EXPECT_EQ(monitor.GetEntry(1).peer, nullptr);

    monitor.RemovePeer(third);
    EXPECT_EQ(monitor.GetEntry(3).peer, nullptr);
    EXPECT_EQ(monitor.GetEntry(0).peer, own);
    monitor.AddPeer(third);
    monitor.SetAllActive();
    monitor.RemovePeer(own);
    EXPECT_TRUE(monitor.enabled);
    EXPECT_FALSE(monitor.allActive);
    for (int32_t i = 0; i < MLinkMonitor::kEntries; ++i)
        EXPECT_EQ(monitor.GetEntry(i).peer, nullptr) << i;
}

TEST_F(LinkMonitorTest, AverageCoversClientEntriesWithPeers) {
    EXPECT_FLOAT_EQ(LinkQualityAverage(monitor), 1.0f);
    monitor.Init(true);
    monitor.AddPeer(transport.NewPeer(0));
    monitor.AddPeer(transport.NewPeer(1));
    monitor.AddPeer(transport.NewPeer(2));
    monitor.entries[0].quality = 0.1f;
    monitor.entries[1].quality = 0.5f;
    monitor.entries[2].quality = 0.9f;
    monitor.entries[5].quality = 0.0f;
    EXPECT_FLOAT_EQ(LinkQualityAverage(monitor), 0.7f);
}

} // namespace
