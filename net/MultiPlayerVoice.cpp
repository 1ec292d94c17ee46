#include "net/MultiPlayer.h"

#include "net/PlayerRecord.h"
#include "net/SessionOwner.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/MissionMsgs.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"

// Voice between the players: the talker table with its mute relation and the routing of voice
// data.

void MMultiPlayer::ClearTalkers() {}

void MMultiPlayer::AddVoicePeer(MNetworkPeer* /*peer*/) {}

void MMultiPlayer::ForgetPeer(MNetworkPeer* /*peer*/) {}

void MMultiPlayer::SetMuted(int32_t /*talkerId*/, bool /*mute*/) {}

void MMultiPlayer::SetRemoteVoice(int32_t /*talkerId*/, bool /*on*/) {}

void MMultiPlayer::SendVoiceData(MVoiceDataMsg& /*message*/) {}

void MMultiPlayer::SendVoiceToAll(MMultiMsg& /*message*/, int32_t /*talkerId*/, const MNetworkPeer* /*exceptPeer*/) {}

void MMultiPlayer::SendVoiceToParty(int32_t /*party*/, MMultiMsg& /*message*/, int32_t /*talkerId*/, const MNetworkPeer* /*exceptPeer*/) {}

void MMultiPlayer::HandleAddRemoteVoice(MAddRemoteVoiceMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleRemoveRemoteVoice(MRemoveRemoteVoiceMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleMuteRemoteVoice(MMuteRemoteVoiceMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleVoiceData(MVoiceDataMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleVoiceChange(MVoiceChangeMsg& /*message*/, int32_t& /*result*/) {}
