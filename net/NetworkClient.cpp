#include "net/NetworkClient.h"

#include "core/BitReader.h"
#include "core/LockGuard.h"
#include "net/PlayerRecord.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MultiMsg.h"
#include "net/messages/SessionMsgs.h"

#include <algorithm>
#include <utility>

MNetworkClient::MNetworkClient(cNetworkClientOwner* owner) : owner(owner) {}

MNetworkClient::~MNetworkClient() = default;

bool MNetworkClient::Start() {
    if (!Open()) return false;
    state = kStateOpen;
    return true;
}

void MNetworkClient::WriteHeader(cBitWriter& buffer, int32_t channel) {
    const int32_t step = owner ? owner->StepCounter() : 0;
    buffer.WriteUInt32(static_cast<uint32_t>(step) & 0xFFFFu, 16);
    buffer.WriteUInt32(static_cast<uint32_t>(channel), 3);
}

bool MNetworkClient::Send(MNetworkPeer& peer, MMultiMsg& message) {
    cBitWriter* buffer = peer.Buffer(message.channel);
    if (!buffer) return false;

    // The message is written once, aside: a write moves some senders' records on, and the bits
    // must stay as written when they move to a new packet.
    uint8_t scratch[MNetworkPeer::kPacketBytes];
    cBitWriter bits(scratch, sizeof scratch);
    if (!message.Write(bits) || bits.HasOverflowed()) return false;
    const int32_t size = bits.GetPosition();

    const bool empty = buffer->GetPosition() == 0;
    const int32_t start = empty ? kHeaderBits : buffer->GetPosition();
    if (start + size + kReserveBits >= kPacketBits) {
        // The packet goes out as it is and the message opens the next one, which it must fit.
        if ((size + 7) / 8 > kMaxMovedBytes) return false;
        if (!empty) SendAndReset(peer, message.channel);
    }
    if (buffer->GetPosition() == 0) WriteHeader(*buffer, message.channel);
    uint8_t packed[MNetworkPeer::kPacketBytes];
    bits.CopyBits(packed, 0, size);
    buffer->WriteCopiedBits(packed, size);

    if (message.channel == 2 || buffer->GetBytesUsed() >= kSendBytes) SendAndReset(peer, message.channel);
    return true;
}

bool MNetworkClient::SendLocked(MNetworkPeer& peer, MMultiMsg& message) {
    cLockGuard hold(peer.lock);
    return Send(peer, message);
}

void MNetworkClient::SendToAllExcept(MMultiMsg& message, const MNetworkPeer* except) {
    for (const std::unique_ptr<MNetworkPeer>& peer : peers)
        if (peer.get() != except) SendLocked(*peer, message);
}

void MNetworkClient::SendAndReset(MNetworkPeer& peer, int32_t channel) {
    cBitWriter& buffer = *peer.Buffer(channel);
    if (buffer.GetBytesUsed() > 0) SendPacket(peer, buffer, channel);
    buffer.Reset();
}

void MNetworkClient::SendPacket(MNetworkPeer& peer, cBitWriter& packet, int32_t channel) {
    if (channel == 1 && owner) owner->OnChannel1PacketSent();
    SendDatagram(peer, packet, channel);
}

void MNetworkClient::FlushPeer(MNetworkPeer& peer) {
    cLockGuard hold(peer.lock);
    for (int32_t channel = 0; channel < MNetworkPeer::kChannels; ++channel)
        SendAndReset(peer, channel);
}

void MNetworkClient::Flush() {
    for (const std::unique_ptr<MNetworkPeer>& peer : peers)
        FlushPeer(*peer);
}

void MNetworkClient::KickPeer(MNetworkPeer* peer, uint8_t reason) {
    if (!HasPeer(peer)) return;
    {
        cLockGuard hold(peer->lock);
        MKickedMsg kicked;
        kicked.reason = reason != 0;
        Send(*peer, kicked);
        FlushPeer(*peer);
    }
    ClosePeerConnection(*peer);
}

void MNetworkClient::KickSilentPeers(float seconds) {
    if (peers.size() < 2) return;
    std::vector<MNetworkPeer*> silent;
    for (size_t i = 1; i < peers.size(); ++i)
        if (SecondsSinceReceive(*peers[i]) > seconds) silent.push_back(peers[i].get());
    for (MNetworkPeer* peer : silent)
        KickPeer(peer, 0);
}

void MNetworkClient::CheckServerSilence(float seconds) {
    if (state < kStateConnected) return;
    MNetworkPeer* server = FirstPeer();
    const float silence = server ? SecondsSinceReceive(*server) : 999.0f;
    if (silence > kLatencyWarningSeconds && owner) owner->ShowWarning(kLatencyWarningText);
    if (silence > seconds) DropServerConnection();
}

void MNetworkClient::Receive(MNetworkPeer* peer, const uint8_t* bytes, int32_t length) {
    if (!HasPeer(peer) || !bytes || length <= 0 || int64_t{length} * 8 < kHeaderBits) return;
    cBitReader reader(bytes, length);
    uint32_t tick = 0;
    uint32_t channel = 0;
    reader.ReadUInt32(tick, 16);
    reader.ReadUInt32(channel, 3);
    // No sender uses the channels above 2: such a packet is not ours.
    if (channel >= MNetworkPeer::kChannels) return;

    const int32_t step = owner ? owner->StepCounter() : 0;
    if (channel == 0)
        peer->TakeClockSample(static_cast<int32_t>(tick), step, owner ? owner->WorldTime() : 0.0f);
    else if (channel == 1 && owner)
        owner->OnChannel1PacketReceived();
    receivedBytes[channel == 1 ? 1 : 0] += static_cast<uint32_t>(length);

    const int32_t messageTick = step + WrapTickDelta(static_cast<int32_t>(tick) - (step & 0xFFFF));
    while (reader.GetBytesUsed() < length) {
        std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
        // Messages carry no length: past one that cannot be built nothing can be found.
        if (!message) break;
        // The session may have let the peer go while handling an earlier message.
        if (!HasPeer(peer)) continue;
        message->sender = peer;
        message->tick = messageTick;
        if (!owner) continue;
        int32_t result = 0;
        owner->OnMessageReceived(message, result);
        if (result == 0 && message) {
            std::lock_guard<std::mutex> hold(receivedLock);
            received.push_back(std::move(message));
        }
    }
}

void MNetworkClient::PumpReceived() {
    std::lock_guard<std::mutex> hold(receivedLock);
    const size_t pumped = std::min(peers.size(), static_cast<size_t>(kPumpedPeers));
    for (std::unique_ptr<MMultiMsg>& message : received) {
        const bool known =
            std::any_of(peers.begin(), peers.begin() + static_cast<std::ptrdiff_t>(pumped),
                        [&](const std::unique_ptr<MNetworkPeer>& p) { return p.get() == message->sender; });
        if (known && owner) owner->EnqueueMessage(std::move(message));
    }
    received.clear();
}

MNetworkPeer* MNetworkClient::AddPeer(std::unique_ptr<MNetworkPeer> peer) {
    if (!peer) return nullptr;
    peers.push_back(std::move(peer));
    return peers.back().get();
}

std::unique_ptr<MNetworkPeer> MNetworkClient::RemovePeer(MNetworkPeer* peer) {
    auto at = std::find_if(peers.begin(), peers.end(), [&](const auto& p) { return p.get() == peer; });
    if (at == peers.end()) return nullptr;
    std::unique_ptr<MNetworkPeer> taken = std::move(*at);
    peers.erase(at);
    {
        std::lock_guard<std::mutex> hold(leftLock);
        std::erase(leftPeers, peer);
    }
    {
        std::lock_guard<std::mutex> hold(joinedLock);
        std::erase(joinedPeers, peer);
    }
    return taken;
}

bool MNetworkClient::HasPeer(const MNetworkPeer* peer) const {
    if (!peer) return false;
    return std::any_of(peers.begin(), peers.end(), [&](const auto& p) { return p.get() == peer; });
}

void MNetworkClient::ReportPeerJoined(MNetworkPeer* peer) {
    std::lock_guard<std::mutex> hold(joinedLock);
    joinedPeers.push_back(peer);
}

void MNetworkClient::ReportPeerLeft(MNetworkPeer* peer) {
    if (!HasPeer(peer)) return;
    std::lock_guard<std::mutex> hold(leftLock);
    if (std::find(leftPeers.begin(), leftPeers.end(), peer) != leftPeers.end()) return;
    leftPeers.push_back(peer);
    graceTimer = kGraceSeconds;
}

std::vector<MNetworkPeer*> MNetworkClient::TakeJoinedPeers() {
    std::lock_guard<std::mutex> hold(joinedLock);
    return std::exchange(joinedPeers, {});
}

std::vector<MNetworkPeer*> MNetworkClient::TakeLeftPeers() {
    std::lock_guard<std::mutex> hold(leftLock);
    return std::exchange(leftPeers, {});
}

void MNetworkClient::TickGrace(float frameTime) {
    if (graceTimer > -1.0f) graceTimer -= frameTime;
}

void MNetworkClient::Leave() {
    DisconnectFromServerInner();
    state = kStateOpen;
}

bool MNetworkClient::CheckLastInScene() {
    // The flag lives in the player's slot record: the session sets it for every player when the
    // host ends the scene and clears it as each client answers.
    const auto inScene =
        std::count_if(peers.begin(), peers.end(), [](const auto& p) { return p->player && p->player->inScene; });
    if (inScene != 1 || !peers.front()->player) return false;
    peers.front()->player->inScene = false;
    return true;
}

int32_t MNetworkClient::GetPendingBytes(MNetworkPeer& peer, int32_t channel) {
    cLockGuard hold(peer.lock);
    if (channel == MNetworkPeer::kChannels) {
        int32_t total = 0;
        for (int32_t c = 0; c < MNetworkPeer::kChannels; ++c)
            total += peer.Buffer(c)->GetBytesUsed();
        return total;
    }
    const cBitWriter* buffer = peer.Buffer(channel);
    return buffer ? buffer->GetBytesUsed() : 0;
}

void MNetworkClient::CountSentBytes(const MNetworkPeer& peer, int32_t channel, int32_t bytes) {
    // Eight pairs: the peers beyond index 7 and channel 2 are not counted.
    if (peer.peerIndex < 0 || peer.peerIndex >= kCountedPeers || channel < 0 || channel > 1 || bytes < 0) return;
    sentBytes[peer.peerIndex][channel] += static_cast<uint32_t>(bytes);
}

bool MFoundGame::SetSessionInfo(const uint8_t* data, int32_t size) {
    sessionInfo.reset();
    if (!data || size != kSessionInfoBytes) return false;
    sessionInfo = std::make_unique<uint8_t[]>(kSessionInfoBytes);
    std::copy(data, data + kSessionInfoBytes, sessionInfo.get());
    return true;
}

MNetworkJoinClient::MNetworkJoinClient(cNetworkClientOwner* owner) : MNetworkClient(owner) {
    state = kStateIdle;
}

MNetworkJoinClient::~MNetworkJoinClient() {
    ClearFoundGames();
}

void MNetworkJoinClient::AddFoundGame(std::unique_ptr<MFoundGame> game) {
    if (!game) return;
    std::lock_guard<std::mutex> hold(gamesLock);
    newGames.push_back(std::move(game));
}

void MNetworkJoinClient::MergeFoundGames() {
    std::lock_guard<std::mutex> hold(gamesLock);
    for (std::unique_ptr<MFoundGame>& game : newGames) {
        auto same = std::find_if(foundGames.begin(), foundGames.end(),
                                 [&](const std::unique_ptr<MFoundGame>& found) { return IsSameGame(*found, *game); });
        if (same != foundGames.end())
            *same = std::move(game);
        else
            foundGames.push_back(std::move(game));
    }
    newGames.clear();
}

void MNetworkJoinClient::ClearFoundGames() {
    std::lock_guard<std::mutex> hold(gamesLock);
    foundGames.clear();
    newGames.clear();
}

bool MNetworkJoinClient::StartEnumeration() {
    ClearFoundGames();
    return BeginEnumeration();
}

bool MNetworkJoinClient::ConnectToFoundGame(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(foundGames.size())) return false;
    return ConnectToGame(*foundGames[static_cast<size_t>(index)]);
}

MNetworkHostClient::MNetworkHostClient(cNetworkClientOwner* owner) : MNetworkClient(owner) {
    state = kStateIdle;
}
