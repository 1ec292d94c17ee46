#include "net/MultiPlayer.h"

#include "net/PlayerRecord.h"
#include "net/SessionOwner.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/MissionMsgs.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"

// The session's messages of a running match: scoring, surrender, chat, hints, counters, countdown,
// music, blackout, unit selection, the movie camera, the players' cameras and the session manager.

void MMultiPlayer::SetSurrender(int32_t /*slot*/, int32_t /*vote*/) {}

void MMultiPlayer::RequestSurrender(int32_t /*slot*/, int32_t /*vote*/) {}

void MMultiPlayer::SendChat(const char* /*name*/, int32_t /*chatMode*/, int32_t /*number*/, const char* /*text*/, const char* /*text2*/, uint64_t /*id*/) {}

void MMultiPlayer::ServerSendHint(const char* /*text*/) {}

void MMultiPlayer::SendCounter(MCounterMsg& /*message*/) {}

void MMultiPlayer::ServerSendCountdown(const char* /*text*/, int32_t /*value*/, int32_t /*value2*/) {}

void MMultiPlayer::ServerStopCountdown() {}

void MMultiPlayer::ServerSendMusicLevel(int32_t /*level*/) {}

void MMultiPlayer::ServerSendBlackout(int32_t /*value*/, int32_t /*value2*/) {}

void MMultiPlayer::SendMultiSelectUnit(int32_t /*position*/, int32_t /*unitId*/) {}

void MMultiPlayer::ServerSendSceneScoring() {}

void MMultiPlayer::ServerSendSceneObjectives() {}

void MMultiPlayer::SendLocalScoring() {}

void MMultiPlayer::SendPlayerScore(MMultiMsg& /*message*/, PlayerRecord* /*slotRecord*/) {}

void MMultiPlayer::HandlePlayerSurrender(MPlayerSurrenderMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleChat(MChatMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleHint(MHintMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleCounter(MCounterMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleMultiSelectUnit(MMultiSelectUnitMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleBlackout(MBlackoutMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleCountdown(MCountdownMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleMovieCamera(MMultiMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleCamera(MCameraMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleSessionManager(MSessionManagerMsg& /*message*/, int32_t& /*result*/) {}
