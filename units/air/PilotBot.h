#pragma once
// Minimal: the pilot holds the wings level, its altitude and the class's TravelSpeed through the
// roll, pitch and power inputs; it has no commands, targets, formation flying, landing or take-off.
//
// The computer pilot of a plane: once per world step it reads the plane's attitude and motion and
// hands the plane a control record, which the plane applies in its own step.
#include <cstdint>

class MPlane;

class MPilotBot {
public:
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

private:
    MPlane* plane;
    float targetAltitude = 0.0f;
    float targetSpeed = 0.0f;
    bool altitudeSet = false;
    bool speedSet = false;
    // The power trim learnt from the speed error.
    float powerTrim = 0.0f;
};
