#pragma once
// Minimal: the manager counts its per-frame and per-step calls; it lacks the timed entries and the
// floating bodies with their forces.
//
// Keeps the registered floating bodies afloat in every world step and counts down its timed
// entries by the frame time; the game object holds one.
#include "core/helpers/CallCounter.h"

class MBuoyancyManager {
public:
    // Counts the timed entries down by the frame time.
    void Update(float frameTime);
    // Lifts and damps every floating body by its submerged fraction; dt is not used.
    void Step(float dt);

    const cCallCounter& Updates() const { return updates; }
    const cCallCounter& Steps() const { return steps; }

private:
    cCallCounter updates;
    cCallCounter steps;
};
