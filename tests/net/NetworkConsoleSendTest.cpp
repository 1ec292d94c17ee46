// The datagram transport, stepped by hand on a fake clock: a host at 127.0.0.1 and a client at
// 127.0.0.2 over the scripted backend (on the in-process network), a bare socket that plays a
// peer byte by byte, and one pair with running threads over real loopback sockets.
#include "net/NetworkConsoleSend.h"

#include "platform/socket/posix/PosixSockets.h"
#include "platform/socket/scripted/ScriptedSockets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

using namespace platform;

namespace {

constexpr uint32_t kHostIp = 0x7F000001u;
constexpr uint32_t kClientIp = 0x7F000002u;
constexpr uint16_t kPort = 1000;
// A step of 1/32 s keeps the fake clock exact, so "due" comparisons fall where worked out.
constexpr double kStep = 1.0 / 32.0;

using Bytes = std::vector<uint8_t>;

// A connection datagram as the wire carries it.
Bytes Datagram(int32_t kind, uint32_t sequence, uint32_t ack, uint32_t bitmap, const Bytes& payload = {}) {
    Bytes bytes(8 + payload.size());
    const size_t lengthField = bytes.size() - 2;
    bytes[0] = uint8_t(lengthField);
    bytes[1] = uint8_t(lengthField >> 8);
    bytes[2] = uint8_t(kind | (((ack >> 8) & 3) << 4) | (((sequence >> 8) & 3) << 6));
    bytes[3] = uint8_t(sequence);
    bytes[4] = uint8_t(ack);
    bytes[5] = uint8_t(bitmap);
    bytes[6] = uint8_t(bitmap >> 8);
    bytes[7] = uint8_t(bitmap >> 16);
    std::copy(payload.begin(), payload.end(), bytes.begin() + 8);
    return bytes;
}

int32_t KindOf(const Bytes& bytes) {
    return bytes.size() >= 3 ? bytes[2] & 15 : -1;
}
uint32_t SequenceOf(const Bytes& bytes) {
    return bytes[3] | (((bytes[2] >> 6) & 3u) << 8);
}
uint32_t AckOf(const Bytes& bytes) {
    return bytes[4] | (((bytes[2] >> 4) & 3u) << 8);
}
uint32_t BitmapOf(const Bytes& bytes) {
    return bytes[5] | (bytes[6] << 8) | (uint32_t(bytes[7]) << 16);
}

struct sEnd {
    std::unique_ptr<cNetworkConsoleSend> transport;
    SOCKET socket = INVALID_SOCKET;
    sSockAddr address;
};

class ConsoleSendTest : public ::testing::Test {
protected:
    cScriptedSocketBackend network;
    double now = 100.0;

    sEnd Make(uint32_t ip, bool accepting) {
        sEnd end;
        cNetworkConsoleSend::sOptions options;
        options.registerSingleton = false;
        options.startThreads = false;
        options.sockets = &network;
        options.clock = [this] { return now; };
        end.transport = std::make_unique<cNetworkConsoleSend>(options);
        end.socket = Bare(ip, kPort);
        end.address = MakeSockAddr(ip, kPort);
        EXPECT_EQ(end.transport->RegisterSocket(end.socket), 0);
        end.transport->SetAccepting(accepting);
        return end;
    }
    SOCKET Bare(uint32_t ip, uint16_t port) {
        const SOCKET socket = network.Socket(AF_INET_WSA, SOCK_DGRAM_WSA, IPPROTO_VDP);
        uint32_t on = 1;
        network.IoctlSocket(socket, FIONBIO, &on);
        EXPECT_EQ(network.Bind(socket, MakeSockAddr(ip, port)), 0);
        return socket;
    }
    // Client sends, host reads and answers, client reads; then the clock moves one step.
    void Step(sEnd& client, sEnd& host) {
        client.transport->SendStep();
        host.transport->ReceiveStep();
        host.transport->SendStep();
        client.transport->ReceiveStep();
        now += kStep;
    }
    // What one end sent, oldest first, as bytes.
    std::vector<Bytes> SentBy(const sEnd& end) {
        std::vector<Bytes> result;
        for (const sScriptedDatagram& datagram : network.Sent())
            if (datagram.socket == end.socket) result.push_back(datagram.bytes);
        return result;
    }
    void Connect(sEnd& client, sEnd& host) {
        client.transport->ClaimConnection(host.address);
        const Bytes join(152, 7);
        ASSERT_TRUE(client.transport->QueuePacket(client.socket, host.address, cNetworkConsoleSend::kKindConnect,
                                                  join.data(), 152, false));
        Step(client, host);
        ASSERT_GE(host.transport->FindConnection(client.address), 0);
        sSockAddr from;
        int32_t kind = -1;
        uint8_t buffer[200];
        ASSERT_EQ(host.transport->ReceivePacket(host.socket, &from, &kind, buffer, 200, false), 152);
        EXPECT_EQ(kind, cNetworkConsoleSend::kKindConnect);
        ASSERT_TRUE(host.transport->QueuePacket(host.socket, client.address, cNetworkConsoleSend::kKindAccepted,
                                                nullptr, 0, false));
        Step(client, host);
        ASSERT_EQ(client.transport->ReceivePacket(client.socket, &from, &kind, buffer, 200, false), 0);
        EXPECT_EQ(kind, cNetworkConsoleSend::kKindAccepted);
    }
    bool SendData(sEnd& from, const sEnd& to, int32_t kind, uint32_t value, int32_t length = 4) {
        Bytes payload(size_t(length), 0);
        std::memcpy(payload.data(), &value, 4);
        return from.transport->QueuePacket(from.socket, to.address, kind, payload.data(), length, false);
    }
    // The values of the data datagrams waiting at an end, in delivery order.
    std::vector<uint32_t> Drain(sEnd& end) {
        std::vector<uint32_t> values;
        uint8_t buffer[cNetworkConsoleSend::kMaxPayload];
        int32_t kind = 0;
        sSockAddr from;
        for (;;) {
            const int32_t length = end.transport->ReceivePacket(end.socket, &from, &kind, buffer, sizeof buffer, false);
            if (length < 0) break;
            if (length < 4) continue;
            uint32_t value = 0;
            std::memcpy(&value, buffer, 4);
            values.push_back(value);
        }
        return values;
    }
};

} // namespace

TEST(ConsoleSendWideningTest, WidensTenBitNumbersAgainstTheLastKnown) {
    struct sCase {
        uint32_t low10;
        uint32_t last;
        uint32_t expected;
    };
    // Receiver: against the last gap-free number.
    const sCase sequences[] = {{1, 0, 1},          {1, 1024, 1025},  {2, 1020, 1026},    {1020, 1026, 1020},
                               {0, 1023, 1024},    {600, 100, 600},  {1000, 1100, 1000}, {5, 3000, 3077},
                               {1023, 2048, 2047}, {511, 1023, 511}, {510, 1023, 1534}};
    for (const sCase& c : sequences)
        EXPECT_EQ(cNetworkConsoleSend::WidenSequence(c.low10, c.last), c.expected) << c.low10 << " " << c.last;
    // Sender: against its own last assigned number; never above it once past 1,023.
    const sCase acks[] = {{3, 1030, 1027}, {10, 1030, 10}, {6, 1030, 1030}, {1000, 5, 1000}, {0, 2050, 2048}};
    for (const sCase& c : acks)
        EXPECT_EQ(cNetworkConsoleSend::WidenAck(c.low10, c.last), c.expected) << c.low10 << " " << c.last;
    for (int32_t kind = 0; kind < 16; ++kind) {
        const bool reliable = kind <= 4 || kind == 6 || kind == 7 || kind == 9 || kind == 10;
        EXPECT_EQ(cNetworkConsoleSend::IsReliableKind(kind), reliable) << kind;
        EXPECT_EQ(cNetworkConsoleSend::KindQueue(kind), reliable ? 1 : 2) << kind;
    }
}

TEST_F(ConsoleSendTest, HeadersOfConnectionAndConnectionlessDatagrams) {
    sEnd host = Make(kHostIp, true);
    sEnd client = Make(kClientIp, false);
    // A connection datagram needs its connection.
    const Bytes join(152, 7);
    EXPECT_FALSE(client.transport->QueuePacket(client.socket, host.address, 0, join.data(), 152, false));
    Connect(client, host);
    const std::vector<Bytes> clientSent = SentBy(client);
    ASSERT_FALSE(clientSent.empty());
    // "CONNECT": length 152 + 6 = 158, kind 0, sequence 1, nothing acknowledged yet.
    const Bytes& connect = clientSent[0];
    ASSERT_EQ(connect.size(), 160u);
    EXPECT_EQ(Bytes(connect.begin(), connect.begin() + 8), (Bytes{158, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(connect[8], 7);
    // The host's acceptance: sequence 1 and the "CONNECT" acknowledged.
    const Bytes accepted = SentBy(host).at(0);
    EXPECT_EQ(Bytes(accepted.begin(), accepted.end()), (Bytes{6, 0, 1, 1, 1, 0, 0, 0}));

    // Connectionless: 3, 0, kind, payload; the source and kind come back with the payload.
    const uint8_t probe[9] = {170, 1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(client.transport->QueuePacket(client.socket, MakeSockAddr(kHostIp, kPort), 5, probe, 9, true));
    Step(client, host);
    const Bytes loose = SentBy(client).back();
    EXPECT_EQ(Bytes(loose.begin(), loose.begin() + 4), (Bytes{3, 0, 5, 170}));
    uint8_t buffer[16] = {};
    sSockAddr from;
    int32_t kind = -1;
    EXPECT_EQ(host.transport->ReceivePacket(host.socket, &from, &kind, buffer, 4, false), -1);
    EXPECT_EQ(host.transport->ReceivePacket(host.socket, &from, &kind, buffer, 4, true), 9);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(SockAddrHost(from), kClientIp);
    EXPECT_EQ(buffer[3], 3);
    EXPECT_EQ(buffer[4], 0); // only four bytes copied
    EXPECT_EQ(host.transport->ReceivePacket(host.socket, &from, &kind, buffer, 16, true), -1);
    EXPECT_EQ(host.transport->FreeReceiveBuffers(), cNetworkConsoleSend::kPoolSize);
    // A connectionless datagram without a destination address is freed unsent.
    const int32_t freeBefore = client.transport->FreeSendBuffers();
    ASSERT_TRUE(client.transport->QueuePacket(client.socket, MakeSockAddr(0, kPort), 5, probe, 9, true));
    client.transport->SendStep();
    for (const sScriptedDatagram& datagram : network.Sent())
        EXPECT_NE(SockAddrHost(datagram.to), 0u);
    EXPECT_EQ(client.transport->FreeSendBuffers(), freeBefore);
}

TEST_F(ConsoleSendTest, GapHeldBackAcknowledgedWithTheBitmapAndFilledByTheResend) {
    sEnd host = Make(kHostIp, true);
    sEnd client = Make(kClientIp, false);
    Connect(client, host);
    // Channel-1 data 2 to 5 (the "CONNECT" was 1): the fourth datagram is lost once.
    bool dropped = false;
    network.SetFate([&](const sScriptedDatagram& datagram, uint64_t) {
        if (!dropped && datagram.socket == client.socket && KindOf(datagram.bytes) == 6 &&
            SequenceOf(datagram.bytes) == 4) {
            dropped = true;
            return eDatagramFate::Drop;
        }
        return eDatagramFate::Deliver;
    });
    for (uint32_t value = 2; value <= 5; ++value)
        ASSERT_TRUE(SendData(client, host, 6, value));
    client.transport->SendStep();
    host.transport->ReceiveStep();
    // 1, 2, 3 and 5 arrived: acknowledgement 3 with bit 1 for number 5; 5 waits for 4.
    EXPECT_EQ(Drain(host), (std::vector<uint32_t>{2, 3}));
    ASSERT_TRUE(SendData(host, client, 5, 99));
    host.transport->SendStep();
    const Bytes answer = SentBy(host).back();
    EXPECT_EQ(AckOf(answer), 3u);
    EXPECT_EQ(BitmapOf(answer), 0b10u);
    client.transport->ReceiveStep();
    // The backlog counts from the acknowledgement: 4 and 5.
    EXPECT_EQ(client.transport->GetBacklog(host.address), 2);
    for (int i = 0; i < 24; ++i)
        Step(client, host);
    EXPECT_EQ(Drain(host), (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(client.transport->GetBacklog(host.address), 0);
}

TEST_F(ConsoleSendTest, ResendIntervalFollowsPassDelayEstimateAndItsCap) {
    // Nobody answers, so the one open reliable datagram goes out again each interval:
    // 0.06 + 0.05 + e, where e is 0.1 without delay samples, the level's mean with one to four,
    // else the samples' mean, at most 0.45. Steps are 1/32 s.
    // With `recycled`, as many earlier datagrams took 0.25 s each: the later ones reuse their ring
    // entries, so those delays leave the mean (0.1 s, 0.21 s) instead of raising it to 0.35 s.
    struct sCase {
        int32_t samples;
        double delay;
        int32_t steps;
        int32_t recycled = 0;
    };
    const sCase cases[] = {{0, 0.0, 7},       // 0.21 s
                           {2, 1.0, 10},      // the level's mean 0.2: 0.31 s
                           {5, 0.25, 12},     // 0.36 s
                           {5, 1.0, 18},      // 0.45: 0.56 s
                           {32, 0.1, 7, 32}}; // 0.21 s
    for (const sCase& c : cases) {
        sEnd client = Make(kClientIp, false);
        client.transport->SetLatencyLevel(0, 0.3f, 0.1f, 0.0f, 1.0f);
        const SOCKET peer = Bare(kHostIp, kPort);
        const sSockAddr hostAddress = MakeSockAddr(kHostIp, kPort);
        client.transport->ClaimConnection(hostAddress);
        if (c.recycled > 0) {
            for (int32_t i = 0; i < c.recycled; ++i)
                ASSERT_TRUE(SendData(client, {nullptr, peer, hostAddress}, 6, 0));
            now += 0.25;
            const Bytes ack = Datagram(8, 0, uint32_t(c.recycled), 0);
            network.SendTo(peer, ack.data(), int32_t(ack.size()), MakeSockAddr(kClientIp, kPort));
            client.transport->ReceiveStep();
        }
        for (int32_t i = 0; i < c.samples; ++i)
            ASSERT_TRUE(SendData(client, {nullptr, peer, hostAddress}, 6, 0));
        now += c.delay;
        if (c.samples > 0) {
            const Bytes ack = Datagram(8, 0, uint32_t(c.recycled + c.samples), 0);
            network.SendTo(peer, ack.data(), int32_t(ack.size()), MakeSockAddr(kClientIp, kPort));
            client.transport->ReceiveStep();
        }
        ASSERT_TRUE(SendData(client, {nullptr, peer, hostAddress}, 6, 1));
        std::vector<double> times;
        client.transport->SetDatagramHooks(
            [&](int32_t, const uint8_t* bytes, int32_t) {
                if ((bytes[2] & 15) == 6) times.push_back(now);
            },
            nullptr);
        for (int i = 0; i < 60; ++i) {
            client.transport->SendStep();
            now += kStep;
        }
        ASSERT_GE(times.size(), 3u) << c.samples;
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_DOUBLE_EQ(times[i] - times[i - 1], c.steps * kStep) << c.samples << " " << c.delay;
        client.transport->UnregisterSocket(client.socket);
        network.CloseSocket(client.socket);
        network.CloseSocket(peer);
    }
}

TEST_F(ConsoleSendTest, ReliableCountsTellFirstSendsFromResendsAndTimeTheAcknowledgement) {
    // One reliable datagram that nobody answers for 60 steps goes out at steps 0, 7, ..., 56 (the
    // interval of 0.21 s is 7 steps of 1/32 s): once and eight times again. The unreliable one
    // beside it is not counted. The acknowledgement comes at step 60: 1.875 s after the queueing.
    sEnd client = Make(kClientIp, false);
    const SOCKET peer = Bare(kHostIp, kPort);
    const sSockAddr hostAddress = MakeSockAddr(kHostIp, kPort);
    client.transport->ClaimConnection(hostAddress);
    ASSERT_TRUE(SendData(client, {nullptr, peer, hostAddress}, 5, 0));
    ASSERT_TRUE(SendData(client, {nullptr, peer, hostAddress}, 6, 1));
    for (int i = 0; i < 60; ++i) {
        client.transport->SendStep();
        now += kStep;
    }
    const Bytes ack = Datagram(8, 0, 1, 0);
    network.SendTo(peer, ack.data(), int32_t(ack.size()), MakeSockAddr(kClientIp, kPort));
    client.transport->ReceiveStep();
    const cNetworkConsoleSend::sReliableCounts counts = client.transport->ReliableCounts();
    EXPECT_EQ(counts.sent, 1);
    EXPECT_EQ(counts.resent, 8);
    EXPECT_EQ(counts.acknowledged, 1);
    EXPECT_EQ(counts.timed, 1);
    EXPECT_DOUBLE_EQ(counts.delaySum, 1.875);
    EXPECT_DOUBLE_EQ(counts.longestDelay, 1.875);
    EXPECT_EQ(cNetworkConsoleSend::DescribeCounts(counts),
              "cNetworkConsoleSend: reliable datagrams sent 1, resent 8 (88.9 % of the sends), acknowledged 1; 1 "
              "timed: 1875 ms on average, at most 1875 ms");
    // Two more, acknowledged at once and after 0.5 s: the mean and the longest move apart.
    ASSERT_TRUE(SendData(client, {nullptr, peer, hostAddress}, 6, 2));
    ASSERT_TRUE(SendData(client, {nullptr, peer, hostAddress}, 6, 3));
    client.transport->SendStep();
    const Bytes ackTwo = Datagram(8, 0, 2, 0);
    network.SendTo(peer, ackTwo.data(), int32_t(ackTwo.size()), MakeSockAddr(kClientIp, kPort));
    client.transport->ReceiveStep();
    now += 0.5;
    const Bytes ackThree = Datagram(8, 0, 3, 0);
    network.SendTo(peer, ackThree.data(), int32_t(ackThree.size()), MakeSockAddr(kClientIp, kPort));
    client.transport->ReceiveStep();
    EXPECT_EQ(cNetworkConsoleSend::DescribeCounts(client.transport->ReliableCounts()),
              "cNetworkConsoleSend: reliable datagrams sent 3, resent 8 (72.7 % of the sends), acknowledged 3; 3 "
              "timed: 792 ms on average, at most 1875 ms");
    // Forty queued at once and acknowledged together: the ring kept the samples of the last 32
    // only (numbers 12 to 43), so eight of them go untimed.
    for (uint32_t value = 0; value < 40; ++value)
        ASSERT_TRUE(SendData(client, {nullptr, peer, hostAddress}, 6, value));
    const Bytes ackAll = Datagram(8, 0, 43, 0);
    network.SendTo(peer, ackAll.data(), int32_t(ackAll.size()), MakeSockAddr(kClientIp, kPort));
    client.transport->ReceiveStep();
    EXPECT_EQ(client.transport->ReliableCounts().acknowledged, 43);
    EXPECT_EQ(client.transport->ReliableCounts().timed, 35);
    client.transport->UnregisterSocket(client.socket);
    network.CloseSocket(client.socket);
    network.CloseSocket(peer);
}

TEST_F(ConsoleSendTest, DelayEstimateTakesTheLargestRecentDelays) {
    sEnd client = Make(kClientIp, false);
    const SOCKET peer = Bare(kHostIp, kPort);
    const sSockAddr hostAddress = MakeSockAddr(kHostIp, kPort);
    int32_t level = -1;
    EXPECT_FLOAT_EQ(client.transport->EstimateDelay(hostAddress, &level), 1.0f);
    client.transport->ClaimConnection(hostAddress);
    EXPECT_FLOAT_EQ(client.transport->EstimateDelay(hostAddress, &level), 0.1f);
    EXPECT_EQ(level, 0);
    // Five datagrams queued 0.1 s apart from t = 100; none sent, none acknowledged.
    now = 100.0;
    ASSERT_TRUE(SendData(client, {nullptr, peer, hostAddress}, 6, 1));
    now = 100.25;
    // One outstanding: its own age.
    EXPECT_NEAR(client.transport->EstimateDelay(hostAddress), 0.25, 1e-6);
    for (int i = 2; i <= 5; ++i) {
        now = 100.0 + 0.1 * (i - 1);
        ASSERT_TRUE(SendData(client, {nullptr, peer, hostAddress}, 6, i));
    }
    // At 101: ages 1.0, 0.9, 0.8, 0.7, 0.6; the mean of the four largest.
    now = 101.0;
    EXPECT_NEAR(client.transport->EstimateDelay(hostAddress), 0.85, 1e-6);
    // The peer acknowledges 1-3 at 101: measured delays 1.0, 0.9, 0.8 stay in the ring.
    const Bytes ack = Datagram(8, 0, 3, 0);
    network.SendTo(peer, ack.data(), int32_t(ack.size()), MakeSockAddr(kClientIp, kPort));
    client.transport->ReceiveStep();
    EXPECT_EQ(client.transport->GetBacklog(hostAddress), 2);
    // At 101.6: numbers 5, 4 (open: 1.2, 1.3) and 3, 2 (measured: 0.8, 0.9).
    now = 101.6;
    EXPECT_NEAR(client.transport->EstimateDelay(hostAddress), (1.2 + 1.3 + 0.8 + 0.9) / 4, 1e-6);
    // An older acknowledgement changes nothing.
    const Bytes old = Datagram(8, 0, 2, 0);
    network.SendTo(peer, old.data(), int32_t(old.size()), MakeSockAddr(kClientIp, kPort));
    client.transport->ReceiveStep();
    EXPECT_EQ(client.transport->GetBacklog(hostAddress), 2);
    // Neither does one of numbers never sent.
    const Bytes future = Datagram(8, 0, 9, 0);
    network.SendTo(peer, future.data(), int32_t(future.size()), MakeSockAddr(kClientIp, kPort));
    client.transport->ReceiveStep();
    EXPECT_EQ(client.transport->GetBacklog(hostAddress), 2);
    // Measured delays stop at 1.8 s: 4 and 5 acknowledged at 103 (ages 2.7 and 2.6).
    now = 103.0;
    const Bytes late = Datagram(8, 0, 5, 0);
    network.SendTo(peer, late.data(), int32_t(late.size()), MakeSockAddr(kClientIp, kPort));
    client.transport->ReceiveStep();
    EXPECT_EQ(client.transport->GetBacklog(hostAddress), 0);
    EXPECT_NEAR(client.transport->EstimateDelay(hostAddress), (1.8 + 1.8 + 0.8 + 0.9) / 4, 1e-6);
}

TEST_F(ConsoleSendTest, IdleConnectionsKeepAliveEveryHalfSecond) {
    sEnd host = Make(kHostIp, true);
    sEnd client = Make(kClientIp, false);
    Connect(client, host);
    std::vector<double> clientSends;
    client.transport->SetDatagramHooks(
        [&](int32_t, const uint8_t* bytes, int32_t length) {
            EXPECT_EQ(length, 8);
            EXPECT_EQ(bytes[2] & 15, cNetworkConsoleSend::kKindKeepAlive);
            clientSends.push_back(now);
        },
        nullptr);
    for (int i = 0; i < 200; ++i)
        Step(client, host);
    // Queued at the first step more than 0.5 s after the last send (17 steps), sent at the next.
    ASSERT_GE(clientSends.size(), 10u);
    for (size_t i = 1; i < clientSends.size(); ++i)
        EXPECT_DOUBLE_EQ(clientSends[i] - clientSends[i - 1], 18 * kStep);
    // Keep-alives are never delivered, and they carry the acknowledgement.
    EXPECT_TRUE(Drain(host).empty());
    EXPECT_EQ(AckOf(SentBy(client).back()), 1u);
    EXPECT_LT(host.transport->SecondsSinceReceive(client.address), 0.6f);
    // A connection without a socket has nobody to keep alive.
    const sSockAddr stranger = MakeSockAddr(0x7F000003u, kPort);
    client.transport->ClaimConnection(stranger);
    for (int i = 0; i < 40; ++i)
        Step(client, host);
    for (const sScriptedDatagram& datagram : network.Sent())
        EXPECT_NE(SockAddrHost(datagram.to), 0x7F000003u);
}

TEST_F(ConsoleSendTest, LoadRuleShedsOnlyLongUnreliableDatagramsOnTheHost) {
    sEnd host = Make(kHostIp, true);
    sEnd client = Make(kClientIp, false);
    Connect(client, host);
    // Half a datagram each: every second one reaches 1.0.
    host.transport->SetLatencyLevel(0, 999.0f, 0.0f, 0.5f, 1.0f);
    client.transport->SetLatencyLevel(0, 999.0f, 0.0f, 0.5f, 1.0f);
    // Payloads of 25 bytes make 33-byte datagrams; 24 make 32.
    for (uint32_t value = 1; value <= 4; ++value)
        ASSERT_TRUE(SendData(host, client, 5, value, 25));
    for (uint32_t value = 11; value <= 14; ++value)
        ASSERT_TRUE(SendData(host, client, 5, value, 24));
    // The joining side sheds nothing.
    for (uint32_t value = 21; value <= 24; ++value)
        ASSERT_TRUE(SendData(client, host, 5, value, 25));
    // Reliable datagrams are never shed.
    ASSERT_TRUE(SendData(host, client, 6, 31, 100));
    Step(client, host);
    EXPECT_EQ(Drain(client), (std::vector<uint32_t>{31, 1, 3, 11, 12, 13, 14}));
    EXPECT_EQ(Drain(host), (std::vector<uint32_t>{21, 22, 23, 24}));
    EXPECT_FLOAT_EQ(host.transport->GetSendWeight(client.address), 1.0f);
    // Only the reliable one waits for its acknowledgement: shed datagrams went back to the pool.
    EXPECT_EQ(host.transport->FreeSendBuffers(), cNetworkConsoleSend::kPoolSize - 1);
    // The sum keeps what passed 1.0: at 0.4 a datagram the sums run 0.4, 0.8, 1.2 (shed, 0.2 kept),
    // 0.6, 1.0 (shed), 0.4, so the third and the fifth go; starting again from 0 would shed the sixth.
    Step(client, host);
    host.transport->SetLatencyLevel(0, 999.0f, 0.0f, 0.4f, 1.0f);
    for (uint32_t value = 41; value <= 46; ++value)
        ASSERT_TRUE(SendData(host, client, 5, value, 25));
    Step(client, host);
    std::vector<uint32_t> kept;
    for (uint32_t value : Drain(client))
        if (value > 40) kept.push_back(value);
    EXPECT_EQ(kept, (std::vector<uint32_t>{41, 42, 44, 46}));
}

TEST_F(ConsoleSendTest, AnswersForAnAddressWithoutConnection) {
    sEnd client = Make(kClientIp, false);
    const sSockAddr nobody = MakeSockAddr(0x7F000009u, kPort);
    int32_t level = 5;
    EXPECT_FLOAT_EQ(client.transport->SecondsSinceReceive(nobody), 666.0f);
    EXPECT_EQ(client.transport->GetBacklog(nobody), 100);
    EXPECT_FLOAT_EQ(client.transport->EstimateDelay(nobody, &level), 1.0f);
    EXPECT_FLOAT_EQ(client.transport->GetSendWeight(nobody), 1.0f);
    EXPECT_EQ(client.transport->FindConnection(nobody), -1);
    // Claimed: the port is not compared, and a second claim makes no second record. Silence counts
    // from the claim, not from when the record was last reset.
    now += 10.0;
    client.transport->ClaimConnection(nobody);
    client.transport->ClaimConnection(MakeSockAddr(0x7F000009u, 4321));
    EXPECT_EQ(client.transport->FindConnection(MakeSockAddr(0x7F000009u, 77)), 0);
    client.transport->ClaimConnection(MakeSockAddr(0x7F00000Au, kPort));
    EXPECT_EQ(client.transport->FindConnection(MakeSockAddr(0x7F00000Au, kPort)), 1);
    EXPECT_EQ(client.transport->GetBacklog(nobody), 0);
    EXPECT_FLOAT_EQ(client.transport->SecondsSinceReceive(nobody), 0.0f);
    now += 2.5;
    EXPECT_FLOAT_EQ(client.transport->SecondsSinceReceive(nobody), 2.5f);
}

TEST_F(ConsoleSendTest, UnknownSourcesAndASeventeenthAddressAreIgnored) {
    sEnd host = Make(kHostIp, false);
    const Bytes connect = Datagram(0, 1, 0, 0, Bytes(152, 1));
    const SOCKET early = Bare(0x7F000002u, kPort);
    network.SendTo(early, connect.data(), int32_t(connect.size()), host.address);
    host.transport->ReceiveStep();
    // Not accepting: nothing claimed.
    EXPECT_EQ(host.transport->FindConnection(MakeSockAddr(0x7F000002u, kPort)), -1);
    host.transport->SetAccepting(true);
    std::vector<SOCKET> peers{early};
    for (uint32_t n = 3; n <= 18; ++n)
        peers.push_back(Bare(0x7F000000u + n, kPort));
    for (SOCKET peer : peers)
        network.SendTo(peer, connect.data(), int32_t(connect.size()), host.address);
    // Data from an address that never sent "CONNECT" is dropped too.
    const SOCKET stranger = Bare(0x7F000020u, kPort);
    const Bytes data = Datagram(6, 1, 0, 0, Bytes(4, 2));
    network.SendTo(stranger, data.data(), int32_t(data.size()), host.address);
    host.transport->ReceiveStep();
    for (uint32_t n = 2; n <= 17; ++n)
        EXPECT_GE(host.transport->FindConnection(MakeSockAddr(0x7F000000u + n, kPort)), 0) << n;
    EXPECT_EQ(host.transport->FindConnection(MakeSockAddr(0x7F000012u, kPort)), -1);
    EXPECT_EQ(host.transport->FindConnection(MakeSockAddr(0x7F000020u, kPort)), -1);
    int32_t delivered = 0;
    uint8_t buffer[200];
    int32_t kind = -1;
    while (host.transport->ReceivePacket(host.socket, nullptr, &kind, buffer, 200, false) == 152)
        ++delivered;
    EXPECT_EQ(delivered, 16);
    EXPECT_EQ(host.transport->FreeReceiveBuffers(), cNetworkConsoleSend::kPoolSize);
}

TEST_F(ConsoleSendTest, HostileDatagramsAreDroppedBeforeAnyFieldIsRead) {
    sEnd host = Make(kHostIp, true);
    const SOCKET peer = Bare(kClientIp, kPort);
    const sSockAddr peerAddress = MakeSockAddr(kClientIp, kPort);
    auto send = [&](const Bytes& bytes) {
        network.SendTo(peer, bytes.data(), int32_t(bytes.size()), host.address);
        host.transport->ReceiveStep();
    };
    send(Datagram(0, 1, 0, 0, Bytes(152, 1)));
    ASSERT_EQ(host.transport->FindConnection(peerAddress), 0);
    uint8_t buffer[4096];
    ASSERT_EQ(host.transport->ReceivePacket(host.socket, nullptr, nullptr, buffer, sizeof buffer, false), 152);
    struct sCase {
        const char* name;
        Bytes bytes;
    };
    Bytes longField = Datagram(6, 2, 0, 0, Bytes(4, 9));
    longField[0] = 200; // says 202 bytes
    Bytes shortField = Datagram(6, 2, 0, 0, Bytes(4, 9));
    shortField[0] = 6; // says 8 bytes
    const sCase dropped[] = {
        {"empty", {}},
        {"two bytes", {3, 0}},
        {"seven bytes", {5, 0, 6, 2, 0, 0, 0}},
        {"length field too long", longField},
        {"length field too short", shortField},
        {"oversized", Bytes(3000, 0xAB)},
        {"zero length field", Bytes(8, 0)},
    };
    for (const sCase& c : dropped) {
        send(c.bytes);
        EXPECT_EQ(host.transport->ReceivePacket(host.socket, nullptr, nullptr, buffer, sizeof buffer, false), -1)
            << c.name;
        EXPECT_EQ(host.transport->ReceivePacket(host.socket, nullptr, nullptr, buffer, sizeof buffer, true), -1)
            << c.name;
    }
    EXPECT_EQ(host.transport->FreeReceiveBuffers(), cNetworkConsoleSend::kPoolSize);
    // Unused kinds are carried, not acted on: 9 takes its reliable number, 11-15 are unreliable.
    send(Datagram(9, 2, 0, 0, Bytes(2, 9)));
    for (int32_t kind = 11; kind <= 15; ++kind)
        send(Datagram(kind, 0, 0, 0));
    send(Datagram(6, 3, 0, 0, Bytes(4, 6)));
    std::vector<int32_t> kinds;
    int32_t kind = -1;
    while (host.transport->ReceivePacket(host.socket, nullptr, &kind, buffer, sizeof buffer, false) >= 0)
        kinds.push_back(kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{9, 6, 11, 12, 13, 14, 15}));
    // The smallest connectionless datagram has an empty payload.
    send({3, 0, 5});
    EXPECT_EQ(host.transport->ReceivePacket(host.socket, nullptr, &kind, buffer, sizeof buffer, true), 0);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(host.transport->FreeReceiveBuffers(), cNetworkConsoleSend::kPoolSize);
}

// A peer that numbers its reliable datagrams far ahead of a gap it never fills would hold buffers
// of the pool every connection shares until nothing else could arrive: a queue holds 64 behind a
// gap, the rest is dropped unacknowledged and taken once the gap is filled.
TEST_F(ConsoleSendTest, APeerHoldsAtMostSixtyFourDatagramsBehindAGap) {
    sEnd host = Make(kHostIp, true);
    const SOCKET peer = Bare(kClientIp, kPort);
    auto send = [&](const Bytes& bytes) {
        network.SendTo(peer, bytes.data(), int32_t(bytes.size()), host.address);
        host.transport->ReceiveStep();
    };
    send(Datagram(0, 1, 0, 0, Bytes(152, 1)));
    uint8_t buffer[4096];
    ASSERT_EQ(host.transport->ReceivePacket(host.socket, nullptr, nullptr, buffer, sizeof buffer, false), 152);
    const auto data = [](uint32_t sequence) {
        Bytes value(4, 0);
        std::memcpy(value.data(), &sequence, 4);
        return Datagram(6, sequence, 0, 0, value);
    };
    const auto run = [](uint32_t first, uint32_t last) {
        std::vector<uint32_t> values;
        for (uint32_t sequence = first; sequence <= last; ++sequence)
            values.push_back(sequence);
        return values;
    };
    // 2 to 11 arrive in order and wait unread; 12 is missing; 13 to 112 come: the 10 in order and
    // 64 behind the gap are held.
    for (uint32_t sequence = 2; sequence <= 11; ++sequence)
        send(data(sequence));
    for (uint32_t sequence = 13; sequence <= 112; ++sequence)
        send(data(sequence));
    EXPECT_EQ(host.transport->FreeReceiveBuffers(), cNetworkConsoleSend::kPoolSize - 74);
    EXPECT_EQ(Drain(host), run(2, 11));
    // The gap filled: 12 and the 64 held (13 to 76) in order; 77 on are no longer behind a gap.
    send(data(12));
    EXPECT_EQ(Drain(host), run(12, 76));
    send(data(77));
    EXPECT_EQ(Drain(host), std::vector<uint32_t>{77});
    EXPECT_EQ(host.transport->FreeReceiveBuffers(), cNetworkConsoleSend::kPoolSize);
}

TEST_F(ConsoleSendTest, DuplicatesAndReplayedNumbersAreDeliveredOnce) {
    sEnd host = Make(kHostIp, true);
    sEnd client = Make(kClientIp, false);
    Connect(client, host);
    network.SetFate([&](const sScriptedDatagram& datagram, uint64_t) {
        return datagram.socket == client.socket ? eDatagramFate::Duplicate : eDatagramFate::Deliver;
    });
    for (uint32_t value = 2; value <= 6; ++value)
        ASSERT_TRUE(SendData(client, host, 6, value));
    Step(client, host);
    EXPECT_EQ(Drain(host), (std::vector<uint32_t>{2, 3, 4, 5, 6}));
    // An old datagram played again: dropped, though its acknowledgement is still read.
    network.SetFate(nullptr);
    Bytes replay;
    for (const Bytes& sent : SentBy(client))
        if (KindOf(sent) == 6 && SequenceOf(sent) == 3) replay = sent;
    ASSERT_FALSE(replay.empty());
    const SOCKET forger = Bare(kClientIp, 2000); // same address, other port: the same connection
    network.SendTo(forger, replay.data(), int32_t(replay.size()), host.address);
    host.transport->ReceiveStep();
    EXPECT_TRUE(Drain(host).empty());
    EXPECT_EQ(host.transport->FreeReceiveBuffers(), cNetworkConsoleSend::kPoolSize);
}

TEST_F(ConsoleSendTest, TheThousandTwentyFifthDatagramIsWidened) {
    sEnd host = Make(kHostIp, true);
    sEnd client = Make(kClientIp, false);
    Connect(client, host);
    // Number 1 was the "CONNECT"; data runs from 2 to 1,030 and crosses the 10-bit wrap.
    std::vector<uint32_t> received;
    uint32_t next = 2;
    for (int step = 0; step < 4000 && received.size() < 1029; ++step) {
        while (next <= 1030 && client.transport->GetBacklog(host.address) < 100)
            ASSERT_TRUE(SendData(client, host, 6, next++));
        Step(client, host);
        for (uint32_t value : Drain(host))
            received.push_back(value);
    }
    ASSERT_EQ(received.size(), 1029u);
    for (uint32_t i = 0; i < received.size(); ++i)
        ASSERT_EQ(received[i], i + 2);
    // Number 1,025 travelled as 1 with zero high bits.
    bool seen = false;
    for (const Bytes& sent : SentBy(client)) {
        if (KindOf(sent) != 6) continue;
        uint32_t value = 0;
        std::memcpy(&value, sent.data() + 8, 4);
        if (value != 1025) continue;
        EXPECT_EQ(sent[3], 1);
        EXPECT_EQ(sent[2] >> 6, 0);
        seen = true;
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(client.transport->LastSequence(host.address), 1030u);
}

TEST_F(ConsoleSendTest, ChannelOneArrivesInOrderThroughLossDuplicatesAndReordering) {
    sEnd host = Make(kHostIp, true);
    sEnd client = Make(kClientIp, false);
    Connect(client, host);
    network.SetRandomFate(0.2, 0.05, 0.1, 20);
    network.SetHoldSends(3);
    std::vector<uint32_t> atHost;
    std::vector<uint32_t> atClient;
    uint32_t next = 1000;
    for (int step = 0; step < 6000 && (atHost.size() < 300 || atClient.size() < 300); ++step) {
        // Both ways, and unreliable traffic beside it.
        if (next < 1300 && client.transport->GetBacklog(host.address) < 60) {
            ASSERT_TRUE(SendData(client, host, 6, next));
            ASSERT_TRUE(SendData(host, client, 6, next + 10000));
            ASSERT_TRUE(SendData(client, host, 5, 7));
            ++next;
        }
        Step(client, host);
        for (uint32_t value : Drain(host))
            if (value != 7) atHost.push_back(value);
        for (uint32_t value : Drain(client))
            atClient.push_back(value);
    }
    ASSERT_EQ(atHost.size(), 300u);
    ASSERT_EQ(atClient.size(), 300u);
    for (uint32_t i = 0; i < 300; ++i) {
        ASSERT_EQ(atHost[i], 1000 + i);
        ASSERT_EQ(atClient[i], 11000 + i);
    }
    int32_t lost = 0;
    for (const sScriptedDatagram& datagram : network.Sent())
        lost += datagram.fate == eDatagramFate::Drop;
    EXPECT_GT(lost, 100);
}

TEST_F(ConsoleSendTest, BacklogOverTheLimitClosesAfterOneSecond) {
    for (int32_t backlog : {168, 169}) {
        sEnd client = Make(kClientIp, false);
        const SOCKET peer = Bare(kHostIp, kPort);
        const sSockAddr hostAddress = MakeSockAddr(kHostIp, kPort);
        client.transport->ClaimConnection(hostAddress);
        for (int32_t i = 0; i < backlog; ++i)
            ASSERT_TRUE(SendData(client, {nullptr, peer, hostAddress}, 6, uint32_t(i)));
        network.ClearSent();
        client.transport->SendStep();
        if (backlog == 168) {
            // Within the window of 24 beyond the acknowledgement.
            EXPECT_EQ(network.Sent().size(), 24u);
        } else {
            // Closing: every queued datagram goes out once more at once and is freed.
            EXPECT_EQ(network.Sent().size(), 169u);
            EXPECT_EQ(client.transport->FreeSendBuffers(), cNetworkConsoleSend::kPoolSize);
        }
        now += 0.96875;
        client.transport->SendStep();
        EXPECT_EQ(client.transport->FindConnection(hostAddress), 0) << backlog;
        now += kStep;
        client.transport->SendStep();
        EXPECT_EQ(client.transport->FindConnection(hostAddress), backlog == 168 ? 0 : -1) << backlog;
        client.transport->UnregisterSocket(client.socket);
        EXPECT_EQ(client.transport->FindConnection(hostAddress), -1);
        EXPECT_EQ(client.transport->FreeSendBuffers(), cNetworkConsoleSend::kPoolSize);
        network.CloseSocket(client.socket);
        network.CloseSocket(peer);
    }
}

TEST_F(ConsoleSendTest, SendFailuresKeepReliableDatagramsAndCloseAfterSixSilentSeconds) {
    sEnd host = Make(kHostIp, true);
    sEnd client = Make(kClientIp, false);
    Connect(client, host);
    // A would-block answer: the reliable datagram stays and goes out later; the unreliable is gone.
    ASSERT_TRUE(SendData(client, host, 6, 2));
    ASSERT_TRUE(SendData(client, host, 5, 3));
    network.FailSends(2, WSAEWOULDBLOCK);
    for (int i = 0; i < 12; ++i)
        Step(client, host);
    EXPECT_EQ(Drain(host), (std::vector<uint32_t>{2}));
    // Every send fails from here: after more than 6 s without a good send the connection closes.
    // The last good send was at most 12 steps ago.
    const double lastGood = now;
    network.FailSends(1000000, WSAENETDOWN);
    for (int i = 0; i < 250 && client.transport->FindConnection(host.address) >= 0; ++i)
        Step(client, host);
    EXPECT_EQ(client.transport->FindConnection(host.address), -1);
    EXPECT_GT(now - lastGood, 6.0 - 12 * kStep);
    EXPECT_LT(now - lastGood, 6.2);
    network.FailSends(0, 0);
}

TEST_F(ConsoleSendTest, ALaterCloseDeadlineKeepsTheEarlierOne) {
    for (const double later : {5.0, 0.5}) {
        sEnd client = Make(kClientIp, false);
        const sSockAddr hostAddress = MakeSockAddr(kHostIp, kPort);
        client.transport->ClaimConnection(hostAddress);
        client.transport->SetCloseDeadline(hostAddress, 1.0);
        client.transport->SetCloseDeadline(hostAddress, later);
        const double closesAt = now + std::min(later, 1.0);
        now = closesAt - 0.01;
        client.transport->SendStep();
        EXPECT_GE(client.transport->FindConnection(hostAddress), 0) << later;
        now = closesAt;
        client.transport->SendStep();
        EXPECT_EQ(client.transport->FindConnection(hostAddress), -1) << later;
        network.CloseSocket(client.socket);
    }
}

TEST_F(ConsoleSendTest, LatencyLevelRisesNoFurtherThanTheLastFilledLevel) {
    struct sCase {
        int32_t filled;
        int32_t expected;
    };
    // With nothing reliable outstanding the estimate is 0.1 s, above every level's maximum of 0.05 s.
    for (const sCase& c : {sCase{0, 0}, sCase{3, 2}, sCase{16, 15}}) {
        sEnd client = Make(kClientIp, false);
        for (int32_t i = 0; i < c.filled; ++i)
            client.transport->SetLatencyLevel(i, 0.05f, 0.01f, 0.0f, float(i + 1));
        const sSockAddr hostAddress = MakeSockAddr(kHostIp, kPort);
        client.transport->ClaimConnection(hostAddress);
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(SendData(client, {nullptr, INVALID_SOCKET, hostAddress}, 5, 0));
            now += 1.0;
        }
        int32_t level = -1;
        client.transport->EstimateDelay(hostAddress, &level);
        EXPECT_EQ(level, c.expected) << c.filled;
        EXPECT_FLOAT_EQ(client.transport->GetSendWeight(hostAddress), c.filled ? float(c.expected + 1) : 0.0f);
        network.CloseSocket(client.socket);
    }
}

TEST_F(ConsoleSendTest, LatencyLevelFallsWhenTheDelayDropsBelowItsMinimum) {
    sEnd host = Make(kHostIp, true);
    sEnd client = Make(kClientIp, false);
    client.transport->SetLatencyLevel(0, 0.5f, 0.0f, 0.0f, 1.0f);
    client.transport->SetLatencyLevel(1, 999.0f, 0.4f, 0.0f, 0.5f);
    Connect(client, host);
    // A reliable datagram nobody answers for a second raises the level...
    network.SetFate([&](const sScriptedDatagram& d, uint64_t) {
        return d.socket == client.socket ? eDatagramFate::Drop : eDatagramFate::Deliver;
    });
    ASSERT_TRUE(SendData(client, host, 6, 2));
    now += 1.0;
    ASSERT_TRUE(SendData(client, host, 5, 0));
    int32_t level = -1;
    client.transport->EstimateDelay(host.address, &level);
    EXPECT_EQ(level, 1);
    EXPECT_FLOAT_EQ(client.transport->GetSendWeight(host.address), 0.5f);
    // A delay between level 1's minimum and maximum keeps it there.
    ASSERT_TRUE(SendData(client, host, 5, 0));
    client.transport->EstimateDelay(host.address, &level);
    EXPECT_EQ(level, 1);
    // ...and prompt acknowledgements bring it back.
    network.SetFate(nullptr);
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(SendData(client, host, 6, uint32_t(100 + i)));
        Step(client, host);
        ASSERT_TRUE(SendData(host, client, 5, 0));
    }
    client.transport->EstimateDelay(host.address, &level);
    EXPECT_EQ(level, 0);
}

TEST_F(ConsoleSendTest, UnregisteringFreesWaitingDatagramsAndTheLastSocketClosesAll) {
    sEnd host = Make(kHostIp, true);
    sEnd client = Make(kClientIp, false);
    Connect(client, host);
    const SOCKET second = Bare(kHostIp, 1001);
    EXPECT_EQ(host.transport->RegisterSocket(second), 1);
    EXPECT_EQ(host.transport->RegisterSocket(second), 1);
    ASSERT_TRUE(host.transport->QueuePacket(second, client.address, 5, "x", 1, true));
    ASSERT_TRUE(client.transport->QueuePacket(client.socket, MakeSockAddr(kHostIp, 1001), 5, "y", 1, true));
    client.transport->SendStep();
    host.transport->ReceiveStep();
    host.transport->UnregisterSocket(second);
    EXPECT_EQ(host.transport->ReceivePacket(second, nullptr, nullptr, nullptr, 0, true), -1);
    EXPECT_EQ(host.transport->FindConnection(client.address), 0);
    host.transport->UnregisterSocket(host.socket);
    EXPECT_EQ(host.transport->FindConnection(client.address), -1);
    EXPECT_EQ(host.transport->FreeSendBuffers(), cNetworkConsoleSend::kPoolSize);
    EXPECT_EQ(host.transport->FreeReceiveBuffers(), cNetworkConsoleSend::kPoolSize);
    // Twelve sockets at most.
    for (int32_t i = 0; i < cNetworkConsoleSend::kMaxSockets; ++i)
        EXPECT_EQ(host.transport->RegisterSocket(500 + i), i);
    EXPECT_EQ(host.transport->RegisterSocket(600), -1);
}

TEST(ConsoleSendThreadsTest, PairOverRealLoopbackSocketsWithRunningThreads) {
    cPosixSocketBackend sockets;
    auto open = [&](uint32_t ip) {
        const SOCKET socket = sockets.Socket(AF_INET_WSA, SOCK_DGRAM_WSA, IPPROTO_VDP);
        uint32_t on = 1;
        EXPECT_EQ(sockets.IoctlSocket(socket, FIONBIO, &on), 0);
        EXPECT_EQ(sockets.Bind(socket, MakeSockAddr(ip, 0)), 0);
        return socket;
    };
    cNetworkConsoleSend::sOptions options;
    options.registerSingleton = false;
    options.sockets = &sockets;
    cNetworkConsoleSend host(options);
    cNetworkConsoleSend client(options);
    EXPECT_EQ(cNetworkConsoleSend::Instance(), nullptr);
    const SOCKET hostSocket = open(kHostIp);
    const SOCKET clientSocket = open(kClientIp);
    sSockAddr hostAddress;
    sockets.GetSockName(hostSocket, &hostAddress);
    host.RegisterSocket(hostSocket);
    client.RegisterSocket(clientSocket);
    host.SetAccepting(true);
    client.ClaimConnection(hostAddress);
    ASSERT_TRUE(client.QueuePacket(clientSocket, hostAddress, 0, "join", 4, false));
    for (uint32_t value = 0; value < 100; ++value)
        ASSERT_TRUE(client.QueuePacket(clientSocket, hostAddress, 6, &value, 4, false));
    std::vector<uint32_t> values;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (values.size() < 101 && std::chrono::steady_clock::now() < deadline) {
        uint32_t value = 0;
        int32_t kind = -1;
        sSockAddr from;
        if (host.ReceivePacket(hostSocket, &from, &kind, &value, 4, false) == 4) {
            values.push_back(kind == 0 ? 0xFFFFFFFFu : value);
            // The answer gives the host's side of the connection a socket, so it acknowledges.
            if (kind == 0) {
                EXPECT_TRUE(host.QueuePacket(hostSocket, from, 1, nullptr, 0, false));
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ASSERT_EQ(values.size(), 101u);
    EXPECT_EQ(values[0], 0xFFFFFFFFu);
    for (uint32_t i = 1; i < 101; ++i)
        ASSERT_EQ(values[i], i - 1);
    host.Stop();
    client.Stop();
    EXPECT_TRUE(host.IsStopped());
    sockets.CloseSocket(hostSocket);
    sockets.CloseSocket(clientSocket);
}
