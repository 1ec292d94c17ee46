#include "net/MultiPlayer.h"

#include "net/PlayerRecord.h"
#include "net/SessionOwner.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/MissionMsgs.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"

// The session's players: the host's add and remove of a player, the local slot and session nonce,
// the server information and the lobby operations (positions, swaps, readiness, computer players,
// unlocked units, customisation).

void MMultiPlayer::ServerAddPlayer(MNetworkPeer* /*peer*/) {}

void MMultiPlayer::ServerRemovePlayer(MNetworkPeer* /*peer*/) {}

void MMultiPlayer::SelectPosition(int32_t /*slot*/, int32_t /*position*/) {}

void MMultiPlayer::RequestSwap(int32_t /*slot*/, int32_t /*position*/) {}

void MMultiPlayer::AcceptSwap(int32_t /*slot*/, int32_t /*position*/) {}

void MMultiPlayer::RefuseSwap(int32_t /*slot*/, int32_t /*answer*/) {}

void MMultiPlayer::SetReady(int32_t /*slot*/, bool /*ready*/, bool /*extra*/) {}

void MMultiPlayer::SetAIEnabled(int32_t /*position*/, bool /*enabled*/) {}

void MMultiPlayer::SetAISkill(int32_t /*position*/, int32_t /*level*/) {}

void MMultiPlayer::ServerSendSettings(const std::array<uint32_t, MSessionInfo::kSettingsWords>& /*settings*/) {}

void MMultiPlayer::SetUnlockedClass(MPlayerUnlockUnitMsg& /*message*/) {}

void MMultiPlayer::HandleAddPlayer(MAddPlayerMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleRemovePlayer(MRemovePlayerMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleServerInfo(MServerInfoMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleMyPlayer(MMyPlayerMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleSelectPlayer(MSelectPlayerMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleSwapSlotRequest(MSwapSlotRequestMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleSwapSlotAccept(MSwapSlotAcceptMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleSwapSlotRefuse(MSwapSlotRefuseMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleReadyPlayer(MReadyPlayerMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleAIEnable(MAIEnableMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleAISkillLevel(MAISkillLevelMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandlePlayerUnlockUnit(MPlayerUnlockUnitMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandlePlayerInfo(MPlayerInfoMsg& /*message*/, int32_t& /*result*/) {}
