#include "online/NetworkServer.h"

#include "net/NetworkConsoleSend.h"
#include "net/NetworkPeer.h"
#include "online/ConsoleCloseDelay.h"
#include "online/SessionManager.h"

#include <algorithm>

namespace {

using online_console::kCloseSeconds;
// The largest datagram read from the discovery socket: a probe is 9 bytes.
constexpr int32_t kDiscoveryReadBytes = 255;

} // namespace

cNetworkServer::cNetworkServer(cNetworkConsoleSend* console) : cNetworkEndpoint(console) {}

cNetworkServer::~cNetworkServer() {
    for (MNetworkPeer* peer : clients) {
        const platform::sSockAddr address = PeerSockAddr(*peer);
        Console().QueuePacket(sessionSocket, address, cNetworkConsoleSend::kKindDisconnect, nullptr, 0, false);
        Console().SetCloseDeadline(address, kCloseSeconds);
    }
    if (LocalMode()) UnregisterKey();
    CloseSockets();
    active = false;
    clients.clear();
}

bool cNetworkServer::StartHosting() {
    ReadSuspended();
    if (CSessionManager* manager = CSessionManager::Instance()) manager->refusal = 0;
    if (!IsLinkUp()) return false;
    OpenSockets();
    Console().SetAccepting(true);
    if (LocalMode()) {
        useKey = true;
        RegisterKey();
    }
    Console().RegisterSocket(sessionSocket, 0);
    active = true;
    hosting = true;
    return true;
}

MNetworkPeer* cNetworkServer::FindPeer(const platform::sSockAddr& source) {
    for (MNetworkPeer* peer : clients) {
        const platform::sSockAddr address = PeerSockAddr(*peer);
        if (address.address == source.address && address.port == source.port) return peer;
    }
    return nullptr;
}

void cNetworkServer::AnswerDiscovery() {
    if (suspended || discoverySocket == platform::INVALID_SOCKET) return;
    platform::cSocketBackend& sockets = Sockets();
    uint8_t datagram[kDiscoveryReadBytes];
    platform::sSockAddr from;
    const int32_t length = sockets.RecvFrom(discoverySocket, datagram, kDiscoveryReadBytes, &from);
    if (length != kProbeBytes || datagram[0] != kProbeMark) return;
    tDiscoveryProbe probe{};
    std::copy_n(datagram, kProbeBytes, probe.begin());
    std::vector<uint8_t> info = GetSessionInfo();
    info.resize(kSessionInfoBytes);
    const tDiscoveryReply reply = MakeDiscoveryReply(probe, keyId, key, ownAddress, info.data());
    // The reply goes to the port the probe came from: a client with a port base of its own
    // listens on its own discovery port, not on the host's.
    const platform::sSockAddr back = platform::MakeSockAddr(platform::GetBroadcastAddress(), platform::SockAddrPort(from));
    if (sockets.SendTo(discoverySocket, reply.data(), kReplyBytes, back) == platform::SOCKET_ERROR) {
        lastSocketError = platform::GetLastSocketError();
    }
}

void cNetworkServer::OnDatagram(MNetworkPeer* peer, int32_t kind, const uint8_t* data, int32_t length) {
    if (peer && FindPeer(PeerSockAddr(*peer))) {
        if (kind == cNetworkConsoleSend::kKindConnect) return;
        if (kind == cNetworkConsoleSend::kKindDisconnect) {
            const platform::sSockAddr address = PeerSockAddr(*peer);
            OnPeerDisconnected(&address);
            // The transport may have let the peer go.
            return;
        }
        cNetworkEndpoint::OnDatagram(peer, kind, data, length);
        return;
    }
    if (kind != cNetworkConsoleSend::kKindConnect || !hosting) return;
    const platform::sSockAddr source = strayAddress;
    auto refuse = [&](int32_t refusalKind) {
        Console().QueuePacket(sessionSocket, source, refusalKind, nullptr, 0, false);
        Console().SetCloseDeadline(source, kCloseSeconds);
    };
    // Anything but a whole join information record is not read at all.
    if (length != kJoinInfoBytes) {
        refuse(RefusalKind(kAdmitNotReady));
        return;
    }
    int32_t code = Admit(data, length);
    const bool admitted = code == kAdmitOk;
    std::unique_ptr<MNetworkPeer> newPeer = MNetworkPeer::Create();
    if (!newPeer) {
        // Every peer index of the process is taken.
        if (admitted) CancelAdmission();
        refuse(RefusalKind(kAdmitFull));
        return;
    }
    newPeer->SetJoinInfo(data, length);
    const CSessionManager* manager = CSessionManager::Instance();
    if (manager && manager->refusal) code = kAdmitNotReady;
    SetPeerSockAddr(*newPeer, source);
    sOnlineAddress netAddress;
    if (cOnlineService::Get().AddressFromIPv4(source.address, &netAddress) != kOnlineSuccess) {
        if (admitted) CancelAdmission();
        Console().SetCloseDeadline(source, kCloseSeconds);
        return;
    }
    if (admitted && code != kAdmitOk) CancelAdmission();
    std::copy(netAddress.bytes.begin(), netAddress.bytes.end(), newPeer->netAddress.begin());
    if (code != kAdmitOk) {
        refuse(RefusalKind(code));
        return;
    }
    Console().QueuePacket(sessionSocket, source, cNetworkConsoleSend::kKindAccepted, nullptr, 0, false);
    clients.push_back(newPeer.get());
    OnPeerAccepted(std::move(newPeer));
}

void cNetworkServer::Tick(float /*frameTime*/) {
    const int32_t state = TransportState();
    if ((state == 2 || state == 3) && LocalMode()) AnswerDiscovery();
    ReceivePump();
}
