#include "net/MultiPlayer.h"

#include "net/PlayerRecord.h"
#include "net/SessionOwner.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/MissionMsgs.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"

// The choice of the scene, its loading on every machine and the start handshake of a match.

void MMultiPlayer::SendSceneList(MNetworkPeer* /*peer*/) {}

void MMultiPlayer::ServerSendSceneIndex() {}

void MMultiPlayer::ServerSendSubScene(const char* /*name*/, int32_t /*number*/) {}

void MMultiPlayer::StartGame() {}

int32_t MMultiPlayer::CanStartGame() {
    return 0;
}

void MMultiPlayer::ServerLoadScene() {}

void MMultiPlayer::SendLoadingNotice(bool /*loaded*/) {}

void MMultiPlayer::ServerTerminateScene(bool /*flag*/) {}

void MMultiPlayer::ServerQuit(bool /*flag*/) {}

void MMultiPlayer::EnterGame() {}

void MMultiPlayer::HandleLoadingInfo(MLoadingInfoMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleLetsPlay(MLetsPlayMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleCreated(MCreatedMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleSceneName(MSceneNameMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleSceneIdx(MSceneIdxMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleRefreshScene(MRefreshSceneMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleSceneLoad(MSceneLoadMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleCheckSceneLoad(MCheckSceneLoadMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleSceneLoaded(MSceneLoadedMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleSceneTerm(MSceneTermMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleQuit(MQuitMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleKicked(MKickedMsg& /*message*/, int32_t& /*result*/) {}

void MMultiPlayer::HandleSubScene(MSubSceneMsg& /*message*/, int32_t& /*result*/) {}
