// Script functions that set the game-wide tuning of weapons and AI: values that hold until the
// next scene load puts them back (GameWorld::ResetTuningGlobals).
#include "world/GameWorld.h"
#include "bindings/BindingFrame.h"

#include <algorithm>

namespace {

constexpr float kMinSpawnWeight = 0.001f;
constexpr float kMaxSpawnWeight = 1.0f;

} // namespace

SCRIPT_BINDING(SetDeviceReloadTimeMul) {
    const float multiplier = f.Number(0);
    if (g_World) g_World->reloadTimeMultiplier = multiplier;
    return 0;
}

// true keeps air and ground rockets apart (as after a scene load); false lets every rocket serve
// both.
SCRIPT_BINDING(SetRocketAirGroundTypeDifferent) {
    const bool different = f.Bool(0);
    if (g_World) g_World->rocketTypesAnyTarget = !different;
    return 0;
}

SCRIPT_BINDING(NavigatorLandAttackerStop) {
    const bool stop = f.Bool(0);
    if (g_World) g_World->landAttackerSwitch = !stop;
    return 0;
}

SCRIPT_BINDING(AISetSpawnSceneUnitsWeightMul) {
    const float weight = f.Number(0);
    // A NaN fails every comparison and would pass a clamp unchanged: it reads as the smallest weight.
    if (g_World)
        g_World->spawnSceneUnitsWeightMul =
            weight >= kMinSpawnWeight ? std::min(weight, kMaxSpawnWeight) : kMinSpawnWeight;
    return 0;
}
