#include "online/NetworkHostXLive.h"

#include "net/NetworkConsoleSend.h"
#include "net/NetworkPeer.h"
#include "online/ConsoleCloseDelay.h"

#include <algorithm>

namespace {

using online_console::kCloseSeconds;
// Without an admission of the session's own, a game takes eight players.
constexpr size_t kDefaultPlayers = 8;

} // namespace

MNetworkHostXLive::MNetworkHostXLive(cNetworkClientOwner* owner, cNetworkConsoleSend* console)
    : MNetworkHostClient(owner), cNetworkServer(console), joinInfo(kJoinInfoBytes, 0),
      sessionInfo(kSessionInfoBytes, 0) {}

float MNetworkHostXLive::GetLinkDelay(MNetworkPeer* peer) {
    return peer ? Console().EstimateDelay(PeerSockAddr(*peer)) : 1.0f;
}

int32_t MNetworkHostXLive::GetBacklog(MNetworkPeer* peer) {
    return peer ? Console().GetBacklog(PeerSockAddr(*peer)) : 100;
}

float MNetworkHostXLive::GetSendWeight(MNetworkPeer* peer) {
    return peer ? Console().GetSendWeight(PeerSockAddr(*peer)) : 1.0f;
}

float MNetworkHostXLive::SecondsSinceReceive(MNetworkPeer& peer) {
    return Console().SecondsSinceReceive(PeerSockAddr(peer));
}

void MNetworkHostXLive::SendDatagram(MNetworkPeer& peer, cBitWriter& packet, int32_t channel) {
    // The first peer is the host's own player: nothing goes on the wire for it.
    if (&peer == FirstPeer() || channel < 0 || channel > 2) return;
    const int32_t length = packet.GetBytesUsed();
    const int32_t kind =
        channel == 1 ? cNetworkConsoleSend::kKindReliableData : cNetworkConsoleSend::kKindUnreliableData;
    Console().QueuePacket(sessionSocket, PeerSockAddr(peer), kind, packet.GetData(), length, channel == 2);
    if (channel != 2) CountSentBytes(peer, channel, length);
}

bool MNetworkHostXLive::Open() {
    if (!StartHosting()) return false;
    std::unique_ptr<MNetworkPeer> own = MNetworkPeer::Create();
    if (!own) return false;
    std::vector<uint8_t> record = joinInfo;
    record.resize(kJoinInfoBytes);
    own->SetJoinInfo(record.data(), kJoinInfoBytes);
    SetPeerSockAddr(*own, platform::MakeSockAddr(platform::NetToHostLong(ownAddress.IPv4()), playPort));
    std::copy(ownAddress.bytes.begin(), ownAddress.bytes.end(), own->netAddress.begin());
    ReportPeerJoined(AddPeer(std::move(own)));
    return true;
}

void MNetworkHostXLive::StepWork() {
    Tick(0.0f);
}

void MNetworkHostXLive::ClosePeerConnection(MNetworkPeer& peer) {
    Console().SetCloseDeadline(PeerSockAddr(peer), kCloseSeconds);
    ForgetClient(&peer);
    ReportPeerLeft(&peer);
}

void MNetworkHostXLive::DeliverPacket(MNetworkPeer* peer, const uint8_t* data, int32_t length) {
    Receive(peer, data, length);
}

void MNetworkHostXLive::OnPeerDisconnected(const platform::sSockAddr* address) {
    std::vector<MNetworkPeer*> leaving;
    for (MNetworkPeer* peer : clients) {
        if (!address || (PeerSockAddr(*peer).address == address->address && PeerSockAddr(*peer).port == address->port))
            leaving.push_back(peer);
    }
    for (MNetworkPeer* peer : leaving) {
        ForgetClient(peer);
        ReportPeerLeft(peer);
    }
}

void MNetworkHostXLive::OnPeerAccepted(std::unique_ptr<MNetworkPeer> peer) {
    ReportPeerJoined(AddPeer(std::move(peer)));
}

int32_t MNetworkHostXLive::Admit(const uint8_t* record, int32_t length) {
    if (admission) return admission(record, length);
    return Peers().size() < kDefaultPlayers ? kAdmitOk : kAdmitFull;
}

void MNetworkHostXLive::ForgetClient(const MNetworkPeer* peer) {
    clients.erase(std::remove(clients.begin(), clients.end(), peer), clients.end());
}
