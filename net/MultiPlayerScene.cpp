#include "net/MultiPlayer.h"

#include "core/DebugLog.h"
#include "net/NetworkPeer.h"
#include "net/PlayerRecord.h"
#include "net/SessionOwner.h"
#include "net/messages/SessionMsgs.h"

#include <strings.h>

// The way of a match from the lobby into play and out again: the host's scene list and choice,
// the check that every client can load, the load, the wait until all have loaded, the start
// handshake that holds the game clock at 0 until every player has counted down, and the end
// (scene termination, quitting, kicks).

namespace {

bool IsIndex32(int32_t value) {
    return value >= 0 && value < MMultiPlayer::kPlayers;
}

bool SameSceneFile(const char* a, const char* b) {
    return a && b && strcasecmp(a, b) == 0;
}

} // namespace

void MMultiPlayer::SendSceneList(MNetworkPeer* peer) {
    cSessionOwner* game = Owner();
    if (!game || !peer) return;
    const int32_t count = game->SceneCount();
    for (int32_t i = 0; i < count; ++i) {
        MSceneNameMsg name;
        name.sceneIndex = i;
        const char* file = game->SceneFile(i);
        const char* text = game->SceneText(i);
        name.sceneName = cString(file ? file : "");
        name.scenePath = cString(text ? text : "");
        SendToPeer(peer, name);
    }
    if (const char* current = game->CurrentSceneFile()) {
        MSceneIdxMsg index;
        index.selectedIndex = static_cast<uint32_t>(game->SelectedScene()) & 255;
        index.currentSceneName = cString(current);
        index.sessionWord1 = info.sessionWord1;
        index.sessionWord2 = info.sessionWord2;
        SendToPeer(peer, index);
    }
}

void MMultiPlayer::ServerSendSceneIndex() {
    cSessionOwner* game = Owner();
    if (!game || !hostTransport) return;
    const char* current = game->CurrentSceneFile();
    MSceneIdxMsg index;
    index.selectedIndex = static_cast<uint32_t>(game->SelectedScene()) & 255;
    index.currentSceneName = cString(current ? current : "");
    index.sessionWord1 = info.sessionWord1;
    index.sessionWord2 = info.sessionWord2;
    SendToAll(index);
    game->RefreshLobby();
}

void MMultiPlayer::ServerSendSubScene(const char* name, int32_t number) {
    if (!hostTransport) return;
    MSubSceneMsg message;
    message.name = cString(name ? name : "");
    message.number = number;
    SendToAll(message);
}

void MMultiPlayer::StartGame() {
    cSessionOwner* game = Owner();
    if (!game || !hostTransport) return;
    for (const auto& peer : hostTransport->Peers())
        if (peer->player) peer->player->SetLoadCheckPending();
    MCheckSceneLoadMsg check;
    SendToAll(check);
}

int32_t MMultiPlayer::CanStartGame() {
    cSessionOwner* game = Owner();
    if (!hostTransport) return 1;
    int32_t ready = 0;
    std::vector<MNetworkPeer*> notReady;
    for (const auto& peer : hostTransport->Peers()) {
        if (!peer->player) continue;
        if (peer->player->IsSceneLoaded()) ++ready;
        if (peer->player->IsSceneNotLoaded()) notReady.push_back(peer.get());
    }
    // Kicked after the walk: a kick changes the peer list.
    for (MNetworkPeer* peer : notReady)
        hostTransport->KickPeer(peer, 1);
    const int32_t peers = static_cast<int32_t>(hostTransport->Peers().size());
    if (ready < peers - 1) return 2;
    return game && game->OnlineSessionReadiness() == 0 ? 1 : 0;
}

void MMultiPlayer::ServerLoadScene() {
    cSessionOwner* game = Owner();
    if (!game || !hostTransport) return;
    game->SetMultiplayerScene(mode != kModeNone);
    hostTransport->state = 4;
    MSceneLoadMsg load;
    SendToAll(load, hostTransport->FirstPeer());
    hostTransport->Flush();
}

void MMultiPlayer::SendLoadingNotice(bool loaded) {
    if (hostTransport) {
        MLoadingInfoMsg notice(loaded);
        SendToAll(notice);
        if (!loaded) {
            hostTransport->Flush();
            sessionManagerStarted = false;
        }
    }
    loading = !loaded;
}

void MMultiPlayer::ServerTerminateScene(bool flag) {
    cSessionOwner* game = Owner();
    if (!game || !hostTransport) return;
    terminateRequested = flag;
    if (PlayerRecord* own = game->SlotRecord(game->LocalSlot())) own->inScene = flag;
    for (const auto& peer : hostTransport->Peers()) {
        if (peer.get() == hostTransport->FirstPeer()) continue;
        MSceneTermMsg term;
        SendToPeer(peer.get(), term);
        if (peer->player) peer->player->inScene = flag;
    }
    hostTransport->Flush();
    game->SetMatchEnded();
}

void MMultiPlayer::ServerQuit(bool flag) {
    cSessionOwner* game = Owner();
    if (!hostTransport) return;
    MQuitMsg quit;
    quit.flag = flag;
    SendToAll(quit, hostTransport->FirstPeer());
    hostTransport->Flush();
    if (!flag && game) game->SetMatchEnded();
}

void MMultiPlayer::EnterGame() {
    cSessionOwner* game = Owner();
    if (!clientTransport || clientTransport->state >= kStateInGamePeer) return;
    clientTransport->state = kStateInGamePeer;
    if (game) game->OnEnterGame();
    MCreatedMsg created;
    SendToServer(created);
}

void MMultiPlayer::HandleLoadingInfo(MLoadingInfoMsg& message, int32_t& result) {
    hostLoading = mode == kModeClient && !message.loaded;
}

void MMultiPlayer::HandleLetsPlay(MLetsPlayMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game) return;
    if (hostTransport) {
        // The sender has counted down; a late one only sets its counter again.
        if (message.sender && message.sender->player) {
            message.sender->player->count = 1;
        }
        return;
    }
    serverState = 2;
    game->ResetWorldTime();
    if (PlayerRecord* local = game->PositionRecord(game->LocalPosition())) local->count = 1;
    EnterGame();
}

void MMultiPlayer::HandleCreated(MCreatedMsg& message, int32_t& result) {
    if (message.sender) message.sender->state = kStateInGamePeer;
}

void MMultiPlayer::HandleSceneName(MSceneNameMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game || hostTransport) return;
    // Scene indexes come in 10 bits: a negative one names no entry of the list.
    if (message.sceneIndex < 0) return;
    game->AddMissionScene(message.sceneName.CStr(), message.sceneIndex);
}

void MMultiPlayer::HandleSceneIdx(MSceneIdxMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game || hostTransport) return;
    const char* carried = message.currentSceneName.CStr();
    const char* current = game->CurrentSceneFile();
    if (current && !SameSceneFile(current, carried)) {
        // Another scene: the player is no longer ready for it.
        MReadyPlayerMsg unready;
        unready.slot = static_cast<uint32_t>(game->LocalSlot()) & 63;
        unready.ready = false;
        unready.readyExtra = true;
        if (IsIndex32(game->LocalSlot())) SendToServer(unready);
        game->RefreshAchievements();
    }
    // An index outside the list selects no scene the host offers: the list is asked for again.
    const bool inList = static_cast<int32_t>(message.selectedIndex) < game->SceneCount();
    if (inList) game->SelectMissionScene(static_cast<int32_t>(message.selectedIndex));
    const bool present = inList && SameSceneFile(game->CurrentSceneFile(), carried);
    scenePresent = present;
    if (!present) {
        MRefreshSceneMsg refresh;
        SendToServer(refresh);
    }
    game->RefreshLobby();
    info.sessionWord1 = message.sessionWord1;
    info.sessionWord2 = message.sessionWord2;
}

void MMultiPlayer::HandleRefreshScene(MRefreshSceneMsg& message, int32_t& result) {
    if (hostTransport && message.sender) SendSceneList(message.sender);
}

void MMultiPlayer::HandleSubScene(MSubSceneMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game || hostTransport) return;
    game->SetSubScene(message.name.CStr(), message.number);
}

void MMultiPlayer::HandleCheckSceneLoad(MCheckSceneLoadMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game) return;
    if (hostTransport) {
        if (message.sender && message.sender->player) message.sender->player->SetSceneLoaded(message.ready);
        return;
    }
    game->RefreshLobby();
    MCheckSceneLoadMsg answer;
    answer.ready = game->OnlineSessionReadiness() == 0;
    sessionManagerStarted = false;
    SendToServer(answer);
}

void MMultiPlayer::HandleSceneLoad(MSceneLoadMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game || hostTransport) return;
    game->SetMultiplayerScene(true);
    game->RequestState(10);
}

void MMultiPlayer::HandleSceneLoaded(MSceneLoadedMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game) return;
    if (hostTransport) {
        if (game->StartOverride() != 0 || !message.sender || !message.sender->player) return;
        PlayerRecord* record = message.sender->player;
        record->loaded = true;
        record->count = -3;
        record->startFlag = false;
        return;
    }
    if (game->StartOverride() == 0) game->StartScene();
}

void MMultiPlayer::HandleSceneTerm(MSceneTermMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game) return;
    if (mode == kModeHost) {
        if (message.sender && message.sender->player) message.sender->player->inScene = false;
        return;
    }
    hostLoading = true;
    MSceneTermMsg answer;
    SendToServer(answer);
    if (clientTransport) clientTransport->Flush();
    game->EndSceneForSession();
    game->SetMatchEnded();
}

void MMultiPlayer::HandleQuit(MQuitMsg& message, int32_t& result) {
    cSessionOwner* game = Owner();
    if (!game) return;
    if (mode == kModeHost) {
        if (hostTransport && message.sender) hostTransport->KickPeer(message.sender, 0);
        return;
    }
    if (message.flag) {
        game->SetStartOverride(2);
        return;
    }
    game->OnHostClosed(false);
    game->SetMatchEnded();
}

void MMultiPlayer::HandleKicked(MKickedMsg& message, int32_t& result) {
    if (!clientTransport || hostTransport) return;
    // The host closes the connection itself; the state tells why (3 kicked, 4 the match is over).
    clientTransport->state = message.reason ? 3 : 4;
    clientLinkState = clientTransport->state;
}
