#pragma once
// What the multiplayer session asks of the game that owns it: whether a scene's view is open
// (leaving the session then waits until the front end is loaded again), what follows a change of
// the session's mode, the player records, the game's state and clock, and the game's share of the
// session's work. The owner registers itself; the session never names the game's classes.
//
// The world implements the part it holds (records, clock); the game object implements the rest and
// registers itself in the world's place. Every operation beyond the first three has a neutral
// answer here, so a test's owner supplies only what it needs.
#include <cstdint>

class MNetworkPeer;
struct MJoinInfo;
struct PlayerRecord;

class cSessionOwner {
public:
    // Game states the session tests.
    static constexpr int32_t kStateLobby = 8;
    static constexpr int32_t kStateFrontEndLast = 9;
    static constexpr int32_t kStateSceneLoaded = 12;
    static constexpr int32_t kStateInGame = 13;
    static constexpr int32_t kStateTerminate = 16;

    virtual ~cSessionOwner() = default;
    virtual bool IsSceneViewOpen() const = 0;
    // The session's mode has changed to mode: the mission scene list is emptied and a host's
    // scenes are listed again, the per-session set-up runs.
    virtual void OnSessionModeChanged(int32_t mode) = 0;
    // The local player's record, or null while the local slot is unknown.
    virtual PlayerRecord* LocalPlayerRecord() const = 0;

    // --- The game and its clock ---
    // False while there is no game object: the session then deletes what it receives.
    virtual bool HasGame() const { return false; }
    virtual int32_t GameState() const { return 0; }
    virtual void RequestState(int32_t state) {}
    // The world step counter (the multiplayer tick) and the game time in seconds.
    virtual int32_t StepCounter() const { return 0; }
    virtual float GameTime() const { return 0.0f; }
    // A scene is loaded (the in-game player check and the termination need one).
    virtual bool HasScene() const { return false; }

    // --- Records: eight slot records, eight position records and the table of the eight
    // positions' active records (a seated slot's record or the position's own) ---
    virtual PlayerRecord* SlotRecord(int32_t slot) { return nullptr; }
    virtual PlayerRecord* OwnPositionRecord(int32_t position) { return nullptr; }
    virtual PlayerRecord* PositionRecord(int32_t position) { return nullptr; }
    // -1 when unknown.
    virtual int32_t LocalSlot() const { return -1; }
    virtual int32_t LocalPosition() const { return -1; }
    // The positions of the current scene; 0 without one.
    virtual int32_t PositionCount() const { return 0; }

    // --- The game's share of the session's frame ---
    // Seconds since the please-wait display was shown; below 0 while it is not shown.
    virtual float PleaseWaitAge() const { return -1.0f; }
    // Lets the please-wait display present a frame (long steps of a mode change).
    virtual void PresentPleaseWaitFrame() {}
    // The start of a match on the host: every script-bound entity that asks for it runs its start
    // text, the world time goes back to 0 and the power-ups reset.
    virtual void RunMatchStartActions() {}
    // The in-game player check of a running match (every world step in state 13).
    virtual void CheckPlayersInGame() {}
    // The online session manager's reset (a new mode) and its per-frame update.
    virtual void ResetOnlineSession() {}
    virtual void UpdateOnlineSession(float frameTime) {}
    // Leaving the session: the mission scripts' weapon-reload switch and reload multiplier reset.
    virtual void OnSessionLeft() {}
    // Words 12 to 25 of the lobby's settings block (14 words).
    virtual void GetLobbySettings(uint32_t* words) const {}
    // The local player's name for a new session (the online name, else the profile's).
    virtual const char* LocalPlayerName() const { return ""; }
    // The local player's part of the join information (name, code, ids, profile bytes, language,
    // the game's and the online layer's words, invitation); the transport fills the rest.
    virtual void FillJoinInfo(MJoinInfo& info) const {}

    // The registered owner, or null.
    static cSessionOwner* Current();
    static void SetCurrent(cSessionOwner* owner);
};
