#include "online/NetworkClientXLive.h"

#include "core/DebugLog.h"
#include "net/NetworkConsoleSend.h"
#include "net/NetworkPeer.h"

namespace {

// The packet's kind on the wire and whether it travels without a connection, by channel.
bool DatagramKind(int32_t channel, int32_t& kind, bool& connectionless) {
    switch (channel) {
    case 0:
        kind = cNetworkConsoleSend::kKindUnreliableData;
        connectionless = false;
        return true;
    case 1:
        kind = cNetworkConsoleSend::kKindReliableData;
        connectionless = false;
        return true;
    case 2:
        kind = cNetworkConsoleSend::kKindUnreliableData;
        connectionless = true;
        return true;
    default:
        return false;
    }
}

} // namespace

MNetworkClientXLive::MNetworkClientXLive(cNetworkClientOwner* owner, cNetworkConsoleSend* console)
    : MNetworkJoinClient(owner), cNetworkClient(*this, console), joinInfo(kJoinInfoBytes, 0) {
    serverPeer = AddPeer(MNetworkPeer::Create());
}

MNetworkClientXLive::~MNetworkClientXLive() {
    connected = false;
    if (keyRegistered) cOnlineService::Get().UnregisterKey(registeredKeyId);
    keyRegistered = false;
}

float MNetworkClientXLive::GetLinkDelay(MNetworkPeer* peer) {
    return peer ? Console().EstimateDelay(PeerSockAddr(*peer)) : 1.0f;
}

int32_t MNetworkClientXLive::GetBacklog(MNetworkPeer* peer) {
    return peer ? Console().GetBacklog(PeerSockAddr(*peer)) : 100;
}

float MNetworkClientXLive::GetSendWeight(MNetworkPeer* peer) {
    return peer ? Console().GetSendWeight(PeerSockAddr(*peer)) : 1.0f;
}

float MNetworkClientXLive::SecondsSinceReceive(MNetworkPeer& peer) {
    return Console().SecondsSinceReceive(PeerSockAddr(peer));
}

void MNetworkClientXLive::SendDatagram(MNetworkPeer& /*peer*/, cBitWriter& packet, int32_t channel) {
    int32_t kind = 0;
    bool connectionless = false;
    if (!serverPeer || !DatagramKind(channel, kind, connectionless)) return;
    const int32_t length = packet.GetBytesUsed();
    Console().QueuePacket(sessionSocket, PeerSockAddr(*serverPeer), kind, packet.GetData(), length, connectionless);
    if (channel != 2) CountSentBytes(*serverPeer, channel, length);
}

bool MNetworkClientXLive::Open() {
    const bool opened = cNetworkClient::Start();
    phase = 1;
    return opened;
}

void MNetworkClientXLive::StepWork() {
    Tick(0.0f);
}

bool MNetworkClientXLive::BeginEnumeration() {
    BeginEnumerating();
    return true;
}

void MNetworkClientXLive::EndEnumeration() {
    EndEnumerating();
}

void MNetworkClientXLive::DropServerConnection() {
    const platform::sSockAddr server = serverPeer ? PeerSockAddr(*serverPeer) : platform::sSockAddr{};
    OnPeerDisconnected(&server);
}

bool MNetworkClientXLive::ConnectToServerInner() {
    return joinedGame && ConnectToGame(*joinedGame);
}

bool MNetworkClientXLive::ConnectToGame(const MFoundGame& game) {
    cOnlineService& service = cOnlineService::Get();
    if (connected && keyRegistered) {
        service.UnregisterKey(registeredKeyId);
        keyRegistered = false;
    }
    connected = false;
    service.RegisterKey(game.keyId, game.key);
    sOnlineAddress hostAddress;
    std::copy(game.netAddress.begin(), game.netAddress.end(), hostAddress.bytes.begin());
    uint32_t ipv4 = 0;
    if (service.IPv4FromAddress(hostAddress, game.keyId, &ipv4) != kOnlineSuccess) {
        DebugPrintf("NETWORK ConnectToServerInner To %d.%d.%d.%d", hostAddress.bytes[4], hostAddress.bytes[5],
                    hostAddress.bytes[6], hostAddress.bytes[7]);
        service.UnregisterKey(game.keyId);
        return false;
    }
    connected = true;
    registeredKeyId = game.keyId;
    keyRegistered = true;
    // A record that names the host's play port (a host on a port base of its own) is reached there,
    // unless the player named the port to connect to (a forwarder in front of the host).
    const uint16_t recordPort = cOnlineService::AddressPort(hostAddress);
    const uint16_t port = GetConnectPort() != 0 || !recordPort ? serverPort : recordPort;
    SetServerAddress(platform::MakeSockAddr(platform::NetToHostLong(ipv4), port));
    std::vector<uint8_t> request = joinInfo;
    request.resize(kJoinInfoBytes);
    FillJoinAddress(request.data());
    SendConnect(request.data(), kJoinInfoBytes);
    EndEnumeration();
    if (joinedGame.get() != &game) {
        auto copy = std::make_unique<MFoundGame>();
        copy->engine = game.engine;
        copy->keyId = game.keyId;
        copy->key = game.key;
        copy->netAddress = game.netAddress;
        if (game.sessionInfo) copy->SetSessionInfo(game.sessionInfo.get(), MFoundGame::kSessionInfoBytes);
        joinedGame = std::move(copy);
    }
    receiving = true;
    state = kStateConnecting;
    return true;
}

bool MNetworkClientXLive::ConnectToServerInner(const SessionConnectInfo& info) {
    DebugPrintf("MNetworkClientXLive::ConnectToServerInner");
    MFoundGame game;
    game.keyId = info.sessionId;
    game.key = info.key;
    std::copy(info.hostAddress.bytes.begin(), info.hostAddress.bytes.end(), game.netAddress.begin());
    return ConnectToGame(game);
}

void MNetworkClientXLive::DisconnectFromServerInner() {
    DisconnectFromServer();
    phase = 1;
    if (connected && keyRegistered) {
        cOnlineService::Get().UnregisterKey(registeredKeyId);
        keyRegistered = false;
    }
}

void MNetworkClientXLive::DeliverPacket(MNetworkPeer* peer, const uint8_t* data, int32_t length) {
    Receive(peer, data, length);
}

void MNetworkClientXLive::OnGameFound(const uint8_t* sessionInfo, int32_t length, const tOnlineKeyId& hostKeyId,
                                      const tOnlineKey& hostKey, const sOnlineAddress& hostAddress) {
    auto game = std::make_unique<MFoundGame>();
    game->SetSessionInfo(sessionInfo, length);
    game->keyId = hostKeyId;
    game->key = hostKey;
    std::copy(hostAddress.bytes.begin(), hostAddress.bytes.end(), game->netAddress.begin());
    AddFoundGame(std::move(game));
}
