#pragma once
// The speed caps of a navigator's frame: the command's speed factor, a formation leader held to
// its slowest member and its rudder to what its followers can turn with, a follower allowed up to
// a quarter beyond its top speed to keep station, then the thrust and rudder of the frame
// (NavigatorThrust) into the ship.
#include "ai/ship/NavigatorSteering.h"
#include "ai/ship/NavigatorThrust.h"

class NavigatorCore;

class NavigatorSpeed {
public:
    explicit NavigatorSpeed(NavigatorCore& core) : core(core) {}

    void Update(float dt, const NavigatorSteering::Output& out);

    // The speed multiplier and the rudder cap of a frame.
    struct Caps {
        float multiplier = 1.0f;
        float cap = 1.0f;
    };
    // A formation leader: no faster than the formation and its slowest member (speeds in m/s,
    // maxSpeed its own top speed); its rudder held to its turning reference (ownTurn) over 1.2 x
    // the largest other member's (at least 100), within [0.75, 1].
    static Caps LeaderCaps(float multiplier, float formationSpeed, float slowestMember, float maxSpeed, float ownTurn,
                           float largestOtherTurn);
    // A formation follower: up to (its formation speed + 6.7 m/s) over its top speed, within
    // [1, 1.25]; its rudder may reach beyond full (up to 1.25) when it turns wider than the largest
    // member (1.25 x theirs over its own) and its own reference exceeds 200.
    static Caps FollowerCaps(float multiplier, float formationSpeed, float maxSpeed, float ownTurn,
                             float largestMemberTurn);

    NavigatorThrust thrust;
    float speedCap = 1.0f;

private:
    NavigatorCore& core;
};
