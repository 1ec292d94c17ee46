#pragma once
// The settings of a ship's navigator, owned by the ship's command part: the tactical weights of the
// attack manoeuvres (from the ship tuning's "AttackMoveDirector" table when the ship's AI is set
// up), the scripted engagement range, the depth and keep-distance switches and an optional speed
// limit. The navigator only reads them; scripts and the ship's orders write them.
#include "units/AttackMoveWeights.h"

#include <cstdint>

class MShipGameUnit;

struct MNavigatorSettings {
    explicit MNavigatorSettings(MShipGameUnit* owner) : owner(owner) {}

    MShipGameUnit* owner;
    // The tactical weights ("MyDamageWeight" .. "PrevMoveDirRange").
    AttackMoveWeights attackMove;
    // The scripted engagement range; negative for none.
    float engagementRange = -1.0f;
    // A submarine may go down to its deepest level.
    bool allowMaxDepth = false;
    // The ship stops short of ships crowding its goal; forcing the move close to the target
    // clears it.
    bool keepDistance = true;
    // The speed limit (m/s) while speedLimitIndex is not negative.
    float speedLimit = 0.0f;
    int32_t speedLimitIndex = -1;
    bool HasSpeedLimit() const { return speedLimitIndex >= 0; }
    // The game time a script last ordered the speed (its limit), -1 for never.
    float speedOrderTime = -1.0f;

    // The speed a path is driven at while pathSpeedTime is not negative.
    float pathSpeed = 0.0f;
    float pathSpeedTime = -1.0f;
    // The game time (whole seconds) of the last engagement, -1 for none.
    float engagementTime = -1.0f;
};
