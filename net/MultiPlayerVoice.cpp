#include "net/MultiPlayer.h"

#include "core/DebugLog.h"
#include "core/String.h"
#include "net/NetworkPeer.h"
#include "net/PlayerRecord.h"
#include "net/PlayerRecordId.h"
#include "net/SessionListeners.h"
#include "net/SessionOwner.h"
#include "net/VoiceServices.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"

// Voice between the players: the talker table with its mute relation, the online layer's
// privileges and talker registrations, and the routing of voice data (everybody in the lobby, the
// talker's party in game, never between two players of whom one muted the other).

namespace {

using net_player::IdOf;

// The used slot record of the player with the online id, else none.
PlayerRecord* FindTalker(cSessionOwner* game, uint64_t id) {
    if (!game) return nullptr;
    for (int32_t slot = 0; slot < MMultiPlayer::kPlayers; ++slot) {
        PlayerRecord* record = game->SlotRecord(slot);
        if (record && record->used && IdOf(*record) == id) return record;
    }
    return nullptr;
}

// A message from a client's machine may concern only that client's own player; one built here may
// concern anybody.
bool SpeaksFor(const MMultiMsg& message, uint64_t id) {
    if (!message.sender) return true;
    const PlayerRecord* own = message.sender->player;
    return own && IdOf(*own) == id;
}

uint64_t LocalId(const cSessionOwner* game) {
    const PlayerRecord* local = game ? game->LocalPlayerRecord() : nullptr;
    return local ? IdOf(*local) : 0;
}

// The local user's communication privileges may force a mute: without the right to talk to
// everybody, only friends are heard, and without even that nobody. A query that fails leaves the
// decision as asked.
bool ApplyPrivileges(cVoiceServices& services, uint64_t talkerId, bool mute) {
    bool talks = true;
    uint32_t answer = services.CheckPrivilege(cVoiceServices::kPrivilegeCommunications, &talks);
    if (answer != cVoiceServices::kSuccess) {
        DebugPrintf("MMultiPlayer::SetMuted(), XUserCheckPrivilege return: %d", static_cast<int32_t>(answer));
        return mute;
    }
    if (talks) return mute;
    bool friendsOnly = false;
    answer = services.CheckPrivilege(cVoiceServices::kPrivilegeFriendsOnly, &friendsOnly);
    if (answer != cVoiceServices::kSuccess) {
        DebugPrintf("MMultiPlayer::SetMuted(), XUserCheckPrivilege return: %d", static_cast<int32_t>(answer));
        return mute;
    }
    if (!friendsOnly) return true;
    bool isFriend = false;
    answer = services.AreFriends(talkerId, &isFriend);
    if (answer != cVoiceServices::kSuccess) {
        DebugPrintf("MMultiPlayer::SetMuted(), XUserAreUsersFriends return: %d", static_cast<int32_t>(answer));
        return mute;
    }
    return isFriend ? mute : true;
}

} // namespace

void MMultiPlayer::ClearTalkers() {
    talkers.Clear();
}

void MMultiPlayer::AddVoicePeer(MNetworkPeer* peer) {
    if (!peer) return;
    if (hostTransport) linkMonitor.AddPeer(peer);
    cVoiceServices* services = cVoiceServices::Current();
    if (!services || !services->IsSignedIn()) return;
    cSessionOwner* game = Owner();
    uint64_t id = 0;
    cString name;
    bool invited = false;
    MJoinInfo join;
    if (hostTransport && peer == hostTransport->FirstPeer()) {
        // The host's own machine: the local player.
        id = LocalId(game);
        name = cString(game ? game->LocalPlayerName() : "");
    } else if (join.ReadFrom(peer->JoinInfo(), MJoinInfo::kBytes)) {
        id = join.onlineId;
        name = cString(join.name);
        invited = join.isInvited != 0;
    } else {
        // A machine that presented nobody (a client's server) has no talker of its own.
        return;
    }
    services->AddPlayer(id, name, invited);
    talkers.Add(id);
    SetMuted(id, services->IsMutedOnPlatform(id));
    if (id != LocalId(game)) services->RegisterRemoteTalker(id);
}

void MMultiPlayer::ForgetPeer(MNetworkPeer* peer) {
    if (peer) {
        if (hostTransport) linkMonitor.RemovePeer(peer);
        DeleteMessagesFrom(peer);
    }
    cVoiceServices* services = cVoiceServices::Current();
    MJoinInfo join;
    if (services && peer && join.ReadFrom(peer->JoinInfo(), MJoinInfo::kBytes)) {
        services->UnregisterRemoteTalker(join.onlineId);
        talkers.Remove(join.onlineId);
        services->RemovePlayer(join.onlineId, cString(join.name));
    }
    DebugPrintf(peer ? "Remove Valid Peer!" : "Remove Empty Peer!");
    if (!peer) return;
    // The peer object is deleted below: no record may keep pointing at it.
    if (cSessionOwner* game = Owner()) {
        for (int32_t i = 0; i < kPlayers; ++i) {
            for (PlayerRecord* record : {game->SlotRecord(i), game->OwnPositionRecord(i)})
                if (record && record->peer == peer) record->peer = nullptr;
        }
    }
    if (MNetworkClient* transport = Transport()) static_cast<void>(transport->RemovePeer(peer));
}

void MMultiPlayer::AddAnnouncedTalker(const PlayerRecord& record) {
    cVoiceServices* services = cVoiceServices::Current();
    const uint64_t id = IdOf(record);
    if (!services || !services->IsSignedIn() || id == 0 || id == GetJoinInfo().onlineId) return;
    talkers.Add(id);
    services->RegisterRemoteTalker(id);
}

void MMultiPlayer::RemoveAnnouncedTalker(const PlayerRecord& record) {
    cVoiceServices* services = cVoiceServices::Current();
    const uint64_t id = IdOf(record);
    if (!services || id == 0 || id == GetJoinInfo().onlineId) return;
    services->UnregisterRemoteTalker(id);
    talkers.Remove(id);
}

void MMultiPlayer::SetMuted(uint64_t talkerId, bool mute) {
    if (cVoiceServices* services = cVoiceServices::Current()) mute = ApplyPrivileges(*services, talkerId, mute);
    const uint64_t local = LocalId(Owner());
    if (mode == kModeClient && local != talkerId) {
        // The host keeps the relation: it decides whom the voice reaches.
        MMuteRemoteVoiceMsg message;
        message.mutingId = local;
        message.mutedId = talkerId;
        message.muted = mute;
        SendToServer(message);
        return;
    }
    if (mute)
        talkers.SetMute(local, talkerId);
    else
        talkers.ClearMute(local, talkerId);
    DebugPrintf("__SetLocal_VOICE__  MUTE(%llx, %llx) %d", static_cast<unsigned long long>(local),
                static_cast<unsigned long long>(talkerId), mute ? 1 : 0);
}

void MMultiPlayer::SetRemoteVoice(uint64_t talkerId, bool on) {
    PlayerRecord* record = FindTalker(Owner(), talkerId);
    MAddRemoteVoiceMsg add;
    MRemoveRemoteVoiceMsg remove;
    add.talkerId = talkerId;
    remove.talkerId = talkerId;
    MMultiMsg& message = on ? static_cast<MMultiMsg&>(add) : static_cast<MMultiMsg&>(remove);
    if (hostTransport)
        SendToAll(message, record ? record->peer : nullptr);
    else
        SendToServer(message);
    if (record) record->voiceState = on ? 1 : 0;
}

void MMultiPlayer::SendVoiceData(MVoiceDataMsg& message) {
    if (mode != kModeHost && mode != kModeClient) return;
    cSessionOwner* game = Owner();
    const uint64_t talker = message.voice.id;
    PlayerRecord* record = FindTalker(game, talker);
    if (record && record->peer) record->MarkVoiceActivity(true);
    message.channel = 2;
    const MNetworkPeer* except = record ? record->peer : nullptr;
    if (game && game->GameState() == cSessionOwner::kStateInGame) {
        // A talker without a record has no party to talk to.
        if (record) SendVoiceToParty(record->party, message, talker, except);
    } else {
        SendVoiceToAll(message, talker, except);
    }
}

void SendToListeners(MMultiPlayer& session, MMultiMsg& message, uint64_t speakerId, const MNetworkPeer* exceptPeer) {
    cSessionOwner* game = session.Owner();
    if (!game) return;
    for (int32_t slot = 0; slot < MMultiPlayer::kPlayers; ++slot) {
        PlayerRecord* record = game->SlotRecord(slot);
        if (!record || !record->used || record->open) continue;
        if (exceptPeer && record->peer == exceptPeer) continue;
        const uint64_t id = IdOf(*record);
        if (id == speakerId || session.talkers.IsMuted(id, speakerId)) continue;
        if (!record->peer) {
            DebugPrintf("SendToListeners: slot %d has no peer", slot);
            continue;
        }
        session.SendToPeer(record->peer, message);
    }
}

void SendToPartyListeners(MMultiPlayer& session, int32_t party, MMultiMsg& message, uint64_t speakerId,
                          const MNetworkPeer* exceptPeer) {
    cSessionOwner* game = session.Owner();
    if (!game) return;
    for (int32_t slot = 0; slot < MMultiPlayer::kPlayers; ++slot) {
        PlayerRecord* record = game->SlotRecord(slot);
        if (!record || !record->used || record->open || record->party != party) continue;
        if (exceptPeer && record->peer == exceptPeer) continue;
        const uint64_t id = IdOf(*record);
        if (id == speakerId || session.talkers.IsMuted(id, speakerId) || session.talkers.IsMuted(speakerId, id))
            continue;
        if (!record->peer) {
            DebugPrintf("SendToPartyListeners: slot %d has no peer", slot);
            continue;
        }
        session.SendToPeer(record->peer, message);
    }
}

void MMultiPlayer::SendVoiceToAll(MMultiMsg& message, uint64_t talkerId, const MNetworkPeer* exceptPeer) {
    SendToListeners(*this, message, talkerId, exceptPeer);
}

void MMultiPlayer::SendVoiceToParty(int32_t party, MMultiMsg& message, uint64_t talkerId,
                                    const MNetworkPeer* exceptPeer) {
    SendToPartyListeners(*this, party, message, talkerId, exceptPeer);
}

void MMultiPlayer::HandleAddRemoteVoice(MAddRemoteVoiceMsg& message, int32_t& /*result*/) {
    if (mode == kModeHost && !SpeaksFor(message, message.talkerId)) return;
    PlayerRecord* record = FindTalker(Owner(), message.talkerId);
    if (mode == kModeHost) {
        DebugPrintf("__P2P_VOICE__   ServerReceiveAddRemoteVoice");
        SetRemoteVoice(message.talkerId, true);
    } else {
        DebugPrintf("__P2P_VOICE__   ClientReceiveAddRemoteVoice");
    }
    if (record) record->voiceState = 1;
    if (cVoiceServices* services = cVoiceServices::Current()) services->RegisterRemoteTalker(message.talkerId);
}

void MMultiPlayer::HandleRemoveRemoteVoice(MRemoveRemoteVoiceMsg& message, int32_t& /*result*/) {
    if (mode == kModeHost && !SpeaksFor(message, message.talkerId)) return;
    PlayerRecord* record = FindTalker(Owner(), message.talkerId);
    if (mode == kModeHost) {
        DebugPrintf("__P2P_VOICE__   ServerReceiveRemoveRemoteVoice");
        SetRemoteVoice(message.talkerId, false);
    } else {
        DebugPrintf("__P2P_VOICE__   ClientReceiveRemoveRemoteVoice");
    }
    if (record) record->voiceState = 0;
    if (cVoiceServices* services = cVoiceServices::Current()) services->UnregisterRemoteTalker(message.talkerId);
}

void MMultiPlayer::HandleMuteRemoteVoice(MMuteRemoteVoiceMsg& message, int32_t& /*result*/) {
    // A client mutes for its own player only: one that names another muter is not obeyed.
    if (mode == kModeHost && !SpeaksFor(message, message.mutingId)) return;
    if (message.muted)
        talkers.SetMute(message.mutingId, message.mutedId);
    else
        talkers.ClearMute(message.mutingId, message.mutedId);
    if (mode == kModeHost && message.mutingId != message.mutedId) SendToAll(message);
}

void MMultiPlayer::HandleVoiceData(MVoiceDataMsg& message, int32_t& /*result*/) {
    // A client talks for its own player only.
    if (mode == kModeHost && !SpeaksFor(message, message.voice.id)) return;
    PlayerRecord* record = FindTalker(Owner(), message.voice.id);
    if (!record) {
        DebugPrintf("WOICE ERROR");
        return;
    }
    record->MarkVoiceActivity(true);
    if (cVoiceServices* services = cVoiceServices::Current()) services->PlayVoice(message.voice);
    // A client's voice reaches the host only (a client holds no connection to the others): the host
    // passes it on to the talker's other listeners.
    if (mode == kModeHost && message.sender) SendVoiceData(message);
}

void MMultiPlayer::HandleVoiceChange(MVoiceChangeMsg& message, int32_t& /*result*/) {
    // A client switches its own player's voice only.
    if (mode == kModeHost && !SpeaksFor(message, message.talkerId)) return;
    PlayerRecord* record = FindTalker(Owner(), message.talkerId);
    if (record) record->voiceState = message.voiceState ? 1 : 0;
    if (mode == kModeHost) SendToAll(message, record ? record->peer : nullptr);
}
