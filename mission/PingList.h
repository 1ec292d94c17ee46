#pragma once
// The map pings of a scene (the game's manager slot 9). A player pings a point of the map for the
// players of the own party: a plain, attack or defend ping shown for 8 seconds, with a chat line
// naming the map square. A player may ping once in 8 seconds of game time; the session carries a
// ping through the host to every peer, and each machine keeps those of its own party. Scripts may
// show a ping on this machine alone.
#include "core/String.h"

#include <array>
#include <cstdint>
#include <vector>

class MPlayerPingMsg;

class MPingList {
public:
    struct MapPing {
        int32_t player = -1;
        // 0 plain, 1 attack, 2 defend.
        int32_t kind = 0;
        float x = 0.0f;
        float z = 0.0f;
        // The game time at which the ping ends.
        float expiry = 0.0f;
    };

    static constexpr float kPingSeconds = 8.0f;
    // The interface cues a ping asks for: the refusal's error and a new ping's start.
    static constexpr int32_t kCueStart = 2;
    static constexpr int32_t kCueError = 4;

    MPingList() = default;
    virtual ~MPingList() = default;
    MPingList(const MPingList&) = delete;
    MPingList& operator=(const MPingList&) = delete;

    // The local player pings the point: refused (with the error cue) within 8 s of the last
    // accepted ping; a client sends it to the host, a host or single play applies it at once; the
    // party's chat gets the line. False when refused.
    bool SendMapPing(int32_t kind, float x, float z);
    // A ping from the session (or this machine). A host takes the player from the sending peer's
    // slot (a peer without one is ignored) and sends the ping on to every peer; the ping is kept
    // when its player is of the local player's party.
    void ReceiveMapPing(const MPlayerPingMsg& message);
    // A ping of the local player on this machine alone, at any time.
    void AddFakePing(int32_t kind, float x, float z);
    // The 8 s since the last accepted ping have run out: a new ping would be accepted.
    bool MayPing() const;
    // The first ping of a scene is always accepted.
    void ResetMapPingTimer() { pingTime = 0.0f; }
    // Drops the pings whose expiry the game time has reached.
    void RemoveExpired();

    const std::vector<MapPing>& Pings() const { return pings; }
    // The chat line of a ping: "<name> has pinged on <x/100,z/100>" and " (attack)" or " (defend)".
    static cString PingText(const char* name, int32_t kind, float x, float z);
    // How often each interface cue was asked for.
    int32_t CueRequests(int32_t cue) const;

private:
    void Append(int32_t player, int32_t kind, float x, float z);
    void RequestCue(int32_t cue);

    std::vector<MapPing> pings;
    // The game time before which the local player may not ping again.
    float pingTime = 0.0f;
    std::array<int32_t, 8> cueRequests{};
};
