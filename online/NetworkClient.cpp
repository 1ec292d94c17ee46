#include "online/NetworkClient.h"

#include "core/DebugLog.h"
#include "net/NetworkClient.h"
#include "net/NetworkConsoleSend.h"
#include "net/NetworkPeer.h"
#include "online/ConsoleCloseDelay.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"

#include <algorithm>
#include <memory>

namespace {

uint16_t g_ConnectPort = 0;

using online_console::kCloseSeconds;
// Join information: where the own address and the key data go.
constexpr int32_t kJoinAddressOffset = 90;
constexpr int32_t kJoinKeyOffset = 126;

int32_t ActiveUserIndex() {
    const XenonSystemManager* manager = XenonSystemManager::Instance();
    return manager ? manager->GetActiveUserIndex() : 0;
}

uint8_t IPv4Byte(const platform::sSockAddr& address, int32_t index) {
    return static_cast<uint8_t>(platform::SockAddrHost(address) >> (24 - 8 * index));
}

} // namespace

void SetConnectPort(uint16_t port) {
    g_ConnectPort = port;
}
uint16_t GetConnectPort() {
    return g_ConnectPort;
}

cNetworkClient::cNetworkClient(MNetworkClient& transport, cNetworkConsoleSend* console)
    : cNetworkEndpoint(console),
      serverPort(g_ConnectPort != 0 ? g_ConnectPort : platform::MapPort(platform::kPlayPort)), transport(transport) {}

cNetworkClient::~cNetworkClient() {
    if (serverClaimed && serverPeer) {
        const platform::sSockAddr server = PeerSockAddr(*serverPeer);
        Console().QueuePacket(sessionSocket, server, cNetworkConsoleSend::kKindDisconnect, nullptr, 0, false);
        Console().SetCloseDeadline(server, kCloseSeconds);
    }
    UnregisterKey();
    CloseSockets();
    if (!useKey) SessionEnd();
    active = false;
}

bool cNetworkClient::Start() {
    if (active) {
        UnregisterKey();
        CloseSockets();
        if (!useKey) SessionEnd();
        active = false;
    }
    ReadSuspended();
    if (LocalMode()) useKey = true;
    if (useKey) RegisterKey();
    Console().SetAccepting(false);
    if (!IsLinkUp()) return false;
    OpenSockets();
    std::array<uint8_t, 8> randomBytes{};
    cOnlineService::Get().RandomBytes(randomBytes.data(), static_cast<int32_t>(randomBytes.size()));
    probe = MakeDiscoveryProbe(randomBytes);
    Console().RegisterSocket(sessionSocket, 0);
    enumerating = false;
    probesSent = 0;
    active = true;
    return true;
}

void cNetworkClient::SetServerAddress(const platform::sSockAddr& address) {
    if (serverPeer) SetPeerSockAddr(*serverPeer, address);
    serverClaimed = true;
    Console().ClaimConnection(address);
}

void cNetworkClient::SendConnect(const uint8_t* joinInfo, int32_t length) {
    if (!serverPeer) return;
    const platform::sSockAddr server = PeerSockAddr(*serverPeer);
    Console().QueuePacket(sessionSocket, server, cNetworkConsoleSend::kKindConnect, joinInfo, length, false);
    DebugPrintf("NETWORK:   client send CONNECT (%d.%d.%d.%d) at time %f", IPv4Byte(server, 0), IPv4Byte(server, 1),
                IPv4Byte(server, 2), IPv4Byte(server, 3), Console().Now());
}

void cNetworkClient::DisconnectFromServer() {
    DebugPrintf("cNetworkClient::DisconnectFromServer()");
    DebugPrintf("NETWORK: CLIENT --- disconnect from server ---");
    if (serverPeer) {
        Console().QueuePacket(sessionSocket, PeerSockAddr(*serverPeer), cNetworkConsoleSend::kKindDisconnect, nullptr,
                              0, false);
    }
    if (!useKey) SessionEnd();
    receiving = false;
}

void cNetworkClient::BeginEnumerating() {
    enumerating = true;
    probesSent = 0;
}

void cNetworkClient::EnumerateServers() {
    if (suspended) return;
    platform::cSocketBackend& sockets = Sockets();
    if (probesSent < kProbeCount) {
        const std::vector<uint16_t> ports = ProbePorts();
        // The own port's result is the one kept; the others only widen the search.
        for (size_t i = ports.size(); i-- > 0;)
            lastProbeResult = sockets.SendTo(discoverySocket, probe.data(), kProbeBytes,
                                             platform::MakeSockAddr(platform::GetBroadcastAddress(), ports[i]));
        ++probesSent;
        if (lastProbeResult == platform::SOCKET_ERROR) {
            lastSocketError = platform::GetLastSocketError();
            DebugPrintf("EnumeratingServers %d, LastErrorCode: %d", probesSent, lastSocketError);
        }
    }
    tDiscoveryReply reply{};
    platform::sSockAddr from;
    const int32_t length = sockets.RecvFrom(discoverySocket, reply.data(), kReplyBytes, &from);
    const eReplyCheck check = CheckDiscoveryReply(reply.data(), length, probe);
    if (check == eReplyCheck::NotReply) return;
    DebugPrintf(" GameFound - HA: %d.%d.%d.%d (BCA: %d.%d.%d.%d )", reply[102], reply[103], reply[104], reply[105],
                IPv4Byte(from, 0), IPv4Byte(from, 1), IPv4Byte(from, 2), IPv4Byte(from, 3));
    if (check == eReplyCheck::WrongInfoSize) {
        DebugPrintf("NETWORK: game found with a session information of the wrong size");
        return;
    }
    tOnlineKeyId hostKeyId{};
    tOnlineKey hostKey{};
    sOnlineAddress hostAddress;
    std::copy_n(reply.begin() + kReplyKeyIdOffset, hostKeyId.size(), hostKeyId.begin());
    std::copy_n(reply.begin() + kReplyKeyOffset, hostKey.size(), hostKey.begin());
    std::copy_n(reply.begin() + kReplyAddressOffset, hostAddress.bytes.size(), hostAddress.bytes.begin());
    OnGameFound(reply.data() + kReplyInfoOffset, kSessionInfoBytes, hostKeyId, hostKey, hostAddress);
}

MNetworkPeer* cNetworkClient::OnStrayPacket(const platform::sSockAddr& source) {
    if (!serverPeer) return nullptr;
    if (SameIPv4(PeerSockAddr(*serverPeer), source)) return serverPeer;
    if (isPlayerMachine && isPlayerMachine(platform::SockAddrHost(source))) return serverPeer;
    DebugPrintf("NETWORK: CLIENT packet from outside the session (%d.%d.%d.%d)", IPv4Byte(source, 0),
                IPv4Byte(source, 1), IPv4Byte(source, 2), IPv4Byte(source, 3));
    return nullptr;
}

void cNetworkClient::OnDatagram(MNetworkPeer* peer, int32_t kind, const uint8_t* data, int32_t length) {
    if (!peer || !FindPeer(PeerSockAddr(*peer))) return;
    switch (kind) {
    case cNetworkConsoleSend::kKindAccepted:
        transport.state = MNetworkClient::kStateConnected;
        OnAccepted();
        break;
    case cNetworkConsoleSend::kKindRefusedNotReady:
    case cNetworkConsoleSend::kKindRefusedFull:
    case cNetworkConsoleSend::kKindRefusedNoSlot:
    case cNetworkConsoleSend::kKindRefusedRank:
        transport.state = MNetworkClient::kStateRefused;
        g_NetworkRefusalReason = RefusalReason(kind);
        refusalKind = kind;
        break;
    case cNetworkConsoleSend::kKindDisconnect: {
        const platform::sSockAddr server = PeerSockAddr(*serverPeer);
        OnPeerDisconnected(&server);
        UnregisterKey();
        break;
    }
    default:
        cNetworkEndpoint::OnDatagram(peer, kind, data, length);
        break;
    }
}

void cNetworkClient::OnPeerDisconnected(const platform::sSockAddr* /*address*/) {
    transport.state = MNetworkClient::kStateDisconnected;
    receiving = false;
}

void cNetworkClient::Tick(float /*frameTime*/) {
    if (!active) return;
    if (enumerating) {
        EnumerateServers();
    } else if (receiving) {
        ReceivePump();
    }
}

void cNetworkClient::FillJoinAddress(uint8_t* joinInfo) {
    std::copy(ownAddress.bytes.begin(), ownAddress.bytes.end(), joinInfo + kJoinAddressOffset);
    std::copy(keyId.begin(), keyId.end(), joinInfo + kJoinKeyOffset);
    std::copy(key.begin(), key.end(), joinInfo + kJoinKeyOffset + keyId.size());
}

uint32_t cNetworkClient::Connect() {
    const CSessionManager* manager = CSessionManager::Instance();
    const uint8_t gameType = manager ? manager->gameType : 0;
    cOnlineService& service = cOnlineService::Get();
    operation = sOnlineOperation{};
    service.SetUserContext(ActiveUserIndex(), kGameModeContext, gameType == 0 ? 1 : 0);
    DebugPrintf("cNetworkClient::Connect() --> XSessionCreate");
    const uint32_t answer =
        service.SessionCreate(gameType == 0 ? kFlagsGameType0 : kFlagsOtherGameType, ActiveUserIndex(), kSessionSlots,
                              kSessionSlots, &nonce, &sessionInfo, &operation, &sessionHandle);
    if (answer != kOnlineIoPending) return kUnexpected;
    started = false;
    ended = false;
    deleted = false;
    pending = 1;
    return kOnlineSuccess;
}

uint32_t cNetworkClient::OnSessionError() {
    if (!pending) return kOnlineSuccess;
    cOnlineService& service = cOnlineService::Get();
    if (!service.OperationFinished(&operation)) return kOnlineSuccess;
    uint32_t length = 0;
    const uint32_t result = service.GetOperationResult(&operation, &length);
    if (result != kOnlineSuccess) {
        DebugPrintf("NETWORK: session creation failed: result %u, errors %u %u", result, result,
                    service.GetExtendedError(&operation));
        return kUnexpected;
    }
    pending = 0;
    return kSessionCreated;
}

uint32_t cNetworkClient::StartSession() {
    started = true;
    return cOnlineService::Get().SessionStart(sessionHandle);
}

uint32_t cNetworkClient::EndSession() {
    if (sessionHandle == 0 || ended || !started) return kOnlineSuccess;
    ended = true;
    return cOnlineService::Get().SessionEnd(sessionHandle);
}

uint32_t cNetworkClient::SessionEnd() {
    DebugPrintf("NETWORK: CLIENT --- SessionDelete");
    if (sessionHandle == 0) return kOnlineSuccess;
    cOnlineService& service = cOnlineService::Get();
    uint32_t result = kOnlineSuccess;
    if (started && !ended) {
        DebugPrintf("  --  ONLINE  --  cNetworkClient  SessionEnd");
        ended = true;
        result = service.SessionEnd(sessionHandle);
    }
    if (!deleted) {
        result = service.SessionDelete(sessionHandle);
        DebugPrintf("NETWORK: CLIENT --- SessionDeleted");
        deleted = true;
        service.CloseHandle(sessionHandle);
    }
    sessionHandle = 0;
    return result;
}

uint32_t cNetworkClient::RegisterArbitration() {
    cOnlineService& service = cOnlineService::Get();
    uint32_t size = 0;
    service.RegisterArbitration(sessionHandle, nonce, &size, nullptr);
    auto buffer = std::make_unique<uint8_t[]>(size);
    const uint32_t result = service.RegisterArbitration(sessionHandle, nonce, &size, buffer.get());
    return result == kOnlineSuccess ? kOnlineSuccess : result;
}

uint32_t cNetworkClient::JoinLocalPlayer(bool invited) {
    DebugPrintf("  --  ONLINE  --  Client Join Local Player %s", invited ? "Invite" : " ");
    return cOnlineService::Get().JoinLocalUser(sessionHandle, ActiveUserIndex(), invited);
}

uint32_t cNetworkClient::RemoveLocalPlayer() {
    DebugPrintf("  --  ONLINE  --  Client Remove Local Player");
    return cOnlineService::Get().LeaveLocalUser(sessionHandle, ActiveUserIndex());
}

uint32_t cNetworkClient::JoinRemotePlayer(uint64_t id, bool invited) {
    DebugPrintf("  --  ONLINE  --  Client Join Remote Player %llx   %s", static_cast<unsigned long long>(id),
                invited ? "Invite" : " ");
    return cOnlineService::Get().JoinRemoteUser(sessionHandle, id, invited);
}

uint32_t cNetworkClient::RemoveRemotePlayer(uint64_t id) {
    DebugPrintf("  --  ONLINE  --  Client Remove Remote Player %llx ", static_cast<unsigned long long>(id));
    if (id == localUserId) return RemoveLocalPlayer();
    return cOnlineService::Get().LeaveRemoteUser(sessionHandle, id);
}
