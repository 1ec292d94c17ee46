// The "host" and "join" words of the command line: a session set up without the lobby menus, so
// that two instances of the program (each on its own ports, "localport:") play a scene together.
// Each frame runs one step of the set-up until the match loads; the automation commands behind
// the word wait until then.
#include "app/Game.h"

#include "core/DebugLog.h"
#include "net/MultiPlayer.h"
#include "net/NetworkClient.h"
#include "net/PlayerRecord.h"
#include "online/SessionManager.h"

namespace {

enum : int32_t {
    kPhaseStart = 0,
    // Host: waits for its own player; client: waits for a game to be found.
    kPhaseWaitPlayer = 1,
    // Host: waits until a joined player and every player is ready; client: waits for its slot.
    kPhaseWaitReady = 2,
    // Host: the load check runs; client: ready, waits for the host's load.
    kPhaseWaitStart = 3,
};

constexpr int32_t kRoleHost = 1;
constexpr int32_t kRoleMenuJoin = 3;
constexpr int32_t kRoleMenuHost = 4;
// A search sends its few probes in its first frames; a host that opens later is found by the next
// search, as the join menu's list refreshes.
constexpr int32_t kSearchFrames = 20;

} // namespace

bool GGame::StepSessionAutomation() {
    MMultiPlayer& session = world.session;
    sSessionAutomation& a = sessionAutomation;
    // The match has begun loading: the set-up is done.
    if (a.phase > kPhaseStart && state >= kStateLoadScene && state <= kStateInGame) {
        a.role = 0;
        return true;
    }
    if (a.role == kRoleMenuJoin) {
        StepMenuJoinAutomation();
        return false;
    }
    if (a.role == kRoleMenuHost) {
        StepMenuHostAutomation();
        return false;
    }
    switch (a.phase) {
    case kPhaseStart: {
        if (state != kStateFrontEnd || !stateRequests.empty()) return false;
        // The multiplayer menu's local-network choice: without it a host answers no search and
        // a client's key is not the one a local game expects.
        if (CSessionManager* manager = CSessionManager::Instance()) manager->mode = CSessionManager::kModeLocal;
        session.SetMode(a.role == kRoleHost ? MMultiPlayer::kModeHost : MMultiPlayer::kModeClient);
        if (a.role == kRoleHost) {
            if (a.scene.Length() > 0) {
                int32_t index = -1;
                for (size_t i = 0; i < scenes.size() && index < 0; ++i)
                    if (scenes[i]->path.EqualsNoCaseStr(a.scene)) index = static_cast<int32_t>(i);
                if (index < 0 && AddMissionScene(a.scene, false, cString()))
                    index = static_cast<int32_t>(scenes.size()) - 1;
                SelectMissionScene(index < 0 ? 0 : index);
            }
        } else if (MNetworkJoinClient* client = session.ClientTransport()) {
            client->StartEnumeration();
            a.searchFrames = 0;
        }
        RequestState(kStateLeaveMainMenu);
        RequestState(kStateEnterMultiMenu);
        a.phase = kPhaseWaitPlayer;
        return false;
    }
    case kPhaseWaitPlayer:
        if (state != kStateMultiFrontEnd) return false;
        if (a.role == kRoleHost) {
            // The host's own player arrives with the transport's first peer.
            if (world.localSessionPlayer < 0) return false;
            session.ServerSendSceneIndex();
            session.SetReady(world.localSessionPlayer, true, true);
            a.phase = kPhaseWaitReady;
            return false;
        }
        if (MNetworkJoinClient* client = session.ClientTransport()) {
            if (client->FoundGames().empty()) {
                if (++a.searchFrames >= kSearchFrames) {
                    client->StartEnumeration();
                    a.searchFrames = 0;
                }
                return false;
            }
            session.JoinFoundSession(0);
            a.phase = kPhaseWaitReady;
        }
        return false;
    case kPhaseWaitReady:
        if (a.role == kRoleHost) {
            int32_t joined = 0;
            for (int32_t slot = 0; slot < kSlots; ++slot) {
                const PlayerRecord& record = world.sessionPlayers[static_cast<size_t>(slot)];
                if (!record.used) continue;
                if (!record.ready) return false;
                if (slot != world.localSessionPlayer) ++joined;
            }
            if (joined == 0) return false;
            session.StartGame();
            a.phase = kPhaseWaitStart;
            return false;
        }
        // The host has given this machine its slot.
        if (world.localSessionPlayer < 0) return false;
        session.SetReady(world.localSessionPlayer, true, true);
        a.phase = kPhaseWaitStart;
        return false;
    case kPhaseWaitStart:
        if (a.role == kRoleHost && session.CanStartGame() == 1) {
            session.ServerLoadScene();
            StartLobbyGame();
        }
        return false;
    default:
        return false;
    }
}
