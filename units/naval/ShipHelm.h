#pragma once
// The helm of a ship: a ring of ten timed engine and rudder entries through which every order
// passes, the orders in effect slewed toward the entry of each step; and the estimator that derives
// engine and rudder values from a ship's observed motion while it is placed from outside.
#include "core/math/Vector3.h"

#include <array>
#include <cstddef>
#include <cstdint>

class MShipClass;

// One helm entry (also the player's helm input record).
struct HelmCommand {
    float thrust = 0.0f;
    float toTurn = 0.0f;
    // False while the entry holds input the helm has not yet taken as fresh.
    bool consumed = true;
    float thrustMax = 2.0f;
    float thrustMin = -2.0f;
    float toTurnMax = 2.0f;
    float toTurnMin = -2.0f;
    bool boost = false;
};

class ShipHelm {
public:
    static constexpr int32_t kEntries = 10;
    // The delay of a client's input in world steps, and the largest network delay taken.
    static constexpr int32_t kDelay = 4;

    ShipHelm() { Init(); }
    void Init();
    // One world step: slews the orders toward the entry at readIndex and carries the written
    // entry forward. On a client readIndex trails writeIndex by kDelay entries.
    void Advance(float dt, bool client);
    // Rewrites the entries from writeIndex - delay to writeIndex with a network input; a
    // negative delay counts as 0, one above kDelay as kDelay.
    void FillFromNetwork(float newThrust, float newToTurn, bool newBoost, int32_t delay);
    // The value into every entry from readIndex to writeIndex and into the order in effect.
    void SetThrustAll(float value);
    void SetToTurnAll(float value);
    // The player's input into the written entry.
    void PushInput(const HelmCommand& command);
    HelmCommand& Written() { return entries[static_cast<size_t>(writeIndex)]; }
    HelmCommand& Current() { return entries[static_cast<size_t>(readIndex)]; }

    std::array<HelmCommand, kEntries> entries{};
    int32_t readIndex = 0;
    int32_t writeIndex = kDelay;
    float thrust = 0.0f;
    float toTurn = 0.0f;
    bool boostRequest = false;
    float thrustRate = 8.0f;
    float toTurnRate = 2.0f;
    float lastThrust = 0.0f;
    float lastToTurn = 0.0f;
    bool lastBoost = false;
};

// A value that follows a target with a limited rate and acceleration, clamped to a range.
struct ControlFollower {
    float value = 0.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float rate = 0.0f;
    float rateLimit = 0.0f;
    float acceleration = 0.0f;

    void Follow(float target, float dt);
};

class ShipControlEstimator {
public:
    // A new sample of the observed position and heading (radians) at the time.
    void Observe(const cVector3& position, float heading, float time, const MShipClass* shipClass);

    float lastHeading = 0.0f;
    cVector3 lastPosition;
    bool reset = true;
    float speed = 0.0f;
    ControlFollower thrustChannel{0.0f, -0.5f, 1.0f, 0.0f, 1.0f, 2.0f};
    ControlFollower toTurnChannel{0.0f, -1.0f, 1.0f, 0.0f, 1.5f, 3.0f};
    float lastTime = -1.0f;
};

// The value moved toward the target by at most step.
float ApproachValue(float value, float target, float step);
// The difference b - a wrapped into (-pi, pi].
float WrapAngleDiff(float a, float b);
