#pragma once
// Minimal: only the path speed and the engagement stamp that the ship's orders read and write; the
// avoidance, attack and depth settings of the ship AI are not there yet.
//
// The settings of a ship's navigator, owned by the ship's command part.
class MShipGameUnit;

struct MNavigatorSettings {
    explicit MNavigatorSettings(MShipGameUnit* owner) : owner(owner) {}

    MShipGameUnit* owner;
    // The speed a path is driven at while pathSpeedTime is not negative.
    float pathSpeed = 0.0f;
    float pathSpeedTime = -1.0f;
    // The game time (whole seconds) of the last engagement, -1 for none.
    float engagementTime = -1.0f;
    bool allowMaxDepth = false;
    bool forceMoveCloseToTarget = false;
};
