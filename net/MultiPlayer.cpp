#include "net/MultiPlayer.h"

#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/DebugLog.h"
#include "net/PlayerRecord.h"
#include "net/SessionOwner.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MissionMsgs.h"
#include "net/messages/MultiMsg.h"
#include "net/messages/NetEntMsg.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

MSessionTransportFactories& Factories() {
    static MSessionTransportFactories factories;
    return factories;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Copies a text into a fixed field, cut to the field and always terminated.
template <size_t N> void CopyText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    if (text) std::strncpy(field, text, N - 1);
}

} // namespace

bool MJoinInfo::ReadFrom(const uint8_t* data, int32_t size) {
    if (!data || size != kBytes) return false;
    std::memcpy(this, data, kBytes);
    name[sizeof(name) - 1] = '\0';
    code[sizeof(code) - 1] = '\0';
    return true;
}

MMultiPlayer::MMultiPlayer() : linkMonitor(this) {
    queue.reserve(kQueueReserve);
    ClearTalkers();
}

MMultiPlayer::~MMultiPlayer() {
    if (MNetworkClient* transport = Transport()) transport->PumpReceived();
    queue.clear();
    clientTransport.reset();
    hostTransport.reset();
    relay.clear();
}

void MMultiPlayer::SetTransportFactories(MSessionTransportFactories factories) {
    Factories() = std::move(factories);
}

const MSessionTransportFactories& MMultiPlayer::TransportFactories() {
    return Factories();
}

cSessionOwner* MMultiPlayer::Owner() const {
    return owner ? owner : cSessionOwner::Current();
}

void MMultiPlayer::SetKindHandler(int32_t kind, KindHandler handler) {
    auto it = std::find_if(kindHandlers.begin(), kindHandlers.end(), [&](const auto& h) { return h.first == kind; });
    if (it != kindHandlers.end()) kindHandlers.erase(it);
    if (handler) kindHandlers.emplace_back(kind, std::move(handler));
}

void MMultiPlayer::SetClock(std::function<double()> newClock) {
    clock = std::move(newClock);
}

double MMultiPlayer::Now() const {
    return clock ? clock() : SteadySeconds();
}

// ---------------------------------------------------------------------------------------------
// Mode

void MMultiPlayer::SetMode(int32_t newMode) {
    cSessionOwner* game = Owner();
    // Leaving while a scene's view exists waits until it is gone (Update carries it out).
    if (newMode == kModeNone && mode != kModeNone && game && game->IsSceneViewOpen()) {
        deferredLeave = true;
        return;
    }
    if (newMode == mode) return;
    previousMode = mode;
    hostLoading = false;
    shutdownTimer = -1.0f;
    if (game) game->ResetOnlineSession();
    // A new transport starts its packet counts from nothing, as it does its byte counters; the
    // last session's stay readable until then.
    if (newMode != kModeNone) {
        reliablePacketsSent = 0;
        reliablePacketsReceived = 0;
    }

    if (newMode == kModeHost) {
        linkMonitor.Init(true);
        DeleteTransports(true);
        networkRole = 1;
        // A session that the screens have not named yet is advertised under the host's name.
        if (info.name[0] == '\0') CopyText(info.name, game ? game->LocalPlayerName() : "");
        info.name[MSessionInfo::kNameLength] = '\0';
        RefreshHostAnnouncement();
        if (game) game->PresentPleaseWaitFrame();
        if (Factories().host) hostTransport = Factories().host(*this);
        if (game) game->PresentPleaseWaitFrame();
        if (hostTransport) {
            hostTransport->Start();
            hostTransport->state = 3;
        }
        ClearTalkers();
    } else if (newMode == kModeClient) {
        linkMonitor.Init(false);
        DeleteTransports(true);
        info.kind = 255;
        networkRole = 2;
        if (Factories().client) clientTransport = Factories().client(*this);
        if (clientTransport) clientTransport->Start();
        serverState = 2;
        ClearTalkers();
    } else {
        linkMonitor.Init(false);
        MNetworkPeer* server = ServerPeer();
        // Connected, or connected and in the match (8): a client in the match tells its host too.
        if (mode == kModeClient && server && clientTransport->state >= MNetworkClient::kStateConnected) {
            MQuitMsg quit;
            clientTransport->SendLocked(*server, quit);
            DebugPrintf("--- sent MQuitMsg");
            clientTransport->Flush();
        }
        if (game) {
            if (PlayerRecord* local = game->PositionRecord(game->LocalPosition())) local->count = 1;
        }
        networkRole = 1;
        if (mode == kModeClient) ResetSessionInfo();
        shutdownTimer = kShutdownSeconds;
        info.players = 0;
        info.privatePlayers = 0;
        info.pendingJoins = 0;
        clientTimeScale = 1.0f;
        if (game) game->OnSessionLeft();
    }
    mode = newMode;
    if (game) game->OnSessionModeChanged(mode);
}

void MMultiPlayer::DeleteTransports(bool clientFirst) {
    if (clientFirst) {
        clientTransport.reset();
        hostTransport.reset();
    } else {
        hostTransport.reset();
        clientTransport.reset();
    }
}

bool MMultiPlayer::ConnectToServer(int32_t foundIndex) {
    return clientTransport && clientTransport->ConnectToFoundGame(foundIndex);
}

void MMultiPlayer::JoinFoundSession(int32_t foundIndex) {
    if (!clientTransport) return;
    const auto& found = clientTransport->FoundGames();
    if (foundIndex < 0 || static_cast<size_t>(foundIndex) >= found.size() || !found[foundIndex]->sessionInfo) return;
    MSessionInfo advertised;
    std::memcpy(&advertised, found[foundIndex]->sessionInfo.get(), sizeof advertised);
    std::memcpy(info.name, advertised.name, sizeof info.name);
    info.name[MSessionInfo::kNameLength] = '\0';
    info.kind = advertised.kind;
    info.maxPlayers = advertised.maxPlayers;
    info.privateSlots = advertised.privateSlots;
    info.extra = advertised.extra;
    info.sessionWord1 = advertised.sessionWord1;
    info.sessionWord2 = advertised.sessionWord2;
    ConnectToServer(foundIndex);
    // The game's scene list is the new host's to fill.
    if (cSessionOwner* game = Owner()) game->OnSessionModeChanged(mode);
}

void MMultiPlayer::ResetSessionInfo() {
    const cSessionOwner* game = Owner();
    CopyText(info.name, game ? game->LocalPlayerName() : "");
    info.name[MSessionInfo::kNameLength] = '\0';
    info.players = 0;
    info.privatePlayers = 0;
    info.privateSlots = 0;
    info.sessionWord1 = 0;
    info.sessionWord2 = 0;
    info.maxPlayers = 8;
    info.minRank = 1;
    info.maxRank = 20;
}

// ---------------------------------------------------------------------------------------------
// The transport's callbacks

void MMultiPlayer::OnMessageReceived(std::unique_ptr<MMultiMsg>& message, int32_t& result) {
    if (!message) return;
    message->player = message->sender ? message->sender->player : nullptr;
    result = message->type == MT_CORRTIME || message->type == MT_TIME ? kDone : kKeep;
}

void MMultiPlayer::EnqueueMessage(std::unique_ptr<MMultiMsg> message) {
    std::lock_guard guard(queueLock);
    if (message) queue.push_back(std::move(message));
}

int32_t MMultiPlayer::StepCounter() const {
    const cSessionOwner* game = Owner();
    return game ? game->StepCounter() : 0;
}

void MMultiPlayer::ShowWarning(const char* textKey) {
    lastWarning = textKey;
    // The transport's only warning: the host has been silent past the latency limit.
    if (cSessionOwner* game = Owner();
        game && textKey && std::strcmp(textKey, MNetworkClient::kLatencyWarningText) == 0)
        game->ShowHighLatencyWarning();
}

float MMultiPlayer::WorldTime() const {
    const cSessionOwner* game = Owner();
    return game ? game->GameTime() : 0.0f;
}

MSessionInfo MMultiPlayer::GetSessionInfo() const {
    MSessionInfo out = info;
    out.hostState = hostTransport ? static_cast<uint8_t>(hostTransport->state) : 0;
    if (const cSessionOwner* game = Owner()) game->GetLobbySettings(out.settings);
    out.linkQuality = LinkQualityAverage(linkMonitor);
    return out;
}

void MMultiPlayer::RefreshHostAnnouncement() {
    if (const cSessionOwner* game = Owner()) game->FillHostAnnouncement(info);
}

MJoinInfo MMultiPlayer::GetJoinInfo() const {
    MJoinInfo out;
    if (const cSessionOwner* game = Owner()) game->FillJoinInfo(out);
    out.name[sizeof(out.name) - 1] = '\0';
    out.code[sizeof(out.code) - 1] = '\0';
    return out;
}

int32_t MMultiPlayer::CanAcceptPlayer(const MJoinInfo& joinInfo) {
    if (!hostTransport || hostTransport->state != 3) return kRefusedNotAccepting;
    if (info.players + info.pendingJoins >= info.maxPlayers) return kRefusedFull;
    if (!joinInfo.isInvited && info.privatePlayers + info.maxPlayers - info.privateSlots - info.players <= 0)
        return kRefusedNoPublicSlot;
    if (joinInfo.rank > info.maxRank || joinInfo.rank < info.minRank) return kRefusedRank;
    ++info.pendingJoins;
    return kAdmitted;
}

int32_t MMultiPlayer::CanAcceptPlayer(const uint8_t* joinInfo, int32_t size) {
    MJoinInfo record;
    if (!record.ReadFrom(joinInfo, size)) return kRefusedNotAccepting;
    return CanAcceptPlayer(record);
}

void MMultiPlayer::CancelPendingJoin() {
    if (info.pendingJoins > 0) --info.pendingJoins;
}

void MMultiPlayer::OnLocalTalking(bool talking) {
    cSessionOwner* game = Owner();
    if (!talking || !game) return;
    if (PlayerRecord* local = game->SlotRecord(game->LocalSlot())) local->MarkVoiceActivity(true);
}

void MMultiPlayer::OnRemoteTalking(int32_t peerKey, bool talking) {
    cSessionOwner* game = Owner();
    if (!talking || !game) return;
    for (int32_t slot = 0; slot < kPlayers; ++slot) {
        PlayerRecord* record = game->SlotRecord(slot);
        if (record && record->used && record->peerKey == peerKey) {
            record->MarkVoiceActivity(true);
            return;
        }
    }
}

void MMultiPlayer::QueueRelay(std::unique_ptr<MMultiMsg> message) {
    if (message) relay.push_back(std::move(message));
}

void MMultiPlayer::PublishToAll(MMultiMsg& message) {
    const cSessionOwner* game = Owner();
    if (hostTransport && game && game->HasGame()) SendToAll(message);
}

// ---------------------------------------------------------------------------------------------
// Sending

MNetworkClient* MMultiPlayer::Transport() const {
    if (hostTransport) return hostTransport.get();
    return clientTransport.get();
}

MNetworkPeer* MMultiPlayer::ServerPeer() const {
    return clientTransport ? clientTransport->FirstPeer() : nullptr;
}

bool MMultiPlayer::IsTransportReady() const {
    return clientTransport && clientTransport->state >= MNetworkClient::kStateConnected;
}

void MMultiPlayer::SendToAll(MMultiMsg& message, const MNetworkPeer* exceptPeer) {
    if (mode == kModeNone) return;
    sentToAll.Record();
    lastSentToAllType = message.type;
    if (hostTransport) hostTransport->SendToAllExcept(message, exceptPeer);
}

void MMultiPlayer::SendToServer(MMultiMsg& message) {
    if (!clientTransport) return;
    sentToServer.Record();
    lastSentToServerType = message.type;
    MNetworkPeer* server = clientTransport->FirstPeer();
    if (server) clientTransport->SendLocked(*server, message);
}

void MMultiPlayer::SendToPeer(MNetworkPeer* peer, MMultiMsg& message) {
    if (!peer) return;
    if (hostTransport) {
        if (peer != hostTransport->FirstPeer() && hostTransport->HasPeer(peer))
            hostTransport->SendLocked(*peer, message);
        return;
    }
    if (clientTransport && message.type == MT_VOICEDATA && clientTransport->HasPeer(peer))
        clientTransport->SendLocked(*peer, message);
}

void MMultiPlayer::SendToParty(int32_t party, MMultiMsg& message, const MNetworkPeer* exceptPeer) {
    cSessionOwner* game = Owner();
    if (!hostTransport || !game) return;
    const int32_t positions = std::min(game->PositionCount(), kPlayers);
    for (int32_t position = 0; position < positions; ++position) {
        PlayerRecord* record = game->PositionRecord(position);
        if (!record || record->open || !record->peer || record->peer == exceptPeer || record->party != party) continue;
        SendToPeer(record->peer, message);
    }
}

void MMultiPlayer::FlushRelay() {
    if (hostTransport)
        for (std::unique_ptr<MMultiMsg>& message : relay)
            hostTransport->SendToAll(*message);
    relay.clear();
}

void MMultiPlayer::KickPlayer(PlayerRecord* slotRecord) {
    if (hostTransport && slotRecord && slotRecord->peer) hostTransport->KickPeer(slotRecord->peer, 1);
}

// ---------------------------------------------------------------------------------------------
// Per frame

void MMultiPlayer::Update(float frameTime) {
    updates.Record();
    const bool wasInUpdate = inSessionUpdate;
    inSessionUpdate = true;
    cSessionOwner* game = Owner();

    // A leave asked for while the in-game view existed is carried out once the view is gone.
    if (deferredLeave && (!game || !game->IsSceneViewOpen())) {
        deferredLeave = false;
        SetMode(kModeNone);
    }
    if (shutdownTimer > 0.0f) {
        shutdownTimer -= frameTime;
        if (shutdownTimer <= 0.0f) {
            DeleteTransports(false);
            shutdownTimer = -1.0f;
        }
    }
    if (game) game->UpdateOnlineSession(frameTime);

    if (mode == kModeNone) {
        DrainQueue();
        inSessionUpdate = wasInUpdate;
        return;
    }
    if (MNetworkClient* transport = Transport()) transport->StepWork();
    if (!hostTransport && clientTransport) clientTransport->MergeFoundGames();
    UpdateClientClock();
    ProcessMessages();
    ProcessPeerEvents();
    // The game reads the client link's state (3 kicked, 4 lost, 7 connected, 8 in game): the
    // client transport's, as the messages and the silence check of this frame left it.
    if (clientTransport && !hostTransport) clientLinkState = clientTransport->state;
    inSessionUpdate = wasInUpdate;
}

void MMultiPlayer::Step(float time, bool worldStep) {
    steps.Record();
    if (mode == kModeNone) return;
    const bool wasInUpdate = inSessionUpdate;
    inSessionUpdate = true;
    cSessionOwner* game = Owner();
    const int32_t state = game ? game->GameState() : 0;

    if (hostTransport) {
        const bool lobbyIdle = state == cSessionOwner::kStateLobby && !loading;
        if (!lobbyIdle && linkMonitor.allActive) linkMonitor.ClearAllActive();
        if (lobbyIdle && !linkMonitor.allActive) linkMonitor.SetAllActive();
        linkMonitor.Update(time);
    }
    if (stepEntities) stepEntities(worldStep);

    if (MNetworkClient* transport = Transport()) {
        transport->Flush();
        transport->StepWork();
    }
    const float grace = std::min(time, 0.5f);
    if (hostTransport) hostTransport->TickGrace(grace);
    if (clientTransport) clientTransport->TickGrace(grace);

    if (game && state == cSessionOwner::kStateInGame && game->HasScene()) {
        game->CheckPlayersInGame();
        // Every client has answered the end of the scene once only the host's own record is still
        // in it.
        if (terminateRequested && hostTransport && hostTransport->CheckLastInScene()) {
            game->RequestState(cSessionOwner::kStateTerminate);
            terminateRequested = false;
        }
    }
    inSessionUpdate = wasInUpdate;
}

void MMultiPlayer::UpdateClientClock() {
    const cSessionOwner* game = Owner();
    if (!game || game->GameState() != cSessionOwner::kStateInGame || game->StepCounter() < kClockSteps) {
        clientTimeScale = 1.0f;
        return;
    }
    MNetworkPeer* server = ServerPeer();
    if (hostTransport || !server) return;
    float d = server->lagSamples.Average() - clientSyncTarget;
    if (d > 0.0f) d *= 1.5f;
    // |d| from [1.5, 3.0] onto [1.0, 1.1].
    const float t = std::clamp((std::fabs(d) - 1.5f) / 1.5f, 0.0f, 1.0f);
    const float s = 1.0f + 0.1f * t;
    clientTimeScale = d < 0.0f ? 1.0f / s : s;
}

float MMultiPlayer::AdjustFrameTime(float frameTime) {
    if (mode == kModeNone) return frameTime;
    cSessionOwner* game = Owner();
    PlayerRecord* local = game ? game->PositionRecord(game->LocalPosition()) : nullptr;
    if (!local) return 0.0f;
    if (local->count > 0) return frameTime;

    // The local countdown adds one per frame while below 0 and has finished at 0 or above.
    if (local->count < 0) ++local->count;
    const bool countedDown = local->count >= 0;
    const float pleaseWait = game->PleaseWaitAge();
    const bool pleaseWaitHolds = pleaseWait >= 0.0f && pleaseWait < kPleaseWaitHoldSeconds;

    if (hostTransport) {
        if (countedDown) {
            int32_t waiting = 0;
            for (int32_t position = 0; position < kPlayers; ++position) {
                const PlayerRecord* record = game->PositionRecord(position);
                if (record && record->used && !record->open && record->count <= 0) ++waiting;
            }
            if (waiting <= 1 && !pleaseWaitHolds) {
                game->RunMatchStartActions();
                MLetsPlayMsg letsPlay;
                SendToAll(letsPlay);
                hostTransport->Flush();
                local->count = 1;
            }
        }
    } else if (countedDown && !pleaseWaitHolds && Now() - lastLetsPlaySent >= kLetsPlayRepeatSeconds) {
        MLetsPlayMsg letsPlay;
        SendToServer(letsPlay);
        lastLetsPlaySent = Now();
    }
    // Until the start the world moves only in the one frame in which the counter stands at -2.
    return local->count == -2 ? frameTime : 0.0f;
}

void MMultiPlayer::ProcessPeerEvents() {
    MNetworkClient* transport = Transport();
    if (!transport) return;
    for (MNetworkPeer* peer : transport->TakeJoinedPeers()) {
        AddVoicePeer(peer);
        if (hostTransport) {
            ServerAddPlayer(peer);
            SendSceneList(peer);
        }
    }
    if (mode != kModeNone) {
        const double now = Now();
        if (now - lastLinkSample >= kLinkSampleSeconds) {
            lastLinkSample = now;
            if (hostTransport) {
                hostTransport->KickSilentPeers(kSilenceSeconds);
            } else if (clientTransport) {
                clientTransport->CheckServerSilence(kSilenceSeconds);
            }
        }
    }
    for (MNetworkPeer* peer : transport->TakeLeftPeers()) {
        if (peer && peer->player && hostTransport) ServerRemovePlayer(peer);
        ForgetPeer(peer);
    }
}

// ---------------------------------------------------------------------------------------------
// The queue

bool MMultiPlayer::PostLocal(const MMultiMsg& message, int32_t entityNetId) {
    // The copy goes through the wire form. Most messages fit the small buffer on the stack; the
    // longest kinds (connection tests, voice data) do not, and get a heap buffer that fits every
    // message the wire format can carry.
    MMultiMsg& source = const_cast<MMultiMsg&>(message);
    std::array<uint8_t, kLocalCopyBytes> small;
    std::vector<uint8_t> large;
    uint8_t* buffer = small.data();
    int32_t capacity = kLocalCopyBytes;
    for (int32_t attempt = 0; attempt < 2; ++attempt) {
        cBitWriter writer(buffer, capacity);
        if (!source.Write(writer)) return false;
        if (!writer.HasOverflowed()) {
            cBitReader reader(buffer, writer.GetBytesUsed());
            std::unique_ptr<MMultiMsg> copy = CreateMultiMsg(reader);
            if (!copy) return false;
            if (auto* entityMessage = dynamic_cast<MNetEntMsg*>(copy.get()))
                entityMessage->entityId = static_cast<uint16_t>(entityNetId & 0xFFF);
            copy->tick = StepCounter();
            copy->sender = message.sender;
            copy->player = message.player;
            std::lock_guard guard(queueLock);
            if (cursor >= 0) {
                queue.insert(queue.begin() + cursor, std::move(copy));
                ++cursor;
            } else {
                queue.push_back(std::move(copy));
            }
            return true;
        }
        large.resize(kLargestMessageBytes);
        buffer = large.data();
        capacity = kLargestMessageBytes;
    }
    return false;
}

void MMultiPlayer::ProcessMessages() {
    if (MNetworkClient* transport = Transport()) transport->PumpReceived();
    Walk(false);
}

void MMultiPlayer::DrainQueue() {
    Walk(true);
}

void MMultiPlayer::Walk(bool entitiesOnly) {
    std::unique_lock guard(queueLock);
    if (queue.empty()) {
        cursor = -1;
        return;
    }
    cSessionOwner* game = Owner();
    size_t index = 0;
    while (index < queue.size()) {
        const auto at = [&] { return queue.begin() + static_cast<std::ptrdiff_t>(index); };
        cursor = static_cast<int32_t>(index) + 1;
        MMultiMsg* message = queue[index].get();
        if (!game || !game->HasGame() || !message) {
            queue.erase(at());
            continue;
        }
        int32_t result = kDone;
        // The handler may post copies (behind this message, at the cursor): the lock is let go
        // while it runs. The message itself keeps its address as the queue grows.
        guard.unlock();
        if (entitiesOnly) {
            RunKindHandler(MT_NETENT, *message, result);
        } else {
            Dispatch(*message, result);
        }
        guard.lock();
        // Copies posted by the handler went in behind the message, which keeps its place; a
        // handler that forgot the message's peer emptied its entry.
        if (!queue[index]) {
            queue.erase(at());
            continue;
        }
        if (result == kKeep) {
            const int32_t state = game->GameState();
            if (state > cSessionOwner::kStateFrontEndLast || message->tick < 1) {
                ++index;
                continue;
            }
            DebugPrintf(" multi msg (%s) from tick (%d) is dropped in gamestate (%d) just because",
                        GetMessageTypeName(message->type), message->tick, state);
            result = kDone;
        }
        if (result == kTaken) static_cast<void>(queue[index].release());
        queue.erase(at());
    }
    cursor = -1;
}

void MMultiPlayer::ClearQueue() {
    if (MNetworkClient* transport = Transport()) transport->PumpReceived();
    std::lock_guard guard(queueLock);
    queue.clear();
}

void MMultiPlayer::DropEntityMessages() {
    if (MNetworkClient* transport = Transport()) transport->PumpReceived();
    std::lock_guard guard(queueLock);
    std::erase_if(queue, [](const std::unique_ptr<MMultiMsg>& m) { return !m || m->IsKindOf(MT_NETENT); });
}

void MMultiPlayer::DeleteMessagesFrom(const MNetworkPeer* peer) {
    if (!peer) return;
    std::lock_guard guard(queueLock);
    // During a walk the entries are only emptied: the walk removes them in its own order.
    for (std::unique_ptr<MMultiMsg>& message : queue)
        if (message && message->sender == peer) message.reset();
    if (cursor < 0) std::erase(queue, nullptr);
}

bool MMultiPlayer::HasKindHandler(int32_t kind) const {
    return std::any_of(kindHandlers.begin(), kindHandlers.end(), [kind](const auto& h) { return h.first == kind; });
}

void MMultiPlayer::RunKindHandler(int32_t kind, MMultiMsg& message, int32_t& result) {
    for (auto& [handlerKind, handler] : kindHandlers)
        if (handlerKind == kind) {
            handler(message, result);
            return;
        }
}

// ---------------------------------------------------------------------------------------------
// Dispatch

namespace {

// Runs a session handler when the message is of the handler's class (a message that answers the
// kind but is of another class is deleted without effect).
template <class Msg>
void Call(MMultiPlayer& session, void (MMultiPlayer::*handler)(Msg&, int32_t&), MMultiMsg& message, int32_t& result) {
    if (auto* typed = dynamic_cast<Msg*>(&message)) (session.*handler)(*typed, result);
}

} // namespace

void MMultiPlayer::Dispatch(MMultiMsg& m, int32_t& result) {
    if (m.IsKindOf(MT_LOADINGINFO)) return Call(*this, &MMultiPlayer::HandleLoadingInfo, m, result);
    if (m.IsKindOf(MT_CONNTEST)) return;
    if (m.IsKindOf(MT_CONNSTATE)) {
        if (auto* state = dynamic_cast<MConnStateMsg*>(&m))
            for (int32_t i = 0; i < MLinkMonitor::kEntries; ++i)
                LinkQualityFilter(linkMonitor.entries[i], state->slots[i].delayFactor, state->slots[i].backlogFactor);
        return;
    }
    if (m.IsKindOf(MT_LETSPLAY)) return Call(*this, &MMultiPlayer::HandleLetsPlay, m, result);
    if (m.IsKindOf(MT_ADDPLAYER)) return Call(*this, &MMultiPlayer::HandleAddPlayer, m, result);
    if (m.IsKindOf(MT_REMOVEPLAYER)) return Call(*this, &MMultiPlayer::HandleRemovePlayer, m, result);
    if (m.IsKindOf(MT_SERVERINFO)) return Call(*this, &MMultiPlayer::HandleServerInfo, m, result);
    if (m.IsKindOf(MT_MISSIONINFO)) return RunKindHandler(MT_MISSIONINFO, m, result);
    if (m.IsKindOf(MT_OBJECTIVE)) {
        if (!m.CanProcess()) {
            result = kKeep;
            return;
        }
        return RunKindHandler(MT_OBJECTIVE, m, result);
    }
    if (m.IsKindOf(MT_STATIONARY_SET_DEADMEAT)) return RunKindHandler(MT_STATIONARY_SET_DEADMEAT, m, result);
    if (m.IsKindOf(MT_SPAWN_FROM_RES)) return RunKindHandler(MT_SPAWN_FROM_RES, m, result);
    if (m.IsKindOf(MT_POWERUP)) return RunKindHandler(MT_POWERUP, m, result);
    if (m.IsKindOf(MT_POWERUP_EFFECT)) return RunKindHandler(MT_POWERUP_EFFECT, m, result);
    if (m.IsKindOf(MT_POWERUP_BINDING)) return RunKindHandler(MT_POWERUP_BINDING, m, result);
    if (m.IsKindOf(MT_CREATED)) return Call(*this, &MMultiPlayer::HandleCreated, m, result);
    if (m.IsKindOf(MT_SCENENAME)) return Call(*this, &MMultiPlayer::HandleSceneName, m, result);
    if (m.IsKindOf(MT_SCENEIDX)) return Call(*this, &MMultiPlayer::HandleSceneIdx, m, result);
    if (m.IsKindOf(MT_REFRESHSCENE)) return Call(*this, &MMultiPlayer::HandleRefreshScene, m, result);
    if (m.IsKindOf(MT_SCENELOAD)) return Call(*this, &MMultiPlayer::HandleSceneLoad, m, result);
    if (m.IsKindOf(MT_CHECKSCENELOAD)) return Call(*this, &MMultiPlayer::HandleCheckSceneLoad, m, result);
    if (m.IsKindOf(MT_SCENELOADED)) return Call(*this, &MMultiPlayer::HandleSceneLoaded, m, result);
    if (m.IsKindOf(MT_SCENETERM)) return Call(*this, &MMultiPlayer::HandleSceneTerm, m, result);
    if (m.IsKindOf(MT_QUIT)) return Call(*this, &MMultiPlayer::HandleQuit, m, result);
    if (m.IsKindOf(MT_KICKED)) return Call(*this, &MMultiPlayer::HandleKicked, m, result);
    if (m.IsKindOf(MT_SCENESCORING)) return RunKindHandler(MT_SCENESCORING, m, result);
    if (m.IsKindOf(MT_SCENEOBJECTIVE)) return RunKindHandler(MT_SCENEOBJECTIVE, m, result);
    if (m.IsKindOf(MT_SELECTPLAYER)) return Call(*this, &MMultiPlayer::HandleSelectPlayer, m, result);
    if (m.IsKindOf(MT_SWAPSLOTREQUEST)) return Call(*this, &MMultiPlayer::HandleSwapSlotRequest, m, result);
    if (m.IsKindOf(MT_SWAPSLOTACCEPT)) return Call(*this, &MMultiPlayer::HandleSwapSlotAccept, m, result);
    if (m.IsKindOf(MT_SWAPSLOTREFUSE)) return Call(*this, &MMultiPlayer::HandleSwapSlotRefuse, m, result);
    if (m.IsKindOf(MT_CHANGEMULTISETTINGS)) return RunKindHandler(MT_CHANGEMULTISETTINGS, m, result);
    if (m.IsKindOf(MT_SUBSCENE)) return Call(*this, &MMultiPlayer::HandleSubScene, m, result);
    if (m.IsKindOf(MT_READYPLAYER)) return Call(*this, &MMultiPlayer::HandleReadyPlayer, m, result);
    if (m.IsKindOf(MT_AIENABLE)) return Call(*this, &MMultiPlayer::HandleAIEnable, m, result);
    if (m.IsKindOf(MT_AISKILLLEVEL)) return Call(*this, &MMultiPlayer::HandleAISkillLevel, m, result);
    if (m.IsKindOf(MT_PLAYERSURRENDER)) return Call(*this, &MMultiPlayer::HandlePlayerSurrender, m, result);
    if (m.IsKindOf(MT_CHAT)) return Call(*this, &MMultiPlayer::HandleChat, m, result);
    if (m.IsKindOf(MT_HINT)) return Call(*this, &MMultiPlayer::HandleHint, m, result);
    if (m.IsKindOf(MT_COUNTER)) return Call(*this, &MMultiPlayer::HandleCounter, m, result);
    if (m.IsKindOf(MT_PLAYER_PING)) return RunKindHandler(MT_PLAYER_PING, m, result);
    if (m.IsKindOf(MT_MULTISELECTUNIT)) return Call(*this, &MMultiPlayer::HandleMultiSelectUnit, m, result);
    if (m.IsKindOf(MT_MYPLAYER)) return Call(*this, &MMultiPlayer::HandleMyPlayer, m, result);
    if (m.IsKindOf(MT_MUSICCONTROL_SETLEVEL)) return RunKindHandler(MT_MUSICCONTROL_SETLEVEL, m, result);
    if (m.IsKindOf(MT_BLACKOUT)) return Call(*this, &MMultiPlayer::HandleBlackout, m, result);
    if (m.IsKindOf(MT_COUNTDOWN)) return Call(*this, &MMultiPlayer::HandleCountdown, m, result);
    for (int32_t kind : {MT_MOVCAM_HANDMODETARGETED, MT_MOVCAM_REFPOSMODEPOLAR, MT_MOVCAM_REFPOSMODERADIUS,
                         MT_MOVCAM_PATHWALKPATHPOINTPROPERTYP, MT_MOVCAM_ADDINTERPOLATOR, MT_MOVCAM_SETDEVIATIONFACTOR,
                         MT_MOVCAMNEW_ADDPOSITION, MT_MOVCAM_BLACKBAR})
        if (m.IsKindOf(kind)) return HandleMovieCamera(m, result);
    if (m.IsKindOf(MT_PLANE_SYNC_ACK)) return;
    if (m.IsKindOf(MT_ADDREMOTEVOICE)) return Call(*this, &MMultiPlayer::HandleAddRemoteVoice, m, result);
    if (m.IsKindOf(MT_REMOVEREMOTEVOICE)) return Call(*this, &MMultiPlayer::HandleRemoveRemoteVoice, m, result);
    if (m.IsKindOf(MT_MUTEREMOTEVOICE)) return Call(*this, &MMultiPlayer::HandleMuteRemoteVoice, m, result);
    if (m.IsKindOf(MT_VOICEDATA)) return Call(*this, &MMultiPlayer::HandleVoiceData, m, result);
    if (m.IsKindOf(MT_CAMERA)) return Call(*this, &MMultiPlayer::HandleCamera, m, result);
    if (m.IsKindOf(MT_HIGHLVLAI_SPAWNBANN)) return RunKindHandler(MT_HIGHLVLAI_SPAWNBANN, m, result);
    if (m.IsKindOf(MT_NETENT)) return RunKindHandler(MT_NETENT, m, result);
    if (m.IsKindOf(MT_PLAYERUNLOCKUNIT)) return Call(*this, &MMultiPlayer::HandlePlayerUnlockUnit, m, result);
    if (m.IsKindOf(MT_MANAGE_DIALOGS)) return RunKindHandler(MT_MANAGE_DIALOGS, m, result);
    if (m.IsKindOf(MT_MANAGE_MESSAGES)) return RunKindHandler(MT_MANAGE_MESSAGES, m, result);
    if (m.IsKindOf(MT_PLAYERINFO)) return Call(*this, &MMultiPlayer::HandlePlayerInfo, m, result);
    if (m.IsKindOf(MT_SESSION_MANAGER)) return Call(*this, &MMultiPlayer::HandleSessionManager, m, result);
    if (m.IsKindOf(MT_HITMARKER)) return RunKindHandler(MT_HITMARKER, m, result);
    if (m.IsKindOf(MT_HITWARNING)) return RunKindHandler(MT_HITWARNING, m, result);
    if (m.IsKindOf(MT_VOICEOVER)) return RunKindHandler(MT_VOICEOVER, m, result);
    if (m.IsKindOf(MT_VOICECHANGE)) return Call(*this, &MMultiPlayer::HandleVoiceChange, m, result);
    if (m.IsKindOf(MT_METRICSSESSION)) return RunKindHandler(MT_METRICSSESSION, m, result);
}

// ---------------------------------------------------------------------------------------------
// Kept for the game object

void MMultiPlayer::ResetForScene() {
    clientTimeScale = 1.0f;
    sceneHold = false;
}

void MMultiPlayer::EndGame(bool hostLeft) {
    if (mode == kModeHost) pendingTermination = true;
}

void MMultiPlayer::Shutdown() {
    previousMode = mode;
    mode = kModeNone;
    deferredLeave = false;
    queue.clear();
    DeleteTransports(true);
}
