#pragma once
// Minimal: the joining flag, the notices of a changed player list and of an ended single-player
// game (counted), the mode, game-type and refusal bytes that the session client reads, and what a
// loading scene tells it (its setting, the counted slots, unconfirmed players) and the names of
// failed online operations, and the start of a close; it lacks the online sessions, searches and
// match settings.
//
// The online session manager: the one object through which the game and the multiplayer session
// use the online session layer. The game object's initialisation creates it (CreateSessionManager).
#include "core/RegisteredSingleton.h"
#include "net/messages/PlayerInfoMsgs.h"

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

class cGameFlow;

class CSessionManager : public cRegisteredSingleton<CSessionManager> {
public:
    explicit CSessionManager(cGameFlow* game) : game(game) {}
    ~CSessionManager() override = default;

    // A session player record changed.
    virtual void OnPlayerListChanged() { ++playerListChanges; }
    int32_t PlayerListChanges() const { return playerListChanges; }
    // A game played without a session has ended.
    void OnSinglePlayerGameEnded() { ++singlePlayerGamesEnded; }
    int32_t SinglePlayerGamesEnded() const { return singlePlayerGamesEnded; }

    // Set while a join is in progress, cleared when the client link has joined.
    bool joining = false;

    // The manager's mode: kModeNone, or kModeLocal while games are played on the local network
    // (the session client then uses a key of its own for them).
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModeLocal = 1;
    int32_t GetMode() const { return mode; }
    int32_t mode = kModeNone;
    // Set while the game plays through the online service; with kModeLocal it keeps the session
    // client from using the local network.
    bool onlinePlay = false;
    // The kind of game being set up; 0 and any other value choose different online session flags.
    uint8_t gameType = 0;
    // Set while the host refuses every new player; the host's start clears it.
    uint8_t refusal = 0;

    // The per-frame update of the online session (the game's multiplayer watch runs it).
    void Update(float frameTime) {
        ++updates;
        lastUpdateTime = frameTime;
    }
    int32_t updates = 0;
    float lastUpdateTime = 0.0f;
    // The online session is in one of its active states (created and not yet deleted).
    bool IsActive() const { return active; }
    bool active = false;
    // The online session counts for the rankings.
    bool IsRankedMatch() const { return rankedMatch; }
    bool rankedMatch = false;
    // The online link went away, or the online session ended, while the game was in a session.
    bool linkLost = false;
    bool sessionEnded = false;
    // The end-of-match scoring is still to be written.
    bool scoringPending = false;
    // The statistics records of the finished match, oldest first: the game writes them one at a
    // time (GGame::WriteOnlineStats) and drops each once the service has taken it.
    using tStatsRecord = MSessionManagerMsg::Result;
    std::deque<tStatsRecord> statsQueue;
    // The online session's handle with the service; 0 for none.
    int32_t sessionHandle = 0;
    // Closing the online session: it may begin while no close is running; the close step starts
    // the close timer.
    static constexpr float kCloseTime = 60.0f;
    bool MayClose() const { return !closeRunning; }
    void StartClose() {
        closeRunning = true;
        closeTimer = kCloseTime;
    }
    bool closeRunning = false;
    float closeTimer = 0.0f;

    // --- The scene a session loads ---
    // The scene's value for the online session (its unique id), stored by mission loading.
    void SetSceneSetting(int32_t value) { sceneSetting = value; }
    int32_t sceneSetting = 0;
    // The player slots (0-7) the online session counts for the scene, collected by the host
    // while the scene loads.
    void CollectSceneSlots(std::vector<int32_t> slots) { sceneSlots = std::move(slots); }
    std::vector<int32_t> sceneSlots;
    // Whether the online session has confirmed the slot's player. The local service confirms a
    // player as it joins (there is no remote service to wait for), so a slot stays unconfirmed
    // only while its bit is set here.
    bool IsSlotConfirmed(int32_t slot) const {
        return slot < 0 || slot > 7 || (unconfirmedSlots & (1u << static_cast<uint32_t>(slot))) == 0;
    }
    uint8_t unconfirmedSlots = 0;
    // A player is in the scene whom the online session has not confirmed yet.
    void OnUnconfirmedPlayer() { ++unconfirmedNotices; }
    int32_t unconfirmedNotices = 0;

    // --- The last online operation that failed to start ---
    // The failure's result code (negative: a failure), 0 for none; its name for the multiplayer
    // menu, empty without a failure.
    int32_t errorCode = 0;
    bool errorAcknowledged = false;
    // Nothing in this system asks for an update.
    bool updateRequired = false;
    virtual std::string GetErrorName() const;
    // Clears the failure unless keep is set; answers 0.
    virtual int32_t ClearError(bool keep);
    bool IsErrorAcknowledged() const { return errorAcknowledged; }
    bool IsUpdateRequired() const { return updateRequired; }

private:
    cGameFlow* game;
    int32_t playerListChanges = 0;
    int32_t singlePlayerGamesEnded = 0;
};

// Creates the session manager for the game when it does not exist; returns it.
CSessionManager* CreateSessionManager(cGameFlow* game);
