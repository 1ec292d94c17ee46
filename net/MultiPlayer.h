#pragma once
// Minimal: the session's state and its single-play behaviour; it lacks the host and client
// transports, messages, replication, voice and the lobby's player handling, so a host or client
// mode is only recorded and a message sent to all peers is only counted.
//
// The multiplayer session, held inside the game object. Its mode is 0 in single play, 1 while
// hosting, 2 as a client; in single play every per-frame and per-step operation leaves the game
// untouched, so the game object can call them unconditionally.
#include "core/helpers/CallCounter.h"

#include <cstdint>

class MMultiMsg;

class MMultiPlayer {
public:
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModeHost = 1;
    static constexpr int32_t kModeClient = 2;

    MMultiPlayer() = default;
    virtual ~MMultiPlayer() = default;
    MMultiPlayer(const MMultiPlayer&) = delete;
    MMultiPlayer& operator=(const MMultiPlayer&) = delete;

    // 0 leaves the session, 1 hosts, 2 joins. Leaving while the in-game view exists is deferred
    // (deferredLeave); asking for the current mode does nothing. A change empties the game's
    // scene list, marks its connection lost and resets its player slots.
    void SetMode(int32_t newMode);
    int32_t Mode() const { return mode; }
    int32_t PreviousMode() const { return previousMode; }

    // The per-frame update; without a session there is nothing to pump.
    void Update(float dt);
    // The per-step work of a session; nothing without one.
    void Step(float dt, bool flag);
    // The frame time to use in state 13: the time itself, as no session holds the match here.
    float AdjustFrameTime(float frameTime) const { return frameTime; }
    // A session that is not a skirmish against the computer.
    bool IsRunning() const { return mode != kModeNone && !skirmish; }
    // The transport has reached its connected states (3 or 4); there is no transport here.
    bool IsTransportReady() const { return transportState == 3 || transportState == 4; }

    // Prepares for a new scene: the time scale goes back to 1 and no step has run.
    void ResetForScene();
    // The lobby's notice that the game starts.
    void NotifyGameStart() { startAnnounced = true; }
    // The host's end of the game, for a host that leaves or one that stays.
    void EndGame(bool hostLeft);
    // Applies pending changes; none without a session.
    void ProcessPendingChanges() {}
    void DeleteProcessedMessages() {}
    void CloseClientLink() { clientLinkState = 0; }
    // Leaves the session for good (the game object's destruction).
    void Shutdown();

    // Sends the message to every peer of the session; nothing without one.
    void SendToAll(const MMultiMsg& message);
    // The messages sent to all peers, and the type of the last one.
    cCallCounter sentToAll;
    int32_t lastSentToAllType = 0;

    // Set while the player runs a skirmish against the computer: it pauses, starts and counts
    // like single play.
    bool skirmish = false;
    // Set by the host's end of the game, cleared once the session step has queued state 16.
    bool pendingTermination = false;
    // A leave that was asked for while the in-game view existed.
    bool deferredLeave = false;
    // While set on a host in state 13 no 3-D scene is drawn.
    bool sceneHold = false;
    bool startAnnounced = false;
    // 1.0 outside state 13 and during a match's first ten steps; a client adjusts it afterwards.
    float timeScale = 1.0f;
    int32_t gameModeValue = 0;
    // The unit class of a duel (0 to 6), chosen on the command line.
    int32_t duelClass = 0;
    // Set by the switch "localport:".
    int32_t localPort = 0;
    // Client link: 3 kicked, 4 lost; the connection stage reaches 8 once connected and in game.
    int32_t clientLinkState = 0;
    int32_t clientStage = 0;
    int32_t hostLinkState = 0;
    // The calls of Update and Step.
    cCallCounter updates;
    cCallCounter steps;

private:
    int32_t mode = kModeNone;
    int32_t previousMode = kModeNone;
    int32_t transportState = 0;
};
