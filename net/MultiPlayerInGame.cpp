#include "net/MultiPlayer.h"

#include "core/DebugLog.h"
#include "net/NetworkPeer.h"
#include "net/PlayerRecord.h"
#include "net/PlayerRecordId.h"
#include "net/SessionListeners.h"
#include "net/SessionOwner.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/MissionMsgs.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"

#include <algorithm>
#include <memory>

// The session's messages of a running match: surrender, chat, hints, counters, countdown, music,
// blackout, unit selection, the movie camera, the players' cameras and the session manager's
// closing steps. A request applies on the host and is broadcast, or goes from a client to the
// server; what a message shows or changes outside the session (screens, scoring, the online
// session) the game does through its owner interface.

namespace {

using net_player::IdOf;

bool IsSlot(int64_t slot) {
    return slot >= 0 && slot < MMultiPlayer::kPlayers;
}

// Chat modes: 0 local only, 1 to 7 one slot, 8 everybody, 9 and 10 party 0 or 1.
constexpr uint32_t kChatLocal = 0;
constexpr uint32_t kChatLastSlot = 7;
constexpr uint32_t kChatAll = 8;
constexpr uint32_t kChatParty0 = 9;
constexpr uint32_t kChatParty1 = 10;

// The session manager's closing steps.
constexpr uint32_t kStepStart = 1;
constexpr uint32_t kStepScored = 2;
constexpr uint32_t kStepResults = 3;
constexpr uint32_t kStepStatsWritten = 4;
constexpr uint32_t kStepEnded = 5;

} // namespace

// --- Surrender ---

void MMultiPlayer::SetSurrender(int32_t slot, int32_t vote) {
    cSessionOwner* game = Owner();
    PlayerRecord* record = game && IsSlot(slot) ? game->SlotRecord(slot) : nullptr;
    if (!record) return;
    game->OnPlayerEvent(record->position, vote ? "surrender" : "notsurrender");
    record->surrenderVote = vote ? 1 : 0;
    if (mode != kModeHost) return;
    MPlayerSurrenderMsg message;
    message.slot = static_cast<uint32_t>(slot);
    message.vote = vote != 0;
    SendToAll(message);
}

void MMultiPlayer::RequestSurrender(int32_t slot, int32_t vote) {
    if (mode == kModeHost) {
        SetSurrender(slot, vote);
        return;
    }
    if (!IsSlot(slot)) return;
    MPlayerSurrenderMsg message;
    message.slot = static_cast<uint32_t>(slot);
    message.vote = vote != 0;
    SendToServer(message);
}

void MMultiPlayer::HandlePlayerSurrender(MPlayerSurrenderMsg& message, int32_t& /*result*/) {
    // A client votes for its own slot only.
    if (mode == kModeHost && !IsSenderSlot(message, message.slot)) return;
    SetSurrender(static_cast<int32_t>(message.slot), message.vote ? 1 : 0);
}

// --- Chat ---

void MMultiPlayer::SendChat(const char* name, int32_t chatMode, int32_t number, const char* text, const char* text2,
                            uint64_t id) {
    MChatMsg message;
    message.senderName = cString(name ? name : "");
    message.chatMode = static_cast<uint32_t>(chatMode) & 0xF;
    message.secondNumber = static_cast<uint32_t>(number) & 0xF;
    message.text = cString(text ? text : "");
    message.secondText = cString(text2 ? text2 : "");
    message.senderId = id;
    if (mode == kModeClient) {
        SendToServer(message);
        if (cSessionOwner* game = Owner()) game->ShowSessionMessage(message);
        return;
    }
    RouteChat(message, nullptr);
}

void MMultiPlayer::RouteChat(MChatMsg& message, const MNetworkPeer* from) {
    cSessionOwner* game = Owner();
    if (!game) return;
    const uint32_t chatMode = message.chatMode;
    if (chatMode == kChatLocal) {
        game->ShowSessionMessage(message);
    } else if (chatMode <= kChatLastSlot) {
        // A line to the host's own player has no machine to travel to: it is shown here.
        const int32_t slot = static_cast<int32_t>(chatMode);
        PlayerRecord* record = game->SlotRecord(slot);
        if (slot == game->LocalSlot()) {
            game->ShowSessionMessage(message);
        } else if (record && record->used && record->peer) {
            SendToPeer(record->peer, message);
        }
    } else if (chatMode == kChatAll) {
        SendToListeners(*this, message, message.senderId, from);
        game->ShowSessionMessage(message);
    } else if (chatMode == kChatParty0 || chatMode == kChatParty1) {
        const int32_t party = chatMode == kChatParty0 ? 0 : 1;
        SendToPartyListeners(*this, party, message, message.senderId, from);
        const PlayerRecord* local = game->PositionRecord(game->LocalPosition());
        if (local && local->party == party) game->ShowSessionMessage(message);
    }
    // Modes 11 to 15 fit the field but have no route.
}

void MMultiPlayer::HandleChat(MChatMsg& message, int32_t& /*result*/) {
    cSessionOwner* game = Owner();
    if (!game) return;
    if (mode != kModeHost) {
        game->ShowSessionMessage(message);
        return;
    }
    // A client speaks only as itself: the name and id are those of its own slot.
    if (message.sender) {
        const PlayerRecord* own = message.sender->player;
        if (!own) return;
        message.senderName = cString(own->name);
        message.senderId = IdOf(*own);
    }
    RouteChat(message, message.sender);
}

// --- Hints, counters, countdown, music, blackout ---

void MMultiPlayer::ServerSendHint(const char* text) {
    if (mode != kModeHost) return;
    MHintMsg message;
    message.hint = cString(text ? text : "");
    SendToAll(message);
}

void MMultiPlayer::HandleHint(MHintMsg& message, int32_t& result) {
    if (mode != kModeClient) return;
    // The hint system lives above the session: it registers for the kind.
    RunKindHandler(MT_HINT, message, result);
    if (cSessionOwner* game = Owner()) game->ShowSessionMessage(message);
}

void MMultiPlayer::SendCounter(MCounterMsg& message) {
    if (mode == kModeClient) return;
    cSessionOwner* game = Owner();
    if (!game) return;
    const int32_t position = static_cast<int32_t>(message.slot);
    if (position == game->LocalPosition()) {
        game->ShowSessionMessage(message);
        return;
    }
    PlayerRecord* record = IsSlot(position) ? game->PositionRecord(position) : nullptr;
    if (record && record->peer) SendToPeer(record->peer, message);
}

void MMultiPlayer::HandleCounter(MCounterMsg& message, int32_t& /*result*/) {
    if (cSessionOwner* game = Owner(); game && mode == kModeClient) game->ShowSessionMessage(message);
}

void MMultiPlayer::ServerSendCountdown(const char* text, int32_t value, int32_t value2) {
    MCountdownMsg message;
    message.text = cString(text ? text : "");
    message.value = static_cast<float>(value);
    message.value2 = static_cast<float>(value2);
    message.stop = false;
    SendToAll(message);
}

void MMultiPlayer::ServerStopCountdown() {
    MCountdownMsg message;
    message.stop = true;
    SendToAll(message);
}

void MMultiPlayer::HandleCountdown(MCountdownMsg& message, int32_t& /*result*/) {
    if (cSessionOwner* game = Owner()) game->ShowSessionMessage(message);
}

void MMultiPlayer::ServerSendMusicLevel(int32_t level) {
    MMusicControlSetLevelMsg message;
    message.level = static_cast<uint32_t>(level);
    SendToAll(message);
}

void MMultiPlayer::ServerSendBlackout(int32_t value, int32_t value2) {
    MBlackoutMsg message;
    message.first = static_cast<float>(value);
    message.second = static_cast<float>(value2);
    SendToAll(message);
}

void MMultiPlayer::HandleBlackout(MBlackoutMsg& message, int32_t& /*result*/) {
    if (cSessionOwner* game = Owner()) game->ShowSessionMessage(message);
}

// --- Unit selection, the movie camera and the players' cameras ---

void MMultiPlayer::SendMultiSelectUnit(int32_t position, int32_t unitId) {
    auto message = std::make_unique<MMultiSelectUnitMsg>();
    message->position = static_cast<uint32_t>(position);
    message->unitId = static_cast<uint16_t>(unitId & 0xFFF);
    QueueRelay(std::move(message));
}

void MMultiPlayer::HandleMultiSelectUnit(MMultiSelectUnitMsg& message, int32_t& /*result*/) {
    cSessionOwner* game = Owner();
    if (!game) return;
    const int32_t position = static_cast<int32_t>(message.position);
    DebugPrintf("**LOFING: myplayer:%d  msgplayer:%d **", game->LocalPosition(), position);
    if (position == game->LocalPosition()) game->ShowSessionMessage(message);
}

void MMultiPlayer::SendMovieCamera(MMultiMsg& message) {
    if (mode != kModeHost) return;
    if (message.type == MT_MOVCAMNEW_ADDPOSITION) ++cameraPositionsSent;
    SendToAll(message);
}

void MMultiPlayer::HandleMovieCamera(MMultiMsg& message, int32_t& /*result*/) {
    cSessionOwner* game = Owner();
    if (!game) return;
    if (message.type == MT_MOVCAMNEW_ADDPOSITION) {
        // The host made the positions it sends.
        if (mode == kModeHost) return;
        ++cameraPositionsReceived;
    }
    game->ShowSessionMessage(message);
}

void MMultiPlayer::HandleCamera(MCameraMsg& message, int32_t& /*result*/) {
    PlayerRecord* record = message.sender ? message.sender->player : nullptr;
    if (!record) return;
    record->cameraTick = message.tick;
    record->cameraPosition = {message.position.x, message.position.y, message.position.z};
    record->cameraView = message.view;
    record->cameraFieldOfView = message.fieldOfView;
    record->cameraFlag = message.viewFlag;
}

// --- Scoring and the session manager's closing steps ---

void MMultiPlayer::ServerSendSceneScoring() {
    DebugPrintf("__MMultiPlayer::ServerSendSceneScoring()");
    if (cSessionOwner* game = Owner()) game->SendSceneScoring();
    if (MNetworkClient* transport = Transport()) transport->Flush();
}

void MMultiPlayer::ServerSendSceneObjectives() {
    if (cSessionOwner* game = Owner()) game->SendSceneObjectives();
}

void MMultiPlayer::SendLocalScoring() {
    cSessionOwner* game = Owner();
    if (!game) return;
    MSceneScoringMsg message;
    message.kind = 1;
    message.position = game->LocalPosition();
    message.floatValue = game->LocalMapUsage();
    SendToServer(message);
}

void MMultiPlayer::SendPlayerScore(MMultiMsg& message, PlayerRecord* slotRecord) {
    if (mode == kModeClient || !slotRecord || !slotRecord->used || !slotRecord->peer) return;
    SendToPeer(slotRecord->peer, message);
}

namespace {

// Every used human slot but the local one has reached the step.
bool AllReached(cSessionOwner& game, int32_t step) {
    for (int32_t slot = 0; slot < MMultiPlayer::kPlayers; ++slot) {
        const PlayerRecord* record = game.SlotRecord(slot);
        if (slot == game.LocalSlot() || !record || !record->IsHuman()) continue;
        if (record->sessionStep != step) return false;
    }
    return true;
}

} // namespace

void MMultiPlayer::HandleSessionManager(MSessionManagerMsg& message, int32_t& /*result*/) {
    cSessionOwner* game = Owner();
    if (!game) return;
    DebugPrintf(" - - ONLINE - - SESSION_MANAGER PlayerIndex %d, State  %d", static_cast<int32_t>(message.slotIndex),
                static_cast<int32_t>(message.step));
    const auto answer = [&](uint32_t step) {
        MSessionManagerMsg reply;
        reply.step = step;
        reply.slotIndex = static_cast<uint32_t>(std::max(game->LocalSlot(), 0));
        SendToServer(reply);
    };
    if (mode == kModeClient) {
        if (message.step == kStepStart && !sessionManagerStarted) {
            sessionManagerStarted = true;
            game->OnSessionClosingStep(kStepStart);
            SendLocalScoring();
            answer(kStepScored);
            if (MNetworkClient* transport = Transport()) transport->Flush();
        } else if (message.step == kStepResults) {
            game->OnSessionResults(message);
        } else if (message.step == kStepEnded) {
            FinishSessionClose(false);
        }
        return;
    }
    if (mode != kModeHost || (message.step != kStepScored && message.step != kStepStatsWritten)) return;
    // The answer counts for the slot of the machine that sent it, whatever slot it names.
    const int32_t slot = message.sender ? (message.sender->player ? message.sender->player->slotIndex : -1)
                                        : static_cast<int32_t>(message.slotIndex);
    PlayerRecord* record = IsSlot(slot) ? game->SlotRecord(slot) : nullptr;
    // A repeated answer changes nothing (the closing step runs once).
    if (!record || record->sessionStep == static_cast<int32_t>(message.step)) return;
    record->sessionStep = static_cast<int32_t>(message.step);
    if (!AllReached(*game, record->sessionStep)) return;
    if (message.step == kStepScored) {
        game->OnSessionClosingStep(kStepScored);
        ServerSendSceneScoring();
        game->OnSessionClosingStep(kStepResults);
        if (PlayerRecord* local = game->PositionRecord(game->LocalPosition())) local->sessionStep = kStepStatsWritten;
    } else {
        FinishSessionClose(true);
    }
}

void MMultiPlayer::FinishSessionClose(bool host) {
    cSessionOwner* game = Owner();
    if (!game) return;
    game->OnSessionClosingStep(kStepEnded);
    MSessionManagerMsg ended;
    ended.step = kStepEnded;
    ended.slotIndex = static_cast<uint32_t>(std::max(game->LocalSlot(), 0));
    // A session left in the meantime has nobody to tell.
    if (host && mode == kModeHost) SendToAll(ended);
    if (!host && mode == kModeClient) SendToServer(ended);
}
