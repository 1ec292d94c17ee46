#pragma once
// The attack-move command's once-a-second choice of its inner state from what the planner tracks,
// and the circling run over a submerged submarine.
#include <cstdint>

namespace AttackMoveChoice {

enum State : int32_t { kIdle = 0, kMove, kKamikaze, kSubmerged, kWandering };

enum TargetKind : int32_t {
    kNoTarget = 0,
    kSurfaceUnit,
    kCommandBuilding,
    kSubmergedSubmarine,
    kSurfacedSubmarine,
};

// The state for the target, then kamikaze from move when the ramming test holds.
State Choose(State current, TargetKind target, bool targetSeen, bool rammingAllowed);
// Ramming needs ramming values, a target point on open water within 2000 m.
bool RammingAllowed(bool hasRammingValues, bool pointInZone, float distanceSquared);
// The inner state's name as the debug log shows it ("" for idle).
const char* StateName(State state);

} // namespace AttackMoveChoice

// The run over a submerged submarine: straight at the aim point while it is far, then a circle
// once the aim is farther than the trigger distance; one full turn ends the circle and makes the
// next trigger 1.5 times longer.
struct SubmergedCircle {
    static constexpr float kStartTrigger = 2.5f;
    static constexpr float kTriggerGrowth = 1.5f;

    void Enter() {
        circling = false;
        turned = 0.0f;
        triggerFactor = kStartTrigger;
    }
    // One step: the turn made in it (radians, any sign), the aim's distance and the class's corner
    // clearance.
    void Step(float turn, float aimDistance, float cornerClearance);

    bool circling = false;
    float turned = 0.0f;
    float triggerFactor = kStartTrigger;
};
