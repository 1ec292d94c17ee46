#pragma once
// Minimal: the joining flag and the notices of a changed player list and of an ended single-player
// game (counted); it lacks the online sessions, searches, match settings and the statistics queue.
//
// The online session manager: the one object through which the game and the multiplayer session
// use the online session layer. The game object's initialisation creates it (CreateSessionManager).
#include "core/RegisteredSingleton.h"

#include <cstdint>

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

private:
    cGameFlow* game;
    int32_t playerListChanges = 0;
    int32_t singlePlayerGamesEnded = 0;
};

// Creates the session manager for the game when it does not exist; returns it.
CSessionManager* CreateSessionManager(cGameFlow* game);
