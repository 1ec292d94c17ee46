#pragma once
// The last step of a navigator's frame: the thrust and rudder that drive the hull. While the goal is
// active, the thrust comes from the heading error (auto-thrust: full speed on course, slower the
// more the ship has to turn, slower still near obstacles); a ship that stuck on an obstacle backs
// off for a while; both thrust and rudder change by at most 1.5 per second.
#include <array>
#include <cstdint>

class SpeedVotes;

// The "AutoThrust" values of the ship tuning: heading errors in degrees, thrusts as fractions.
struct AutoThrustTuning {
    float hdgDiffMinSlow = 10.0f;
    float hdgDiffMaxSlow = 90.0f;
    float thrustMinSlow = 0.3f;
    float hdgDiffMinFast = 5.0f;
    float hdgDiffMaxFast = 60.0f;
    float thrustMinFast = 0.5f;
    float hdgDiffDangerMul = 1.5f;

    // From the tuning's eleven values (in key order, the steer values unused here).
    static AutoThrustTuning FromValues(const std::array<float, 11>& values);
};

class NavigatorThrust {
public:
    // Thrust and rudder move by at most this per second.
    static constexpr float kRate = 1.5f;
    // Astern, auto-thrust goes no lower than this.
    static constexpr float kAsternFloor = -0.625f;
    // The travel modes of the helm.
    static constexpr int32_t kStop = 0;
    static constexpr int32_t kAhead = 1;
    static constexpr int32_t kAstern = 2;

    // One rudder sector of a feeler row (six ahead, six astern, from hard to port to hard to
    // starboard): whether its feeler met something, the heading that gets round it, and the
    // close ship it met (null for land or nothing) with that ship's speed.
    struct Sector {
        bool blocked = false;
        float heading = 0.0f;
        const void* obstacle = nullptr;
        float obstacleSpeed = 0.0f;
        // The obstacle is ambient traffic faster than 0.75 x our reference speed.
        bool fastTraffic = false;
    };
    using SectorTable = std::array<Sector, 12>;

    // What one frame reads.
    struct Input {
        int32_t travelMode = kAhead;
        bool goalActive = false;
        // Goal mode 0 keeps the command's rudder.
        bool directRudder = false;
        float goalThrottle = 0.0f;
        float goalRudder = 0.0f;
        // AngleDiff(desired heading, current heading) with the heading reversed astern.
        float headingError = 0.0f;
        float forwardSpeed = 0.0f;
        // The helm's way-clear clearance and blocked-turn level, and the ship's beam.
        float clearance = 10000.0f;
        int32_t blockedLevel = 0;
        float beam = 10.0f;
        float speedMultiplier = 1.0f;
        float speedCap = 1.0f;
        bool helmHold = false;
        // The ship's present thrust and rudder.
        float currentThrust = 0.0f;
        float currentRudder = 0.0f;
        // The navigator's speed limit over the ship's reference speed; negative for none.
        float speedLimitRatio = -1.0f;
        // No obstacle edge clamped the heading this frame.
        bool noObstacleEdge = true;
        // The feelers' sectors (null: none) and the heading they are measured from (the current
        // heading, reversed astern).
        const SectorTable* sectors = nullptr;
        float travelHeading = 0.0f;
    };
    struct Output {
        float thrust = 0.0f;
        float rudder = 0.0f;
        // The ship's two evasion values are raised to at least these.
        float evasion1 = 0.0f;
        float evasion2 = 0.0f;
        // The hold counter is raised to at least this.
        int32_t hold = 0;
        // A back-off started or ended this frame.
        bool flipped = false;
    };

    // The wanted thrust for a heading error (radians), a danger level 0..1 and a limit: between the
    // least thrust the error allows and the most, the present thrust is kept.
    static float AutoThrust(const AutoThrustTuning& tuning, float headingError, float danger, float limit,
                            float currentThrust, bool astern, float speedLimitRatio);
    // The rudder from a heading error: full over at 0.35 rad, turning the heading down for a
    // positive rudder.
    static float RudderCurve(float headingError);

    Output Update(float dt, const Input& in, const AutoThrustTuning& tuning, SpeedVotes* votes);

    // The sector of a rudder value: 0 above 0.65 (hard to port) .. 4 below -0.65, counted from the
    // other side when the ship is not moving ahead. The sector and the next one are the rudder's.
    static int32_t RudderSector(float rudder, bool movingAhead);
    // The engine or rudder setting one frame nearer the wanted one, at most kRate a second.
    static float RateLimited(float current, float wanted, float dt);

    // Smoothed danger and its timers.
    float dangerLevel = 0.0f;
    float riseTimer = 0.0f;
    float fallTimer = 0.0f;
    // The stuck timer (-1 idle) and the accumulator of how hard the ship was stuck.
    float stuckTimer = -1.0f;
    float stuckAccumulator = 0.0f;
    bool reversing = false;
    float reversingHold = -1.0f;
    // The obstacle of the last blocked sector and that sector's index (-1 none).
    const void* lastObstacle = nullptr;
    int32_t lastObstacleSector = -1;

private:
    void SmoothDanger(float dt, float x);
    // The rudder's two sectors: when one is blocked, the rudder turns for its way round and the
    // thrust keeps off the obstacle; a slow obstacle met afresh makes the ship count as stuck.
    // True when the row's four inner sectors are all blocked and the ship still moves towards them.
    bool CheckSectors(const Input& in, const AutoThrustTuning& tuning, SpeedVotes* votes, bool movingAhead,
                      bool movingAstern, float& thrust, float& rudder, Output& out);
};
