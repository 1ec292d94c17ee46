#pragma once
// Minimal: counts its time steps; it lacks the three cloth flags it advances.
//
// The scene-dressing hook, created last by the application's Init: each frame it advances the three
// cloth-simulated flags that the game object's constructor makes.
#include "core/RegisteredSingleton.h"

#include <cstdint>

class cSceneDressingHook : public cRegisteredSingleton<cSceneDressingHook> {
public:
    cSceneDressingHook() = default;
    ~cSceneDressingHook() override = default;

    // The time operation: advances the flags by a time step in seconds, then rebuilds them.
    void TimeStep(float time) { ++timeSteps; }
    // The empty operation that follows the time step in each drawn frame.
    void AfterTimeStep() {}
    int32_t TimeSteps() const { return timeSteps; }

private:
    int32_t timeSteps = 0;
};
