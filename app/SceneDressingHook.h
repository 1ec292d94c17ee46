#pragma once
// Minimal: exists only; it lacks the time step of the three cloth flags.
//
// The scene-dressing hook, created last by the application's Init: each frame it advances the three
// cloth-simulated flags that the game object's constructor makes.
#include "core/RegisteredSingleton.h"

class cSceneDressingHook : public cRegisteredSingleton<cSceneDressingHook> {
public:
    cSceneDressingHook() = default;
    ~cSceneDressingHook() override = default;
};
