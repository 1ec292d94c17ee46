#pragma once
// What the manoeuvres read of their plane in one place: its attitude, motion and the class values
// their figures are shaped by. A command without a plane (or class) reads a level plane at rest.
#include <cstdint>

class MPlane;

struct PlaneAttitude {
    float pitch = 0.0f;
    // Positive with the left wing down.
    float roll = 0.0f;
    // The roll rate (radians a second, about the nose).
    float rollRate = 0.0f;
    // Compass heading of the nose.
    float heading = 0.0f;
    float speed = 0.0f;
    float height = 0.0f;
    // The plane's present roll input.
    float rollInput = 0.0f;
    // Class values: the climb angle it holds, its turn bank, roll speed and acceleration, the pitch
    // force limit, travel and stall speeds.
    float climbPitch = 0.0f;
    float turnRoll = 0.0f;
    float rollSpd = 0.0f;
    float rollAccel = 0.0f;
    float pitchMaxforceLimit = 0.0f;
    float travelSpeed = 0.0f;
    float stallSpeed = 0.0f;
};

PlaneAttitude AttitudeOf(MPlane* plane);
