// The online session client between a host and a client transport in one process, over the
// in-process loopback network with every datagram recorded: discovery (the probe and reply
// formats, what a client takes for a reply, ten probes per enumeration), the admission of a
// connection request with each refusal kind, a repeated request, and the silence of a host.
#include "online/NetworkClientXLive.h"
#include "online/NetworkHostXLive.h"
#include "online/OnlineService.h"
#include "online/SessionManager.h"

#include "net/messages/SessionMsgs.h"
#include "platform/socket/scripted/ScriptedSockets.h"
#include "support/NetworkTransports.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>

#include <cstring>
#include <map>

using platform::sSockAddr;

namespace {

constexpr uint32_t kHostIp = 0x7F000001;
constexpr uint32_t kClientIp = 0x7F000002;

class SessionClient : public ::testing::Test {
protected:
    void SetUp() override {
        auto scripted = std::make_unique<platform::cScriptedSocketBackend>();
        wire = scripted.get();
        platform::InstallSocketBackend(std::move(scripted));
        platform::SetBroadcastAddress(0x7FFFFFFF);
        cOnlineService::Install(std::make_unique<cOnlineService>());
        manager = CSessionManager::Instance() ? CSessionManager::Instance() : new CSessionManager(nullptr);
        manager->refusal = 0;
        manager->mode = CSessionManager::kModeLocal;
        hostConsole = std::make_unique<cNetworkConsoleSend>(TestConsoleOptions());
        clientConsole = std::make_unique<cNetworkConsoleSend>(TestConsoleOptions());
        host = std::make_unique<MNetworkHostXLive>(&hostOwner, hostConsole.get());
        host->bindAddress = kHostIp;
        client = std::make_unique<MNetworkClientXLive>(&clientOwner, clientConsole.get());
        client->bindAddress = kClientIp;
    }
    void TearDown() override {
        client.reset();
        host.reset();
        clientConsole.reset();
        hostConsole.reset();
        cOnlineService::Install(nullptr);
        platform::InstallSocketBackend(nullptr);
    }

    // One frame of 25 ms: both transports' work, then both datagram transports' steps.
    void Frame(bool hostAlive = true) {
        if (hostAlive) host->StepWork();
        client->StepWork();
        client->MergeFoundGames();
        if (hostAlive) hostConsole->SendStep();
        clientConsole->SendStep();
        if (hostAlive) hostConsole->ReceiveStep();
        clientConsole->ReceiveStep();
        TestNetworkClock() += 0.025;
    }
    void Frames(int32_t count, bool hostAlive = true) {
        for (int32_t i = 0; i < count; ++i)
            Frame(hostAlive);
    }

    // The datagrams the client sent to the discovery port.
    int32_t ProbesSent() {
        int32_t probes = 0;
        for (const platform::sScriptedDatagram& datagram : wire->Sent()) {
            if (platform::SockAddrPort(datagram.to) == platform::MapPort(platform::kDiscoveryPort) &&
                datagram.bytes.size() == 9)
                ++probes;
        }
        return probes;
    }
    // The kinds of the reliable datagrams that went from the host to the client, in the order of
    // their sequence numbers (resent copies once).
    std::vector<int32_t> HostKinds() {
        std::map<int32_t, int32_t> kinds;
        for (const platform::sScriptedDatagram& datagram : wire->Sent()) {
            if (platform::SockAddrHost(datagram.to) != kClientIp || datagram.bytes.size() < 8) continue;
            const int32_t sequence = datagram.bytes[3] | (datagram.bytes[2] >> 6) << 8;
            if (sequence != 0) kinds[sequence] = datagram.bytes[2] & 0x0F;
        }
        std::vector<int32_t> ordered;
        for (const auto& entry : kinds)
            ordered.push_back(entry.second);
        return ordered;
    }
    // Starts both, finds the game and sends the request.
    void Connect() {
        ASSERT_TRUE(host->Start());
        ASSERT_TRUE(client->Start());
        ASSERT_TRUE(client->StartEnumeration());
        Frames(40);
        ASSERT_EQ(client->FoundGames().size(), 1u);
        ASSERT_TRUE(client->ConnectToFoundGame(0));
        EXPECT_EQ(client->state, MNetworkClient::kStateConnecting);
        Frames(10);
    }

    platform::cScriptedSocketBackend* wire = nullptr;
    CSessionManager* manager = nullptr;
    cTestSessionOwner hostOwner, clientOwner;
    std::unique_ptr<cNetworkConsoleSend> hostConsole;
    std::unique_ptr<cNetworkConsoleSend> clientConsole;
    std::unique_ptr<MNetworkHostXLive> host;
    std::unique_ptr<MNetworkClientXLive> client;
};

tOnlineKeyId KeyId(uint8_t first) {
    tOnlineKeyId keyId{};
    keyId[0] = first;
    keyId[7] = 0x5A;
    return keyId;
}

} // namespace

TEST(Discovery, ProbeAndReplyLayout) {
    const tDiscoveryProbe probe = MakeDiscoveryProbe({1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(probe, (tDiscoveryProbe{170, 1, 2, 3, 4, 5, 6, 7, 8}));

    sOnlineAddress host;
    host.bytes[4] = 127;
    host.bytes[7] = 9;
    tOnlineKey key{};
    key[15] = 0xEE;
    std::vector<uint8_t> info(136, 0);
    info[0] = 0x11;
    info[135] = 0x22;
    const tDiscoveryReply reply = MakeDiscoveryReply(probe, KeyId(0x40), key, host, info.data());
    EXPECT_EQ(reply[0], 153);
    EXPECT_EQ(reply[1], 0);
    // "GameName" in 16-bit characters, then the terminating zero.
    EXPECT_EQ(reply[2], 'G');
    EXPECT_EQ(reply[3], 0);
    EXPECT_EQ(reply[4], 'a');
    EXPECT_EQ(reply[16], 'e');
    EXPECT_EQ(reply[18], 0);
    EXPECT_EQ(reply[66], 1);
    EXPECT_EQ(reply[73], 8);
    EXPECT_EQ(reply[74], 0x40);
    EXPECT_EQ(reply[81], 0x5A);
    EXPECT_EQ(reply[97], 0xEE);
    EXPECT_EQ(reply[102], 127);
    EXPECT_EQ(reply[105], 9);
    EXPECT_EQ(reply[134], 0x11);
    EXPECT_EQ(reply[269], 0x22);
    EXPECT_EQ(reply[328], 136);
    EXPECT_EQ(reply[329], 0);
    EXPECT_EQ(reply[331], 0);
    EXPECT_EQ(CheckDiscoveryReply(reply.data(), 332, probe), eReplyCheck::Reply);
}

TEST(Discovery, WhatAClientTakesForAReply) {
    const tDiscoveryProbe probe = MakeDiscoveryProbe({9, 8, 7, 6, 5, 4, 3, 2});
    const std::vector<uint8_t> info(136, 0);
    struct Case {
        const char* what;
        int32_t length;
        std::function<void(tDiscoveryReply&)> change;
        eReplyCheck expected;
    };
    const Case cases[] = {
        {"whole", 332, [](tDiscoveryReply&) {}, eReplyCheck::Reply},
        {"331 bytes", 331, [](tDiscoveryReply&) {}, eReplyCheck::NotReply},
        {"333 bytes", 333, [](tDiscoveryReply&) {}, eReplyCheck::NotReply},
        {"mark", 332, [](tDiscoveryReply& r) { r[0] = 170; }, eReplyCheck::NotReply},
        {"first echoed byte", 332, [](tDiscoveryReply& r) { r[66] ^= 1; }, eReplyCheck::NotReply},
        {"last echoed byte", 332, [](tDiscoveryReply& r) { r[73] ^= 0x80; }, eReplyCheck::NotReply},
        {"key kind 000", 332, [](tDiscoveryReply& r) { r[74] = 0x1F; }, eReplyCheck::Reply},
        {"key kind 001", 332, [](tDiscoveryReply& r) { r[74] = 0x20; }, eReplyCheck::NotReply},
        {"key kind 011", 332, [](tDiscoveryReply& r) { r[74] = 0x60; }, eReplyCheck::NotReply},
        {"key kind 100", 332, [](tDiscoveryReply& r) { r[74] = 0x80; }, eReplyCheck::NotReply},
        {"information of 135", 332, [](tDiscoveryReply& r) { r[328] = 135; }, eReplyCheck::WrongInfoSize},
        {"information of 392", 332, [](tDiscoveryReply& r) { r[329] = 1; }, eReplyCheck::WrongInfoSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tDiscoveryReply reply = MakeDiscoveryReply(probe, KeyId(0x40), tOnlineKey{}, sOnlineAddress{}, info.data());
        c.change(reply);
        std::vector<uint8_t> bytes(reply.begin(), reply.end());
        bytes.resize(static_cast<size_t>(c.length), 0);
        EXPECT_EQ(CheckDiscoveryReply(bytes.data(), c.length, probe), c.expected);
    }
}

TEST(Discovery, RefusalKindsAndReasons) {
    const int32_t codes[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 2}, {5, 10}, {6, 2}, {-1, 2}};
    for (const auto& row : codes)
        EXPECT_EQ(RefusalKind(row[0]), row[1]) << "code " << row[0];
    const int32_t reasons[][2] = {{2, 1}, {3, 2}, {4, 3}, {10, 5}, {1, 0}, {5, 0}, {9, 0}};
    for (const auto& row : reasons)
        EXPECT_EQ(RefusalReason(row[0]), row[1]) << "kind " << row[0];
}

// A backend whose binds fail (a port another program holds), noting which sockets were made
// non-blocking before their bind was tried.
class cTakenPortSockets : public platform::cScriptedSocketBackend {
public:
    int32_t Bind(platform::SOCKET socket, const platform::sSockAddr&) override {
        if (nonBlocking.count(socket)) nonBlockingAtBind.insert(socket);
        ++binds;
        return platform::SOCKET_ERROR;
    }
    int32_t IoctlSocket(platform::SOCKET socket, uint32_t command, uint32_t* argument) override {
        if (command == platform::FIONBIO && argument && *argument) nonBlocking.insert(socket);
        return cScriptedSocketBackend::IoctlSocket(socket, command, argument);
    }
    std::set<platform::SOCKET> nonBlocking;
    std::set<platform::SOCKET> nonBlockingAtBind;
    int32_t binds = 0;
};

// A client whose ports are taken still hands its session socket to the transport, whose receive
// thread reads it holding the queue's lock: a socket left blocking there waited for a datagram that
// never came, and leaving the session then waited on the lock for good. Each socket is made
// non-blocking before its bind.
TEST_F(SessionClient, SocketsWhoseBindFailsAreNonBlockingAlready) {
    client.reset();
    auto taken = std::make_unique<cTakenPortSockets>();
    cTakenPortSockets* sockets = taken.get();
    platform::InstallSocketBackend(std::move(taken));
    client = std::make_unique<MNetworkClientXLive>(&clientOwner, clientConsole.get());
    client->bindAddress = kClientIp;
    client->Start();
    EXPECT_EQ(sockets->binds, 2); // the session's socket and the discovery socket
    EXPECT_EQ(sockets->nonBlockingAtBind.size(), 2u);
    client.reset();
}

TEST_F(SessionClient, TheClientFindsTheHostAndProbesTenTimesPerEnumeration) {
    ASSERT_TRUE(host->Start());
    ASSERT_TRUE(client->Start());
    ASSERT_TRUE(client->StartEnumeration());
    Frames(40);
    ASSERT_EQ(client->FoundGames().size(), 1u);
    const MFoundGame& game = *client->FoundGames()[0];
    EXPECT_EQ(game.keyId, host->keyId);
    EXPECT_EQ(game.netAddress[4], 127);
    EXPECT_EQ(game.netAddress[7], 1);
    EXPECT_NE(game.sessionInfo, nullptr);
    EXPECT_EQ(ProbesSent(), 10);

    Frames(20);
    EXPECT_EQ(ProbesSent(), 10);
    ASSERT_TRUE(client->StartEnumeration());
    Frames(20);
    EXPECT_EQ(ProbesSent(), 20);
    EXPECT_EQ(client->FoundGames().size(), 1u);
}

TEST_F(SessionClient, AClientWithAPortBaseOfItsOwnFindsAHostOnANearbyBaseAndLearnsItsPlayPort) {
    // The host plays on 24000 and listens for probes on 24003; the client's sockets are bound on
    // its own base 24005, its discovery socket on 24008. The process has one port base, the
    // host's again while they talk: the host's reply must go to the port the probe came from.
    platform::SetPortBase(24000);
    ASSERT_TRUE(host->Start());
    platform::SetPortBase(24005);
    ASSERT_TRUE(client->Start());
    platform::SetPortBase(24000);
    ASSERT_TRUE(client->StartEnumeration());
    Frames(40);
    platform::SetPortBase(0);
    ASSERT_EQ(client->FoundGames().size(), 1u);
    const MFoundGame& game = *client->FoundGames()[0];
    EXPECT_EQ(game.netAddress[8] << 8 | game.netAddress[9], 24000);
    bool probed = false;
    bool answered = false;
    for (const platform::sScriptedDatagram& datagram : wire->Sent()) {
        probed = probed || (platform::SockAddrPort(datagram.to) == 24003 && datagram.bytes.size() == 9);
        answered = answered || (platform::SockAddrPort(datagram.to) == 24008 && datagram.bytes.size() == 332);
    }
    EXPECT_TRUE(probed);
    EXPECT_TRUE(answered);
}

TEST(Discovery, ASearchProbesItsOwnBaseTheDefaultAndTheNearBasesUnlessTheHostsPortIsNamed) {
    struct sProbes : cNetworkEndpoint {
        using cNetworkEndpoint::ProbePorts;
    };
    platform::SetPortBase(24005);
    const std::vector<uint16_t> ports = sProbes::ProbePorts();
    // The own discovery port first, then 1003, then 24007, 24009, 24006, 24010 ... 24000, 24016.
    ASSERT_EQ(ports.size(), 18u);
    EXPECT_EQ(ports[0], 24008);
    EXPECT_EQ(ports[1], 1003);
    EXPECT_EQ(ports[2], 24007);
    EXPECT_EQ(ports[3], 24009);
    EXPECT_EQ(ports[16], 24000);
    EXPECT_EQ(ports[17], 24016);
    // Near the lowest ports the bases below 1 are left out; the default base is not probed twice.
    platform::SetPortBase(1000);
    EXPECT_EQ(sProbes::ProbePorts().size(), 17u);
    platform::SetPortBase(3);
    EXPECT_EQ(sProbes::ProbePorts().size(), 2u + 2u + 8u);
    // A client told the host's play port probes that host's discovery port alone.
    SetConnectPort(24000);
    EXPECT_EQ(sProbes::ProbePorts(), std::vector<uint16_t>{24003});
    SetConnectPort(0);
    platform::SetPortBase(0);
}

TEST_F(SessionClient, ForgedRepliesAreIgnored) {
    ASSERT_TRUE(client->Start());
    ASSERT_TRUE(client->StartEnumeration());
    Frames(12);
    // A stranger on the discovery port answers the probe in every wrong way and once rightly.
    platform::cSocketBackend& sockets = *platform::GetSocketBackend();
    const platform::SOCKET forger =
        sockets.Socket(platform::AF_INET_WSA, platform::SOCK_DGRAM_WSA, platform::IPPROTO_UDP_WSA);
    ASSERT_EQ(sockets.Bind(forger, platform::MakeSockAddr(0x7F000009, 4000)), 0);
    const sSockAddr to = platform::MakeSockAddr(kClientIp, platform::MapPort(platform::kDiscoveryPort));
    const std::vector<uint8_t> info(136, 7);
    uint8_t first = 1;
    auto send = [&](int32_t length, const std::function<void(tDiscoveryReply&)>& change) {
        tDiscoveryReply reply =
            MakeDiscoveryReply(client->probe, KeyId(first++), tOnlineKey{}, sOnlineAddress{}, info.data());
        change(reply);
        std::vector<uint8_t> bytes(reply.begin(), reply.end());
        bytes.resize(static_cast<size_t>(length), 0);
        ASSERT_EQ(sockets.SendTo(forger, bytes.data(), length, to), length);
        Frames(2);
    };
    send(331, [](tDiscoveryReply&) {});
    send(333, [](tDiscoveryReply&) {});
    send(332, [](tDiscoveryReply& r) { r[70] ^= 0xFF; });
    send(332, [](tDiscoveryReply& r) { r[328] = 135; });
    EXPECT_TRUE(client->FoundGames().empty());
    send(332, [](tDiscoveryReply&) {});
    ASSERT_EQ(client->FoundGames().size(), 1u);
    EXPECT_EQ(client->FoundGames()[0]->keyId, KeyId(5));
    sockets.CloseSocket(forger);
}

TEST_F(SessionClient, AnAdmittedClientIsConnectedAndBothSidesKnowTheirPeer) {
    Connect();
    EXPECT_EQ(client->state, MNetworkClient::kStateConnected);
    EXPECT_EQ(client->phase, 2);
    ASSERT_EQ(host->clients.size(), 1u);
    ASSERT_EQ(host->Peers().size(), 2u);
    MNetworkPeer* peer = host->Peers()[1].get();
    EXPECT_EQ(host->clients[0], peer);
    EXPECT_EQ(peer->address.ipv4, kClientIp);
    EXPECT_EQ(peer->netAddress[7], 2);
    ASSERT_NE(peer->JoinInfo(), nullptr);
    // The request carried the client's own address record at byte 90 (IPv4 at 94-97).
    EXPECT_EQ(peer->JoinInfo()[94], 127);
    EXPECT_EQ(peer->JoinInfo()[97], 1);
    // The host's own peer and the client are reported joined.
    EXPECT_EQ(host->TakeJoinedPeers().size(), 2u);
    EXPECT_EQ(HostKinds(), (std::vector<int32_t>{1}));

    // Data flows both ways after the answer.
    MTimeMsg message;
    message.channel = 1;
    message.times[0] = 42.0f;
    ASSERT_TRUE(host->SendLocked(*peer, message));
    host->FlushPeer(*peer);
    Frames(4);
    ASSERT_EQ(clientOwner.received.size(), 1u);
    EXPECT_EQ(static_cast<MTimeMsg&>(*clientOwner.received[0]).times[0], 42.0f);
}

TEST_F(SessionClient, EachAdmissionCodeRefusesWithItsKind) {
    struct Case {
        int32_t code;
        int32_t kind;
        int32_t reason;
    };
    for (const Case& c : {Case{1, 2, 1}, Case{2, 3, 2}, Case{3, 4, 3}, Case{5, 10, 5}, Case{4, 2, 1}}) {
        SCOPED_TRACE(c.code);
        TearDown();
        SetUp();
        int32_t admissions = 0;
        host->admission = [&](const uint8_t*, int32_t length) {
            ++admissions;
            EXPECT_EQ(length, 152);
            return c.code;
        };
        Connect();
        EXPECT_EQ(admissions, 1);
        EXPECT_EQ(client->state, MNetworkClient::kStateRefused);
        EXPECT_EQ(client->refusalKind, c.kind);
        EXPECT_EQ(g_NetworkRefusalReason, c.reason);
        EXPECT_TRUE(host->clients.empty());
        EXPECT_EQ(host->Peers().size(), 1u);
        // The refused machine's connection closes two seconds later.
        const sSockAddr clientAddress = platform::MakeSockAddr(kClientIp, 0);
        EXPECT_GE(hostConsole->FindConnection(clientAddress), 0);
        Frames(90);
        EXPECT_EQ(hostConsole->FindConnection(clientAddress), -1);
    }
}

TEST_F(SessionClient, TheRefusalByteRefusesAnAdmittedMachine) {
    ASSERT_TRUE(host->Start());
    manager->refusal = 1;
    ASSERT_TRUE(client->Start());
    ASSERT_TRUE(client->StartEnumeration());
    Frames(40);
    ASSERT_TRUE(client->ConnectToFoundGame(0));
    Frames(10);
    EXPECT_EQ(client->state, MNetworkClient::kStateRefused);
    EXPECT_EQ(client->refusalKind, 2);
}

TEST_F(SessionClient, ARequestThatIsNotAJoinRecordIsRefusedUnread) {
    bool admitted = false;
    for (const int32_t length : {0, 151, 153}) {
        SCOPED_TRACE(length);
        TearDown();
        SetUp();
        host->admission = [&](const uint8_t*, int32_t) {
            admitted = true;
            return 0;
        };
        ASSERT_TRUE(host->Start());
        ASSERT_TRUE(client->Start());
        client->state = MNetworkClient::kStateConnecting;
        client->SetServerAddress(platform::MakeSockAddr(kHostIp, client->serverPort));
        client->receiving = true;
        const std::vector<uint8_t> request(static_cast<size_t>(length), 0);
        client->SendConnect(request.data(), length);
        Frames(10);
        EXPECT_EQ(client->state, MNetworkClient::kStateRefused);
        EXPECT_EQ(client->refusalKind, 2);
        EXPECT_TRUE(host->clients.empty());
    }
    EXPECT_FALSE(admitted);
}

TEST_F(SessionClient, ASecondRequestOfAnAdmittedClientIsIgnored) {
    int32_t admissions = 0;
    host->admission = [&](const uint8_t*, int32_t) {
        ++admissions;
        return 0;
    };
    Connect();
    ASSERT_EQ(client->state, MNetworkClient::kStateConnected);
    const std::vector<uint8_t> request(152, 0);
    client->SendConnect(request.data(), 152);
    Frames(10);
    EXPECT_EQ(admissions, 1);
    EXPECT_EQ(host->clients.size(), 1u);
    EXPECT_EQ(host->Peers().size(), 2u);
    EXPECT_EQ(HostKinds(), (std::vector<int32_t>{1}));
}

TEST_F(SessionClient, ASilentHostIsDroppedAfterEightSeconds) {
    Connect();
    ASSERT_EQ(client->state, MNetworkClient::kStateConnected);
    // The host stops: the client keeps it while it has been silent for 8 seconds or less.
    const sSockAddr hostAddress = platform::MakeSockAddr(kHostIp, 0);
    float lastKept = 0.0f;
    for (int32_t frame = 0; frame < 400 && client->state == MNetworkClient::kStateConnected; ++frame) {
        Frame(false);
        const float silence = clientConsole->SecondsSinceReceive(hostAddress);
        client->CheckServerSilence(8.0f);
        if (client->state == MNetworkClient::kStateConnected) {
            EXPECT_LE(silence, 8.0f);
            lastKept = silence;
        } else {
            EXPECT_GT(silence, 8.0f);
        }
    }
    EXPECT_GT(lastKept, 7.9f);
    EXPECT_EQ(client->state, MNetworkClient::kStateDisconnected);
    EXPECT_FALSE(client->receiving);
}

TEST_F(SessionClient, AClientsFarewellReportsItsPeerLeft) {
    Connect();
    ASSERT_EQ(host->Peers().size(), 2u);
    MNetworkPeer* peer = host->Peers()[1].get();
    client->DisconnectFromServerInner();
    EXPECT_EQ(client->phase, 1);
    Frames(4);
    EXPECT_TRUE(host->clients.empty());
    EXPECT_EQ(host->TakeLeftPeers(), (std::vector<MNetworkPeer*>{peer}));
}

TEST_F(SessionClient, AStartWithoutLinkOpensNothing) {
    cOnlineService::Get().linkUp = false;
    EXPECT_FALSE(client->Start());
    EXPECT_FALSE(client->active);
    EXPECT_EQ(client->sessionSocket, platform::INVALID_SOCKET);
    EXPECT_FALSE(host->Start());
    EXPECT_EQ(host->sessionSocket, platform::INVALID_SOCKET);
    EXPECT_FALSE(host->hosting);
}

TEST_F(SessionClient, StrayDatagramsReachTheServerPeerOnlyFromPlayersMachines) {
    client->SetServerAddress(platform::MakeSockAddr(kHostIp, 3000));
    EXPECT_EQ(client->OnStrayPacket(platform::MakeSockAddr(kHostIp, 9)), client->serverPeer);
    EXPECT_EQ(client->OnStrayPacket(platform::MakeSockAddr(0x7F000007, 9)), nullptr);
    client->isPlayerMachine = [](uint32_t ip) { return ip == 0x7F000007; };
    EXPECT_EQ(client->OnStrayPacket(platform::MakeSockAddr(0x7F000007, 9)), client->serverPeer);
    EXPECT_EQ(client->OnStrayPacket(platform::MakeSockAddr(0x7F000008, 9)), nullptr);
}

// The host's channels on the wire: 0 as unreliable data (kind 5), 1 as reliable data (kind 6), 2
// as kind 5 without the connection; 3 is dropped. A packet of 17 bits is 3 bytes, counted per peer
// slot for channels 0 and 1 only; one of 16 bits is 2 bytes with no byte added.
TEST_F(SessionClient, EachChannelTravelsAsItsKindAndOnlyTheFirstTwoAreCounted) {
    Connect();
    MNetworkPeer* peer = host->Peers()[1].get();
    const size_t slot = static_cast<size_t>(peer->peerIndex);
    auto kindsSent = [&](int32_t channel, int32_t bits) {
        uint8_t data[8] = {};
        cBitWriter packet(data, sizeof data);
        packet.WriteUInt32(0x15555u, bits);
        const size_t before = wire->Sent().size();
        host->SendDatagram(*peer, packet, channel);
        hostConsole->SendStep();
        std::vector<int32_t> kinds;
        for (size_t i = before; i < wire->Sent().size(); ++i)
            if (platform::SockAddrHost(wire->Sent()[i].to) == kClientIp) kinds.push_back(wire->Sent()[i].bytes[2] & 0x0F);
        return kinds;
    };
    const std::array<uint32_t, 2> start = host->sentBytes[slot];
    auto count = [](const std::vector<int32_t>& kinds, int32_t kind) { return std::count(kinds.begin(), kinds.end(), kind); };
    EXPECT_EQ(count(kindsSent(0, 17), cNetworkConsoleSend::kKindUnreliableData), 1);
    EXPECT_EQ(host->sentBytes[slot][0], start[0] + 3);
    EXPECT_EQ(count(kindsSent(1, 16), cNetworkConsoleSend::kKindReliableData), 1);
    EXPECT_EQ(host->sentBytes[slot][1], start[1] + 2);
    EXPECT_EQ(count(kindsSent(2, 17), cNetworkConsoleSend::kKindUnreliableData), 1);
    const std::vector<int32_t> dropped = kindsSent(3, 17);
    EXPECT_EQ(count(dropped, cNetworkConsoleSend::kKindUnreliableData) + count(dropped, cNetworkConsoleSend::kKindReliableData), 0);
    EXPECT_EQ(host->sentBytes[slot][0], start[0] + 3);
    EXPECT_EQ(host->sentBytes[slot][1], start[1] + 2);
}
