#include "net/MultiPlayer.h"

#include "core/DebugLog.h"
#include "net/NetworkPeer.h"
#include "net/PlayerRecord.h"
#include "net/PlayerRecordId.h"
#include "net/SessionOwner.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/MissionMsgs.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"

#include <algorithm>
#include <cstring>

// The session's players: the host's add and remove of a player, the local slot and session nonce,
// the server information and the lobby operations (positions, swaps, readiness, computer players,
// unlocked units, customisation).
//
// Slots and positions arrive in 6-bit fields (and a player-info slot in 32 bits) and index eight
// records: a value outside 0-7 drops the message. A client may name any slot in its requests; the
// host acts only for the slot of the machine that sent it.

namespace {

// A joining game reports its installed content packages in the join record's two game words (bit
// n - 1 for package n, the low word first); they travel on to the other machines with the player.
uint64_t ContentMaskOf(const std::array<uint32_t, 4>& joinWords) {
    return uint64_t{joinWords[0]} | uint64_t{joinWords[1]} << 32;
}

// Chat notice kinds of the lobby.
constexpr int32_t kNoticeSwap = 6;
constexpr int32_t kNoticeJoin = 7;
constexpr int32_t kNoticeLeave = 8;
// The competitive mode seats a new player on the first open position whatever its party.
constexpr int32_t kCompetitiveMode = 7;
// Game modes 4 to 7 (duel, escort, siege, competitive) hand a departed player's units to nobody.
constexpr int32_t kFirstOwnedUnitMode = 4;
constexpr int32_t kLastOwnedUnitMode = 7;
// Game states in which a released position keeps its departed player's name.
bool KeepsNameOnRelease(int32_t state) {
    return state == 10 || state == cSessionOwner::kStateInGame || state == cSessionOwner::kStateTerminate;
}

bool IsIndex(int64_t value) {
    return value >= 0 && value < MMultiPlayer::kPlayers;
}

// The text cut to the field, the rest of the field zeroed: the last byte always ends the text.
template <size_t N> void CopyField(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    if (text) std::memcpy(field, text, strnlen(text, N - 1));
}

uint32_t AddressWord(const MNetworkPeer* peer) {
    return peer ? peer->address.ipv4 : 0;
}

void LogAddress(const char* format, uint32_t server, uint32_t peer) {
    DebugPrintf(format, server >> 24, (server >> 16) & 255, (server >> 8) & 255, server & 255, peer >> 24,
                (peer >> 16) & 255, (peer >> 8) & 255, peer & 255);
}

} // namespace

PlayerRecord* MMultiPlayer::SlotOf(int64_t slot) const {
    cSessionOwner* game = Owner();
    return game && IsIndex(slot) ? game->SlotRecord(static_cast<int32_t>(slot)) : nullptr;
}

bool MMultiPlayer::IsOpenPosition(int32_t position) const {
    cSessionOwner* game = Owner();
    if (!game || !IsIndex(position)) return false;
    const PlayerRecord* active = game->PositionRecord(position);
    return active && active->open;
}

bool MMultiPlayer::IsSenderSlot(const MMultiMsg& message, int64_t slot) const {
    // Messages built on this machine (posted locally) come from nobody and may name any slot.
    if (!message.sender) return true;
    const PlayerRecord* record = message.sender->player;
    return record && IsIndex(slot) && record->slotIndex == slot;
}

void MMultiPlayer::CountPlayers() {
    cSessionOwner* game = Owner();
    int32_t players = 0;
    int32_t privatePlayers = 0;
    for (int32_t slot = 0; slot < kPlayers; ++slot) {
        const PlayerRecord* record = game ? game->SlotRecord(slot) : nullptr;
        if (!record || !record->used) continue;
        ++players;
        if (record->peer && record->peer->JoinInfo()) {
            MJoinInfo join;
            if (join.ReadFrom(record->peer->JoinInfo(), MJoinInfo::kBytes) && join.isInvited) ++privatePlayers;
        }
    }
    info.players = static_cast<uint8_t>(players);
    info.privatePlayers = static_cast<uint8_t>(privatePlayers);
}

void MMultiPlayer::SendServerInfo() {
    MServerInfoMsg message;
    message.players = info.players;
    message.privatePlayers = info.privatePlayers;
    CopyField(message.name, info.name);
    message.extra = info.extra != 0;
    message.privateSlots = info.privateSlots;
    message.maxPlayers = info.maxPlayers;
    message.minRank = info.minRank;
    message.maxRank = info.maxRank;
    uint32_t settings[MSessionInfo::kSettingsWords] = {};
    if (cSessionOwner* game = Owner()) game->GetLobbySettings(settings);
    for (size_t i = 0; i < message.settings.size(); ++i)
        message.settings[i] = static_cast<uint8_t>(settings[i] & 15);
    message.linkQuality = LinkQualityAverage(linkMonitor);
    message.sessionWord1 = info.sessionWord1;
    message.sessionWord2 = info.sessionWord2;
    SendToAll(message);
}

void MMultiPlayer::DescribeSlot(const PlayerRecord& record, MAddPlayerMsg& message) const {
    message.onlineId = uint64_t{record.playerIdHigh} << 32 | record.playerIdLow;
    message.index = record.slotIndex;
    message.voiceFlag = record.voiceFlag & 3;
    CopyField(message.playerName, record.name);
    CopyField(message.code, record.code);
    message.voiceState = record.voiceState != 0;
    message.peerKey = static_cast<uint32_t>(record.peerKey);
    message.rank = record.rank & 31;
    message.addressType = static_cast<uint32_t>(record.addressType) & 3;
    message.address = AddressWord(record.peer);
    const uint8_t* join = record.peer ? record.peer->JoinInfo() : nullptr;
    if (join) {
        message.invited = join[88] != 0;
        // Bytes 90-125, then 134-149, then 126-133 of the join information.
        std::memcpy(message.joinBytes.data(), join + 90, 36);
        std::memcpy(message.joinBytes.data() + 36, join + 134, 16);
        std::memcpy(message.joinBytes.data() + 52, join + 126, 8);
    }
    message.customisation = record.customisation;
    message.joinWords = record.joinWords;
}

PlayerRecord* MMultiPlayer::AddSlotRecord(int32_t index) {
    cSessionOwner* game = Owner();
    if (!game) return nullptr;
    if (index < 0) {
        for (int32_t slot = 0; slot < kPlayers && index < 0; ++slot) {
            const PlayerRecord* record = game->SlotRecord(slot);
            if (record && !record->used) index = slot;
        }
    }
    PlayerRecord* record = SlotOf(index);
    if (!record) return nullptr;
    record->used = true;
    record->open = false;
    record->ready = false;
    record->readyExtra = 0;
    record->loaded = false;
    record->count = -3;
    record->startFlag = false;
    record->inScene = false;
    record->slotIndex = index;
    record->position = -1;
    record->unlockedClass = -1;
    return record;
}

void MMultiPlayer::RemoveSlotRecord(PlayerRecord& record) {
    if (cSessionOwner* game = Owner()) game->OnPlayerRemoved(record);
    record.used = false;
    record.ready = false;
    record.startFlag = false;
    record.loaded = false;
    record.peer = nullptr;
    record.readyExtra = 1;
    record.count = -3;
    record.unlockedClass = -1;
}

void MMultiPlayer::PassPlayerToGame(cSessionOwner& game, const PlayerRecord& record) {
    game.SetSessionPlayer(record.slotIndex, record.name, record.code, record.playerIdLow, record.playerIdHigh,
                          record.voiceFlag != 0, record.voiceState != 0, record.peerKey, record.joinWords);
}

void MMultiPlayer::ServerAddPlayer(MNetworkPeer* peer) {
    cSessionOwner* game = Owner();
    if (!game || !hostTransport || !peer) return;
    const bool remote = peer != hostTransport->FirstPeer() || info.hostIsRemote;
    MJoinInfo join;
    if (remote) {
        join.ReadFrom(peer->JoinInfo(), MJoinInfo::kBytes);
        game->ShowChatNotice(kNoticeJoin, join.name, nullptr);
    } else {
        join = GetJoinInfo();
    }
    PlayerRecord* record = AddSlotRecord(-1);
    if (!record) return;
    record->remote = remote;
    record->peer = peer;
    record->peerKey = peer->peerIndex;
    CopyField(record->name, join.name);
    CopyField(record->code, join.code);
    record->playerIdLow = static_cast<uint32_t>(join.onlineId);
    record->playerIdHigh = static_cast<uint32_t>(join.onlineId >> 32);
    record->joinWords = {join.gameWords[0], join.gameWords[1], join.onlineWords[0], join.onlineWords[1]};
    record->contentMask = ContentMaskOf(record->joinWords);
    record->voiceState = join.signedIn;
    record->voiceFlag = join.profileByte;
    record->rank = join.rank;
    const int32_t slot = record->slotIndex;
    if (!remote) game->SetLocalSlot(slot);
    PassPlayerToGame(*game, *record);

    peer->player = record;
    peer->playerSlot = slot;
    // No online address exists on this platform's transports.
    record->addressType = 2;

    MMyPlayerMsg myPlayer;
    myPlayer.slot = slot;
    myPlayer.nonce = nonce;
    SendToPeer(peer, myPlayer);

    const uint32_t server = AddressWord(hostTransport->FirstPeer());
    for (int32_t other = 0; other < kPlayers; ++other) {
        const PlayerRecord* otherRecord = game->SlotRecord(other);
        if (other == slot || !otherRecord || !otherRecord->used) continue;
        MAddPlayerMsg add;
        DescribeSlot(*otherRecord, add);
        SendToPeer(peer, add);
        LogAddress("_ADD_PLAYER_ Server:%d.%d.%d.%d Peer:%d.%d.%d.%d", server, add.address);
        if (otherRecord->position != -1) {
            MSelectPlayerMsg select;
            select.slot = other;
            select.position = otherRecord->position;
            SendToPeer(peer, select);
        }
        if (otherRecord->ready) {
            MReadyPlayerMsg ready;
            ready.slot = static_cast<uint32_t>(other);
            ready.ready = true;
            ready.readyExtra = true;
            SendToPeer(peer, ready);
        }
    }
    for (int32_t position = 0; position < kPlayers; ++position) {
        const PlayerRecord* own = game->OwnPositionRecord(position);
        MAIEnableMsg enable;
        enable.position = static_cast<uint32_t>(position);
        enable.enabled = own && own->aiEnabled;
        SendToPeer(peer, enable);
        MAISkillLevelMsg skill;
        skill.position = static_cast<uint32_t>(position);
        skill.level = own ? static_cast<uint32_t>(own->aiSkill) & 7 : 0;
        SendToPeer(peer, skill);
    }

    LogAddress("__P2P_VOICE__ PeerTableToC S:%d.%d.%d.%d P:%d.%d.%d.%d", server, AddressWord(peer));
    MAddPlayerMsg added;
    DescribeSlot(*record, added);
    SendToAll(added);

    MChangeMultiSettingsMsg settingsMessage;
    uint32_t settings[MSessionInfo::kSettingsWords] = {};
    game->GetLobbySettings(settings);
    for (size_t i = 0; i < settingsMessage.settings.size(); ++i)
        settingsMessage.settings[i] = static_cast<uint8_t>(settings[i] & 15);
    SendToPeer(peer, settingsMessage);
    MSubSceneMsg subScene;
    subScene.name = cString(game->SubSceneName());
    subScene.number = game->SubSceneNumber();
    SendToPeer(peer, subScene);

    if (peer != hostTransport->FirstPeer() && info.pendingJoins > 0) --info.pendingJoins;
    CountPlayers();
    DebugPrintf("MMultiPlayer::ServerAddPlayer: slot: %d/%d, private: %d/%d, will: %d  Rank:[%d,%d]", info.players,
                info.maxPlayers, info.privatePlayers, info.privateSlots, info.pendingJoins, info.minRank, info.maxRank);
    SendServerInfo();

    SelectPosition(slot, ChooseOpenPosition());

    if (remote) {
        DebugPrintf("Sending PIMPS to new client %d:", slot);
        for (int32_t other = 0; other < kPlayers; ++other) {
            const PlayerRecord* otherRecord = game->SlotRecord(other);
            if (other == slot || !otherRecord || !otherRecord->used) continue;
            MPlayerInfoMsg playerInfo;
            playerInfo.customisation = otherRecord->customisation;
            playerInfo.slotIndex = other;
            SendToPeer(peer, playerInfo);
            DebugPrintf(" player: %d pimp %d/%d", other, otherRecord->customisation[0], otherRecord->customisation[1]);
            MPlayerUnlockUnitMsg unlock;
            unlock.slot = static_cast<uint32_t>(other);
            unlock.unlockedClass = static_cast<uint32_t>(otherRecord->unlockedClass);
            SendToPeer(peer, unlock);
            DebugPrintf(" player: %d unlock unit %d", other, otherRecord->unlockedClass);
        }
    } else {
        game->LocalCustomisation(record->customisation);
    }
}

int32_t MMultiPlayer::ChooseOpenPosition() const {
    cSessionOwner* game = Owner();
    if (!game) return -1;
    const bool competitive = game->CurrentGameMode() == kCompetitiveMode;
    int32_t seated[2] = {0, 0};
    int32_t firstOpen[2] = {-1, -1};
    const int32_t positions = std::min(game->PositionCount(), kPlayers);
    for (int32_t position = 0; position < positions; ++position) {
        const PlayerRecord* active = game->PositionRecord(position);
        const PlayerRecord* own = game->OwnPositionRecord(position);
        if (!active || !own) continue;
        const bool open = active->open;
        if (competitive) {
            if (open) return position;
            continue;
        }
        const int32_t party = own->party;
        if (party != 0 && party != 1) continue;
        if (!open) {
            ++seated[party];
        } else if (firstOpen[party] < 0) {
            firstOpen[party] = position;
        }
    }
    if (competitive) return -1;
    return seated[1] < seated[0] ? firstOpen[1] : firstOpen[0];
}

void MMultiPlayer::ServerRemovePlayer(MNetworkPeer* peer) {
    cSessionOwner* game = Owner();
    if (!game || !peer || !peer->player) return;
    PlayerRecord& record = *peer->player;
    const int32_t slot = record.slotIndex;
    const int32_t position = record.position;
    char name[sizeof(record.name)];
    std::memcpy(name, record.name, sizeof(name));
    SelectPosition(slot, -1);
    if (IsIndex(position)) {
        const int32_t mode = game->CurrentGameMode();
        game->ReleaseUnitsOfPosition(position, mode >= kFirstOwnedUnitMode && mode <= kLastOwnedUnitMode);
        // In a loading or running match the open position keeps showing who played it.
        if (KeepsNameOnRelease(game->GameState()))
            if (PlayerRecord* own = game->OwnPositionRecord(position)) CopyField(own->name, name);
    }
    game->StopObserving(record);
    MRemovePlayerMsg removed;
    removed.slot = slot;
    SendToAll(removed);
    game->RemoveOnlinePlayer(net_player::IdOf(record), name);
    RemoveSlotRecord(record);
    peer->player = nullptr;
    peer->playerSlot = -1;
    CountPlayers();
    SendServerInfo();
    DebugPrintf("MMultiPlayer::ServerRemovePlayer: slot: %d/%d, private: %d/%d, will: %d\n", info.players,
                info.maxPlayers, info.privatePlayers, info.privateSlots, info.pendingJoins);
    game->ShowChatNotice(kNoticeLeave, name, nullptr);
}

void MMultiPlayer::Seat(PlayerRecord& slotRecord, int32_t position) {
    cSessionOwner* game = Owner();
    if (!game) return;
    game->SeatPlayer(&slotRecord, position);
    slotRecord.position = position;
    if (const PlayerRecord* own = game->OwnPositionRecord(position)) {
        slotRecord.party = own->party;
        slotRecord.positionWord = own->positionWord;
    }
}

void MMultiPlayer::Release(int32_t position, bool keepName) {
    cSessionOwner* game = Owner();
    if (!game || !IsIndex(position)) return;
    PlayerRecord* active = game->PositionRecord(position);
    char name[sizeof(active->name)] = {};
    if (active) {
        std::memcpy(name, active->name, sizeof(name));
        active->position = -1;
    }
    game->ReleasePosition(position);
    if (keepName)
        if (PlayerRecord* own = game->OwnPositionRecord(position)) CopyField(own->name, name);
}

void MMultiPlayer::SelectPosition(int32_t slot, int32_t position) {
    cSessionOwner* game = Owner();
    if (!game) return;
    if (!hostTransport) {
        if (!IsIndex(slot) || (position != -1 && !IsIndex(position))) return;
        MSelectPlayerMsg request;
        request.slot = slot;
        request.position = position;
        SendToServer(request);
        return;
    }
    PlayerRecord* record = SlotOf(slot);
    if (!record || !record->used || record->open) return;
    if (position != -1 && !IsOpenPosition(position)) return;
    const bool local = slot == game->LocalSlot();
    if (record->position != -1) {
        const int32_t old = record->position;
        Release(old, false);
        MSelectPlayerMsg released;
        released.slot = -1;
        released.position = old;
        SendToAll(released);
        if (local) game->SetLocalPosition(-1);
    }
    if (position == -1) return;
    Seat(*record, position);
    MSelectPlayerMsg seated;
    seated.slot = slot;
    seated.position = position;
    SendToAll(seated);
    if (local) {
        game->SetLocalPosition(position);
        game->RefreshLobby();
    }
}

void MMultiPlayer::HandleSelectPlayer(MSelectPlayerMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game) return;
    if (hostTransport) {
        // A client moves only its own player.
        if (!IsSenderSlot(message, message.slot)) return;
        SelectPosition(message.slot, message.position);
        return;
    }
    if (!IsIndex(message.position)) return;
    if (message.slot == -1) {
        Release(message.position, KeepsNameOnRelease(game->GameState()));
        if (game->LocalPosition() == message.position) game->SetLocalPosition(-1);
        game->RefreshAchievements();
        return;
    }
    PlayerRecord* record = SlotOf(message.slot);
    if (!record) return;
    Seat(*record, message.position);
    if (message.slot == game->LocalSlot()) {
        game->SetLocalPosition(message.position);
        game->RefreshLobby();
        game->RefreshAchievements();
    }
}

void MMultiPlayer::RequestSwap(int32_t slot, int32_t position) {
    cSessionOwner* game = Owner();
    if (!game || !IsIndex(slot) || !IsIndex(position)) return;
    if (position == game->LocalPosition()) {
        game->AskSwap(slot, position);
        return;
    }
    MSwapSlotRequestMsg request;
    request.slot = slot;
    request.position = position;
    if (!hostTransport) {
        SendToServer(request);
        return;
    }
    const PlayerRecord* seated = game->PositionRecord(position);
    if (seated && seated->open) {
        // Nobody sits there to ask: the swap is accepted at once.
        const PlayerRecord* requester = SlotOf(slot);
        MSwapSlotAcceptMsg accept;
        accept.slot = slot;
        accept.position = position;
        if (requester && requester->peer) SendToPeer(requester->peer, accept);
        return;
    }
    if (seated && seated->peer) SendToPeer(seated->peer, request);
}

void MMultiPlayer::HandleSwapSlotRequest(MSwapSlotRequestMsg& message, int32_t& result) {
    // The requesting slot is the sender's own on the host.
    if (hostTransport && !IsSenderSlot(message, message.slot)) return;
    RequestSwap(message.slot, message.position);
}

void MMultiPlayer::AcceptSwap(int32_t slot, int32_t position) {
    cSessionOwner* game = Owner();
    if (!game || !IsIndex(slot) || !IsIndex(position)) return;
    if (!hostTransport) {
        MSwapSlotAcceptMsg accept;
        accept.slot = slot;
        accept.position = position;
        SendToServer(accept);
        return;
    }
    PlayerRecord* record = SlotOf(slot);
    PlayerRecord* other = game->PositionRecord(position);
    // An open position is the position's own record; a seated one a used slot record.
    if (!record || !record->used || record->open || !other || (!other->open && !other->used)) return;
    const bool localTookPart = slot == game->LocalSlot() || position == game->LocalPosition();
    const int32_t old = record->position;
    if (other->open) {
        // An open position: the slot moves there alone.
        SelectPosition(slot, position);
    } else {
        if (!IsIndex(old)) return;
        const int32_t otherSlot = other->slotIndex;
        Release(old, false);
        Release(position, false);
        MSelectPlayerMsg releasedOld;
        releasedOld.slot = -1;
        releasedOld.position = old;
        SendToAll(releasedOld);
        Seat(*other, old);
        Seat(*record, position);
        for (const auto& [s, p] : {std::pair{otherSlot, old}, std::pair{slot, position}}) {
            MSelectPlayerMsg seated;
            seated.slot = s;
            seated.position = p;
            SendToAll(seated);
        }
        if (slot == game->LocalSlot()) game->SetLocalPosition(position);
        if (otherSlot == game->LocalSlot()) game->SetLocalPosition(old);
        game->ShowChatNotice(kNoticeSwap, record->name, other->name);
    }
    if (localTookPart) {
        game->RefreshLobby();
        game->RefreshAchievements();
    }
}

void MMultiPlayer::HandleSwapSlotAccept(MSwapSlotAcceptMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game || !IsIndex(message.slot) || !IsIndex(message.position)) return;
    if (hostTransport) {
        // The answer comes from the player seated on the position (or, for an open position,
        // from the requester).
        const PlayerRecord* seated = game->PositionRecord(message.position);
        const bool fromSeated = seated && !seated->open && IsSenderSlot(message, seated->slotIndex);
        const bool fromRequester = seated && seated->open && IsSenderSlot(message, message.slot);
        if (!fromSeated && !fromRequester) return;
        AcceptSwap(message.slot, message.position);
        return;
    }
    // A client told that its swap with an open position needs no answer takes it.
    if (message.slot == game->LocalSlot()) AcceptSwap(message.slot, message.position);
}

void MMultiPlayer::RefuseSwap(int32_t slot, int32_t answer) {
    cSessionOwner* game = Owner();
    if (!game || !IsIndex(slot)) return;
    if (slot == game->LocalSlot()) game->ShowSwapRefused(answer);
    MSwapSlotRefuseMsg refuse;
    refuse.slot = slot;
    refuse.position = answer;
    if (!hostTransport) {
        if (slot != game->LocalSlot()) SendToServer(refuse);
        return;
    }
    const PlayerRecord* record = SlotOf(slot);
    if (record && record->peer) SendToPeer(record->peer, refuse);
}

void MMultiPlayer::HandleSwapSlotRefuse(MSwapSlotRefuseMsg& message, int32_t& result) {
    RefuseSwap(message.slot, message.position);
}

void MMultiPlayer::SetReady(int32_t slot, bool ready, bool extra) {
    if (!IsIndex(slot)) return;
    MReadyPlayerMsg message;
    message.slot = static_cast<uint32_t>(slot);
    message.ready = ready;
    message.readyExtra = extra;
    if (!hostTransport) {
        SendToServer(message);
        return;
    }
    PlayerRecord* record = SlotOf(slot);
    if (!record) return;
    record->ready = ready;
    record->readyExtra = extra ? 1 : 0;
    record->count = -3;
    record->startFlag = false;
    DebugPrintf("MMultiPlayer: player %d %s", slot, ready ? "ready" : "not ready");
    SendToAll(message);
}

void MMultiPlayer::HandleReadyPlayer(MReadyPlayerMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game || !IsIndex(message.slot)) return;
    if (hostTransport) {
        if (game->GameState() != cSessionOwner::kStateLobby || !IsSenderSlot(message, message.slot)) return;
        SetReady(static_cast<int32_t>(message.slot), message.ready, message.readyExtra);
        return;
    }
    PlayerRecord* record = SlotOf(message.slot);
    if (!record) return;
    record->ready = message.ready;
    record->readyExtra = message.readyExtra ? 1 : 0;
    record->count = -3;
    record->startFlag = false;
}

void MMultiPlayer::SetAIEnabled(int32_t position, bool enabled) {
    cSessionOwner* game = Owner();
    PlayerRecord* own = game && IsIndex(position) ? game->OwnPositionRecord(position) : nullptr;
    if (!own) return;
    MAIEnableMsg message;
    message.position = static_cast<uint32_t>(position);
    message.enabled = enabled;
    if (!hostTransport) {
        if (mode == kModeClient) SendToServer(message);
        return;
    }
    own->aiEnabled = enabled;
    SendToAll(message);
}

void MMultiPlayer::SetAISkill(int32_t position, int32_t level) {
    cSessionOwner* game = Owner();
    PlayerRecord* own = game && IsIndex(position) ? game->OwnPositionRecord(position) : nullptr;
    if (!own) return;
    own->aiSkill = level;
    if (!hostTransport) return;
    MAISkillLevelMsg message;
    message.position = static_cast<uint32_t>(position);
    message.level = static_cast<uint32_t>(level) & 7;
    SendToAll(message);
}

void MMultiPlayer::HandleAIEnable(MAIEnableMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    // The computer players are the host's to set; a client's request is not taken.
    if (!game || !IsIndex(message.position) || (hostTransport && message.sender)) return;
    if (PlayerRecord* own = game->OwnPositionRecord(static_cast<int32_t>(message.position)))
        own->aiEnabled = message.enabled;
}

void MMultiPlayer::HandleAISkillLevel(MAISkillLevelMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game || !IsIndex(message.position) || (hostTransport && message.sender)) return;
    if (PlayerRecord* own = game->OwnPositionRecord(static_cast<int32_t>(message.position)))
        own->aiSkill = static_cast<int32_t>(message.level);
}

void MMultiPlayer::ServerSendSettings(const std::array<uint32_t, MSessionInfo::kSettingsWords>& settings) {
    if (!hostTransport) return;
    MChangeMultiSettingsMsg message;
    for (size_t i = 0; i < message.settings.size(); ++i)
        message.settings[i] = static_cast<uint8_t>(settings[i] & 15);
    SendToAll(message);
}

void MMultiPlayer::SetUnlockedClass(MPlayerUnlockUnitMsg& message) {
    PlayerRecord* record = SlotOf(message.slot);
    if (!record) return;
    record->unlockedClass = static_cast<int32_t>(message.unlockedClass);
    DebugPrintf("UNLOCK CLASS received: Player %d unlock class %d", static_cast<int32_t>(message.slot),
                record->unlockedClass);
    if (hostTransport) SendToAll(message);
}

void MMultiPlayer::HandlePlayerUnlockUnit(MPlayerUnlockUnitMsg& message, int32_t& result) {
    if (!IsIndex(message.slot) || (hostTransport && !IsSenderSlot(message, message.slot))) return;
    SetUnlockedClass(message);
}

void MMultiPlayer::SendPlayerInfo(const std::array<int32_t, 3>& noseArt) {
    cSessionOwner* game = Owner();
    if (mode == kModeNone || !game) return;
    MPlayerInfoMsg message;
    message.customisation = noseArt;
    message.slotIndex = game->LocalSlot();
    if (!hostTransport) {
        SendToServer(message);
        return;
    }
    PlayerRecord* record = SlotOf(message.slotIndex);
    if (!record) return;
    record->customisation = noseArt;
    SendToAll(message);
}

void MMultiPlayer::HandlePlayerInfo(MPlayerInfoMsg& message, int32_t& result) {
    if (mode == kModeNone || !IsIndex(message.slotIndex)) return;
    if (hostTransport && !IsSenderSlot(message, message.slotIndex)) return;
    PlayerRecord* record = SlotOf(message.slotIndex);
    if (!record) return;
    record->customisation = message.customisation;
    DebugPrintf("MMultiPlayer: player %d nose art %d/%d", message.slotIndex, record->customisation[0],
                record->customisation[1]);
    if (hostTransport) SendToAll(message);
}

void MMultiPlayer::HandleAddPlayer(MAddPlayerMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game || hostTransport || !IsIndex(message.index)) return;
    PlayerRecord* record = AddSlotRecord(message.index);
    if (!record) return;
    record->remote = true;
    CopyField(record->name, message.playerName);
    CopyField(record->code, message.code);
    record->playerIdLow = static_cast<uint32_t>(message.onlineId);
    record->playerIdHigh = static_cast<uint32_t>(message.onlineId >> 32);
    record->voiceFlag = static_cast<uint8_t>(message.voiceFlag);
    record->voiceState = message.voiceState ? 1 : 0;
    record->peerKey = static_cast<int32_t>(message.peerKey);
    record->rank = static_cast<uint8_t>(message.rank);
    record->addressType = static_cast<int32_t>(message.addressType);
    record->customisation = message.customisation;
    record->joinWords = message.joinWords;
    record->contentMask = ContentMaskOf(record->joinWords);
    record->onlineAddress = message.joinBytes;
    // Slot 0 is the host, reached through the server peer; the others have no link of their own.
    record->peer = message.index == 0 ? ServerPeer() : nullptr;
    if (message.index == game->LocalSlot()) game->LocalCustomisation(record->customisation);
    PassPlayerToGame(*game, *record);
    game->AddOnlinePlayer(message.onlineId, record->name, message.invited);
    AddAnnouncedTalker(*record);
}

void MMultiPlayer::HandleRemovePlayer(MRemovePlayerMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game || hostTransport) return;
    PlayerRecord* record = SlotOf(message.slot);
    if (!record) return;
    // Position 0 is not released here.
    if (record->position > 0) Release(record->position, KeepsNameOnRelease(game->GameState()));
    RemoveAnnouncedTalker(*record);
    game->RemoveOnlinePlayer(net_player::IdOf(*record), record->name);
    RemoveSlotRecord(*record);
}

void MMultiPlayer::HandleServerInfo(MServerInfoMsg& message, int32_t& result) {
    if (hostTransport) return;
    info.players = static_cast<uint8_t>(std::clamp(message.players, 0, 255));
    info.privatePlayers = static_cast<uint8_t>(std::clamp(message.privatePlayers, 0, 255));
    CopyField(info.name, message.name);
    info.extra = message.extra ? 1 : 0;
    info.privateSlots = static_cast<uint8_t>(std::clamp(message.privateSlots, 0, 255));
    info.maxPlayers = static_cast<uint8_t>(std::clamp(message.maxPlayers, 0, 255));
    info.linkQuality = message.linkQuality;
    info.minRank = static_cast<uint8_t>(std::clamp(message.minRank, 0, 255));
    info.maxRank = static_cast<uint8_t>(std::clamp(message.maxRank, 0, 255));
    info.sessionWord1 = message.sessionWord1;
    info.sessionWord2 = message.sessionWord2;
    for (size_t i = 0; i < message.settings.size(); ++i)
        info.settings[i] = message.settings[i];
}

void MMultiPlayer::HandleMyPlayer(MMyPlayerMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game || hostTransport || !IsIndex(message.slot)) return;
    game->SetLocalSlot(message.slot);
    nonce = message.nonce;
    DebugPrintf("__ONLINE__ Receive Session Nonce %llx", static_cast<unsigned long long>(nonce));
}
