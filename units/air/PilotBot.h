#pragma once
// Minimal: the pilot holds its altitude and speed and steers for a point: a squadron leader for the
// point its squadron's head order leads to, a follower for its formation slot; without either it
// holds the wings level. It has no command stack, attacks, landing or take-off.
//
// The computer pilot of a plane: once per world step it reads the plane's attitude and motion and
// hands the plane a control record, which the plane applies in its own step.
#include "core/math/Vector3.h"

#include <cstdint>

class MPlane;
class MPlaneSquadron;

class MPilotBot {
public:
    // The largest bank the pilot flies in a turn (radians).
    static constexpr float kMaxBank = 0.7f;
    static constexpr float kFollowerExtraBank = 0.15f;

    explicit MPilotBot(MPlane* plane);

    // Writes the control record for this step.
    void Update(float dt);

    // The altitude and speed held; the plane's altitude and its class's TravelSpeed at the first
    // update unless set.
    void SetTargetAltitude(float altitude) {
        targetAltitude = altitude;
        altitudeSet = true;
    }
    void SetTargetSpeed(float metresPerSecond) {
        targetSpeed = metresPerSecond;
        speedSet = true;
    }
    float TargetAltitude() const { return targetAltitude; }
    float TargetSpeed() const { return targetSpeed; }
    // Steers for the point (its x and z) until cleared.
    void SetSteerPoint(const cVector3& point) {
        steerPoint = point;
        steering = true;
    }
    void ClearSteerPoint() { steering = false; }
    bool IsSteering() const { return steering; }

    // The bank that turns a plane of this heading onto the bearing (left wing down positive).
    static float BankFor(float heading, float bearing);

private:
    // Sets the goals from the squadron: the head order's point for the leader, the slot for a
    // follower.
    void FollowSquadron(MPlaneSquadron& squadron);

    MPlane* plane;
    float targetAltitude = 0.0f;
    float targetSpeed = 0.0f;
    bool altitudeSet = false;
    bool speedSet = false;
    cVector3 steerPoint;
    bool steering = false;
    // A follower's lead bank: the leader's, which its steering corrects round.
    float bankBias = 0.0f;
    bool following = false;
    // The power trim learnt from the speed error.
    float powerTrim = 0.0f;
};
