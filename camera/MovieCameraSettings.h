#pragma once
// The speed, acceleration, deviation and overview limits that the hand-mode movie camera reads
// while it moves. The movie-camera screen owns one, takes its defaults from the data table
// "MovieCamera" and resets them for every new camera; scripts change and reset it.
#include <map>
#include <string>
#include <utility>
#include <vector>

class SEntity;

struct MovieCameraSettings {
    // World units per second and radians per second.
    float moveSpeedLimit = 0.0f;
    float rotationSpeedLimit = 0.0f;
    float defaultMoveSpeedLimit = 60.0f;
    float defaultRotationSpeedLimit = 1.5f;
    // Seconds to reach a speed limit from rest.
    float accelerationTime = 0.0f;
    float defaultAccelerationTime = 1.0f;
    float moveAcceleration = 0.0f;
    float rotationAcceleration = 0.0f;
    // How far ahead of a moving entity the camera aims, per unit of distance.
    float deviationFactor = 0.0f;
    float defaultDeviationFactor = 0.25f;
    float overviewHeight = 0.0f;
    float defaultOverviewHeight = 400.0f;

    // Per entity: the deck index last used and the angles last held at each deck position.
    std::map<const SEntity*, int32_t> deckIndexes;
    std::map<const SEntity*, std::vector<std::pair<float, float>>> deckAngles;
    // The name of the deck position shown.
    std::string positionName;

    MovieCameraSettings() { ResetAll(); }

    void ResetAll() {
        ResetSpeedLimits();
        ResetAccelerationTime();
        deviationFactor = defaultDeviationFactor;
        overviewHeight = defaultOverviewHeight;
    }
    void SetSpeedLimits(float move, float rotation) {
        moveSpeedLimit = move;
        rotationSpeedLimit = rotation;
        RecomputeAccelerations();
    }
    void SetMoveSpeedLimit(float move) { SetSpeedLimits(move, rotationSpeedLimit); }
    void SetRotationSpeedLimit(float rotation) { SetSpeedLimits(moveSpeedLimit, rotation); }
    void ResetSpeedLimits() { SetSpeedLimits(defaultMoveSpeedLimit, defaultRotationSpeedLimit); }
    void SetAccelerationTime(float seconds) {
        accelerationTime = seconds;
        RecomputeAccelerations();
    }
    void ResetAccelerationTime() { SetAccelerationTime(defaultAccelerationTime); }
    // The shortest acceleration time: a time of 0 (a script's, or a key missing from the table)
    // would make the accelerations infinite.
    static constexpr float kMinAccelerationTime = 0.0001f;
    void RecomputeAccelerations() {
        const float seconds = accelerationTime > kMinAccelerationTime ? accelerationTime : kMinAccelerationTime;
        moveAcceleration = moveSpeedLimit / seconds;
        rotationAcceleration = rotationSpeedLimit / seconds;
    }
};
