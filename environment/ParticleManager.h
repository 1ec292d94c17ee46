#pragma once
// Minimal: exists only; it lacks particle systems and their update.
//
// The particle manager, created by the application's Init and deleted by its Deinit.
#include "core/RegisteredSingleton.h"

class cParticleManager : public cRegisteredSingleton<cParticleManager> {
public:
    cParticleManager() = default;
    ~cParticleManager() override = default;
};
