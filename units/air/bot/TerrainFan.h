#pragma once
// The pieces of the pilot's avoidance that read the ground and the shooters round it: the fans of
// predicted paths searched for ground contact, the probes of a take-off run, and the gun cone.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <functional>

class PilotControls;

// The ground height at (x, z).
using GroundHeight = std::function<float(float x, float z)>;

// Three predicted paths from a start point: straight on towards b, curving towards a (control
// value -1) and towards c (+1).
struct TerrainFan {
    cVector3 start;
    // How far the start lies above the ground (at least 0.1).
    float startClearance = 0.1f;
    cVector3 a;
    cVector3 b;
    cVector3 c;
    float reach = 0.0f;
    bool pitchSet = false;
};

// The fan's steps and samples grow with its reach over the terrain's cell: both are capped so that
// a tiny cell or a huge reach costs a bounded number of height reads.
inline constexpr int32_t kMaxFanSteps = 40;
inline constexpr int32_t kMaxFanSamples = 40;

// Walks the fan's paths at steps of at most one cell (at most 120) and forbids, through
// PilotControls::ForbidRange, each range of control values whose paths come closer to the ground
// than the clearance. Returns the number of ranges forbidden.
int32_t SearchTerrainFan(PilotControls& controls, const TerrainFan& fan, float cellSize, float clearance,
                         float severity, const GroundHeight& ground);

// The take-off run's probes at height 0.1 from the position along the heading turned by +30
// degrees (armed) or -30 degrees, toggling armed: 0 when that probe is clear; otherwise armed is
// toggled back and the offsets k x 15 degrees, k = 3, -3, 4, -4 ... 12, -12, are probed: 1 when
// the first clear one is positive, -1 when it is negative or none is clear.
int32_t ProbeTakeoffRun(const GroundHeight& ground, const cVector3& position, float heading, float length, bool& armed);

// How far the position, led by one second of its velocity, lies off the shooter's line of fire
// (x and y of the shooter's frame, shrunk by 15 and over the distance ahead), squared; negative
// when the shooter is not 1 to 800 ahead of it.
float GunConeOffset(const cMatrix4& shooter, const cVector3& position, const cVector3& velocity);
// Inside the cone of about 0.12 rad round the line of fire.
inline constexpr float kGunCone = 0.0144f;
