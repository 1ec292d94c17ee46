#pragma once
// The scene-dressing hook, created last by the application's Init: each frame it advances the three
// cloth-simulated flags that the game object's constructor makes.
#include "core/RegisteredSingleton.h"

#include <array>
#include <cstddef>
#include <cstdint>

class cSceneDressingHook : public cRegisteredSingleton<cSceneDressingHook> {
public:
    cSceneDressingHook() = default;
    ~cSceneDressingHook() override = default;

    // The order in which the cloths (indices into the game's three, 0, +40 and -40 degrees) are
    // stepped and then rewritten: +40, -40, 0.
    static constexpr std::array<size_t, 3> kClothOrder = {1, 2, 0};

    // The time operation: advances the game object's three flag cloths by a time step in seconds,
    // then rewrites their vertices.
    void TimeStep(float time);
    // The empty operation that follows the time step in each drawn frame.
    void AfterTimeStep() {}
    int32_t TimeSteps() const { return timeSteps; }

private:
    int32_t timeSteps = 0;
};
