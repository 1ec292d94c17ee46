#include "online/NetworkEndpoint.h"

#include "online/NetworkClient.h"

#include "net/NetworkConsoleSend.h"
#include "net/NetworkPeer.h"
#include "online/SessionManager.h"

#include <algorithm>
#include <cstring>

int32_t g_NetworkRefusalReason = 0;

namespace {

uint32_t g_DefaultBindAddress = 0;

// How often OpenSockets asks for the own address while the service is still acquiring it.
constexpr int32_t kAddressAttempts = 100;

void PutLe32(uint8_t* at, uint32_t value) {
    for (int32_t i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetLe32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

} // namespace

tDiscoveryProbe MakeDiscoveryProbe(const std::array<uint8_t, 8>& randomBytes) {
    tDiscoveryProbe probe{};
    probe[0] = kProbeMark;
    std::copy(randomBytes.begin(), randomBytes.end(), probe.begin() + 1);
    return probe;
}

tDiscoveryReply MakeDiscoveryReply(const tDiscoveryProbe& probe, const tOnlineKeyId& keyId, const tOnlineKey& key,
                                   const sOnlineAddress& hostAddress, const uint8_t* info) {
    tDiscoveryReply reply{};
    reply[0] = kReplyMark;
    reply[1] = 0;
    const char* name = "GameName";
    for (int32_t i = 0; name[i] != 0 && i < kReplyNameChars - 1; ++i) {
        reply[static_cast<size_t>(kReplyNameOffset + 2 * i)] = static_cast<uint8_t>(name[i]);
    }
    std::copy(probe.begin() + 1, probe.end(), reply.begin() + kReplyEchoOffset);
    std::copy(keyId.begin(), keyId.end(), reply.begin() + kReplyKeyIdOffset);
    std::copy(key.begin(), key.end(), reply.begin() + kReplyKeyOffset);
    std::copy(hostAddress.bytes.begin(), hostAddress.bytes.end(), reply.begin() + kReplyAddressOffset);
    if (info) std::copy(info, info + kSessionInfoBytes, reply.begin() + kReplyInfoOffset);
    PutLe32(reply.data() + kReplyInfoSizeOffset, kSessionInfoBytes);
    return reply;
}

eReplyCheck CheckDiscoveryReply(const uint8_t* data, int32_t length, const tDiscoveryProbe& probe) {
    if (!data || length != kReplyBytes || data[0] != kReplyMark) return eReplyCheck::NotReply;
    if (!std::equal(probe.begin() + 1, probe.end(), data + kReplyEchoOffset)) return eReplyCheck::NotReply;
    // Only keys of the kinds a game's host makes (top bits 000 or 010) are answers to a probe.
    const uint8_t keyKind = data[kReplyKeyIdOffset] & 0xE0;
    if (keyKind != 0x00 && keyKind != 0x40) return eReplyCheck::NotReply;
    if (GetLe32(data + kReplyInfoSizeOffset) != kSessionInfoBytes) return eReplyCheck::WrongInfoSize;
    return eReplyCheck::Reply;
}

int32_t RefusalKind(int32_t code) {
    switch (code) {
    case kAdmitFull:
        return cNetworkConsoleSend::kKindRefusedFull;
    case kAdmitNoPublicSlot:
        return cNetworkConsoleSend::kKindRefusedNoSlot;
    case kAdmitRank:
        return cNetworkConsoleSend::kKindRefusedRank;
    default:
        return cNetworkConsoleSend::kKindRefusedNotReady;
    }
}

int32_t RefusalReason(int32_t kind) {
    switch (kind) {
    case cNetworkConsoleSend::kKindRefusedNotReady:
        return 1;
    case cNetworkConsoleSend::kKindRefusedFull:
        return 2;
    case cNetworkConsoleSend::kKindRefusedNoSlot:
        return 3;
    case cNetworkConsoleSend::kKindRefusedRank:
        return 5;
    default:
        return 0;
    }
}

bool SameIPv4(const platform::sSockAddr& a, const platform::sSockAddr& b) {
    return a.address == b.address;
}

platform::sSockAddr PeerSockAddr(const MNetworkPeer& peer) {
    return platform::MakeSockAddr(peer.address.ipv4, peer.address.port);
}

void SetPeerSockAddr(MNetworkPeer& peer, const platform::sSockAddr& address) {
    peer.address.family = address.family;
    peer.address.port = platform::SockAddrPort(address);
    peer.address.ipv4 = platform::SockAddrHost(address);
}

void SetDefaultBindAddress(uint32_t address) {
    g_DefaultBindAddress = address;
}
uint32_t GetDefaultBindAddress() {
    return g_DefaultBindAddress;
}

cNetworkEndpoint::cNetworkEndpoint(cNetworkConsoleSend* console)
    : bindAddress(g_DefaultBindAddress), playPort(platform::MapPort(platform::kPlayPort)),
      console(console ? console : cNetworkConsoleSend::Instance()) {}

platform::cSocketBackend& cNetworkEndpoint::Sockets() {
    return *platform::GetSocketBackend();
}

void cNetworkEndpoint::OnDatagram(MNetworkPeer* peer, int32_t kind, const uint8_t* data, int32_t length) {
    if (kind == cNetworkConsoleSend::kKindUnreliableData || kind == cNetworkConsoleSend::kKindReliableData) {
        DeliverPacket(peer, data, length);
    }
}

bool cNetworkEndpoint::IsLinkUp() {
    return cOnlineService::Get().GetLinkStatus() != 0;
}

void cNetworkEndpoint::ReceivePump() {
    if (!active || suspended) return;
    for (const bool connectionless : {false, true}) {
        for (;;) {
            platform::sSockAddr source;
            int32_t kind = 0;
            const int32_t length = console->ReceivePacket(sessionSocket, &source, &kind, receiveBuffer.data(),
                                                          kReceiveBufferBytes, connectionless);
            if (length < 0) break;
            MNetworkPeer* peer = FindPeer(source);
            if (!peer) strayAddress = source;
            OnDatagram(peer, kind, receiveBuffer.data(), length);
        }
    }
}

void cNetworkEndpoint::OpenSockets() {
    platform::cSocketBackend& sockets = Sockets();
    uint32_t nonBlocking = 1;
    if (sessionSocket == platform::INVALID_SOCKET) {
        sessionSocket = sockets.Socket(platform::AF_INET_WSA, platform::SOCK_DGRAM_WSA, platform::IPPROTO_VDP);
        // Non-blocking before the bind: a socket whose bind fails (its port taken) stays registered with
        // the transport, whose receive thread must never wait in it (it holds the queue's lock there,
        // and leaving the session then waited on that lock for good).
        if (sessionSocket == platform::INVALID_SOCKET ||
            sockets.IoctlSocket(sessionSocket, platform::FIONBIO, &nonBlocking) != 0 ||
            sockets.Bind(sessionSocket, platform::MakeSockAddr(bindAddress, playPort)) != 0) {
            lastSocketError = platform::GetLastSocketError();
        }
    }
    if (!suspended && discoverySocket == platform::INVALID_SOCKET) {
        discoverySocket = sockets.Socket(platform::AF_INET_WSA, platform::SOCK_DGRAM_WSA, platform::IPPROTO_UDP_WSA);
        // Every instance on one machine listens on the discovery port.
        const uint32_t on = 1;
        if (discoverySocket != platform::INVALID_SOCKET) {
            sockets.SetSockOpt(discoverySocket, platform::SOL_SOCKET_WSA, platform::SO_REUSEADDR_WSA, &on, sizeof(on));
        }
        if (discoverySocket == platform::INVALID_SOCKET ||
            sockets.IoctlSocket(discoverySocket, platform::FIONBIO, &nonBlocking) != 0 ||
            sockets.Bind(discoverySocket, platform::MakeSockAddr(0, DiscoveryPort())) != 0 ||
            sockets.SetSockOpt(discoverySocket, platform::SOL_SOCKET_WSA, platform::SO_BROADCAST_WSA, &on,
                               sizeof(on)) != 0) {
            lastSocketError = platform::GetLastSocketError();
        }
    }
    for (int32_t attempt = 0; attempt < kAddressAttempts; ++attempt) {
        if (cOnlineService::Get().GetOwnAddress(&ownAddress) != 0) break;
    }
}

void cNetworkEndpoint::CloseSockets() {
    if (sessionSocket != platform::INVALID_SOCKET) {
        console->UnregisterSocket(sessionSocket);
        Sockets().CloseSocket(sessionSocket);
        sessionSocket = platform::INVALID_SOCKET;
    }
    if (discoverySocket != platform::INVALID_SOCKET) {
        Sockets().CloseSocket(discoverySocket);
        discoverySocket = platform::INVALID_SOCKET;
    }
}

void cNetworkEndpoint::RegisterKey() {
    if (suspended || !useKey) return;
    cOnlineService& service = cOnlineService::Get();
    if (service.CreateKeyPair(&keyId, &key) == kOnlineSuccess) service.RegisterKey(keyId, key);
}

void cNetworkEndpoint::UnregisterKey() {
    if (!suspended && useKey) cOnlineService::Get().UnregisterKey(keyId);
    useKey = false;
    suspended = false;
}

void cNetworkEndpoint::ReadSuspended() {
    const CSessionManager* manager = CSessionManager::Instance();
    suspended = manager && manager->GetMode() == CSessionManager::kModeLocal && manager->onlinePlay;
}

bool cNetworkEndpoint::LocalMode() {
    const CSessionManager* manager = CSessionManager::Instance();
    return manager && manager->GetMode() == CSessionManager::kModeLocal;
}

uint16_t cNetworkEndpoint::DiscoveryPort() {
    const uint16_t connectPort = GetConnectPort();
    if (connectPort != 0 && connectPort <= 65532)
        return static_cast<uint16_t>(connectPort + (platform::kDiscoveryPort - platform::kPlayPort));
    return platform::MapPort(platform::kDiscoveryPort);
}

platform::sSockAddr cNetworkEndpoint::DiscoveryBroadcast() {
    return platform::MakeSockAddr(platform::GetBroadcastAddress(), DiscoveryPort());
}

std::vector<uint16_t> cNetworkEndpoint::ProbePorts() {
    std::vector<uint16_t> ports{DiscoveryPort()};
    if (GetConnectPort() != 0) return ports;
    const auto add = [&ports](int32_t base) {
        if (base < 1 || base > 65532) return;
        const auto port = static_cast<uint16_t>(base + (platform::kDiscoveryPort - platform::kPlayPort));
        if (std::find(ports.begin(), ports.end(), port) == ports.end()) ports.push_back(port);
    };
    add(platform::kPlayPort);
    const int32_t own = platform::GetPortBase();
    for (int32_t step = 1; step <= kNearBases; ++step) {
        add(own - step);
        add(own + step);
    }
    return ports;
}
