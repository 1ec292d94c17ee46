#pragma once
// What the pause menus ask of the game object beyond the game's flow (world/GameFlow.h): the
// in-menu input mode, the input action sets, the mission checkpoint, the in-engine movie, the local
// player's objectives and side. The game object implements it and hands itself to the pause screen.
#include <cstdint>
#include <vector>

class MObjectives;
class MScoreRecord;

class cPauseMenuHost {
public:
    virtual ~cPauseMenuHost() = default;

    // An in-game menu holds the input: the other screens' elements are out of view while it is on.
    virtual void SetMenuMode(bool on) = 0;
    // Input action list n (1 to 4) of the game, and installing one.
    virtual std::vector<int32_t> ActionSet(int32_t n) const = 0;
    virtual void SetActionSet(int32_t n, std::vector<int32_t> ids) = 0;
    // Writes the running mission's checkpoint, so that a restart can take it back.
    virtual void StoreCheckpoint() = 0;
    // The in-engine movie exists and is playing.
    virtual bool IsEngineMoviePlaying() const = 0;
    // The objectives of the local player's party (null without a scene or a local player).
    virtual MObjectives* LocalObjectives() = 0;
    // The local player's side: 0 Allied, 1 Japanese.
    virtual int32_t LocalSide() const = 0;
    // A skirmish or a multiplayer session runs (the points sheet has players to show).
    virtual bool HasScoreboard() const = 0;
    // The score record of a player slot (0 to 7); null when the slot has none.
    virtual MScoreRecord* ScoreRecord(int32_t /*slot*/) { return nullptr; }
    // Closes an open pause menu or opens one, as the pause input does.
    virtual void TogglePause() {}
    // Leaving the match now would end it for everybody (a host, or a client its party needs).
    virtual bool WouldLeavingEndSession() const { return false; }
};
