#pragma once
// The firing run of a submarine's torpedo attack: inside the firing range it keeps the target
// within a range band (closing and opening by turns), points the fore or the aft tubes at the
// target's lead point, turns in a Y when the target lies behind the side in use, and asks for the
// attack depth and fire while a tube of that side is ready and bears.
#include "ai/map/PlanarGeometry.h"

#include <cstdint>
#include <string>

class SubFireTask {
public:
    // The tube state and the situation of one decision.
    struct View {
        cVector2 position;
        float heading = 0.0f;
        float maxSpeed = 10.0f;
        cVector2 targetPosition;
        cVector2 targetVelocity;
        // Ready tubes within the ready window, and the shortest reloads (3600 when none).
        int32_t readyFore = 0;
        int32_t readyAft = 0;
        float minReloadFore = 3600.0f;
        float minReloadAft = 3600.0f;
        float slowestTorpedoSpeed = 3.4028235e38f;
        float torpedoRange = 500.0f;
    };
    // What the decision asks of the boat.
    struct Order {
        float heading = 0.0f;
        float throttle = 0.0f;
        // The side in use has a ready tube and bears within 1.2 rad: attack depth and fire.
        bool fire = false;
        // Very close: keep below the target (or deep).
        bool veryClose = false;
    };

    static constexpr float kVeryCloseIn = 50.0f;
    static constexpr float kVeryCloseOut = 80.0f;
    static constexpr float kSideSwitchTime = 5.0f;
    static constexpr float kBandTime = 3.0f;
    static constexpr float kMaxLead = 12.0f;
    static constexpr float kTurnHoldTime = 3.0f;

    // The state of a new run: fore side, closing, a new band of the torpedo range.
    void Enter(const View& view);
    // The shot bookkeeping of new tube counts: a lower total means a torpedo left.
    void UpdateCounts(const View& view);
    // Far edge 0.8..1 of the range, near edge 0.3..0.5 of the far edge.
    void PickRangeBand(float torpedoRange);
    // One decision with the time since the last.
    Order Update(float t, const View& view);
    // The switches of the command between "approach" and "fire".
    static bool InFiringRange(float distance, float torpedoRange) { return torpedoRange + 150.0f > distance; }
    static bool OutOfRange(float distance, float torpedoRange) { return distance > torpedoRange + 400.0f; }
    // The point the tubes aim at: the target led by its run time (at most 12 s, none under 50 m).
    static cVector2 AimPoint(const View& view, float distance);

    // The command's debug line while firing: "fire 2/0, fwdt:1, close:1, Yturn:0" (the counts with
    // no window).
    std::string DebugText(const char* taskName, int32_t foreNow, int32_t aftNow) const;

    bool foreSide = true;
    bool closing = true;
    float sideTimer = 0.0f;
    float bandTimer = 0.0f;
    bool veryCloseMode = false;
    float veryCloseTime = 0.0f;
    int32_t readyFore = 0;
    int32_t readyAft = 0;
    int32_t totalReady = 0;
    float sinceShot = 100.0f;
    float minReloadFore = 3600.0f;
    float minReloadAft = 3600.0f;
    float nearEdge = 0.0f;
    float farEdge = 0.0f;
    float readyWindow = 10.0f;
    float commitTime = 40.0f;
    float turnHold = -1.0f;
    float lastSpeed = 0.0f;
    int32_t signChanges = 0;

private:
    // True when the side changed and the range mode must be weighed at once.
    bool ChooseSide(float t, float bearingOff);
    void UpdateRangeMode(float t, float distance, bool forced, float torpedoRange);
};
