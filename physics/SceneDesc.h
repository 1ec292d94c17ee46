#pragma once
// The settings of a physics scene, in the order of the scene description's sixteen words; the
// defaults are the values the game's one scene is made with. The scene keeps a copy (word 14 is
// the description's only) and reads it at every step, so a change through the scene's setters
// takes effect at the next step.
#include "physics/Vec3.h"

#include <cstdint>

namespace Dyn {

struct SceneDesc {
    // 0: fixed step length in seconds.
    float step = 0.05f;
    // 1-3: added to every body that has not switched gravity off; y is up.
    Vec3 gravity{0.0f, -10.0f, 0.0f};
    // 4: the most steps one Simulate runs, its final shorter step included.
    int32_t maxStepsPerCall = 1;
    // 5, 6: a body faster than these stays awake.
    float linearSleepThreshold = 0.0f;
    float angularSleepThreshold = 0.0f;
    // 7: quiet steps before a body rests; a woken body's counter is reloaded with it.
    int32_t sleepDelay = 20;
    // 8: 0 solves the groups with the per-group solver tasks, 1 with the four-lane ones; any other
    // value solves nothing and reports no contacts.
    int32_t solverMode = 0;
    // 9: sweeps of the constraint solver over a group's rows per step.
    int32_t solverCount = 10;
    // 10-13 and 15: solver settings 1 to 5. 1 and 3 are read by nothing yet; 2 is the
    // position-correction factor, 4 the warm-start factor, 5 the deepest penetration corrected.
    float solverSetting1 = 0.0f;
    float solverSetting2 = 0.1f;
    float solverSetting3 = 0.85f;
    float solverSetting4 = 1.0f;
    // 14: not kept by the scene.
    float unused = 0.02f;
    float solverSetting5 = 0.5f;
};

} // namespace Dyn
