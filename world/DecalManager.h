#pragma once
// Minimal: exists only; it lacks the decal classes and decals.
//
// The decal manager, created by the application's Init and deleted by its Deinit.
#include "core/RegisteredSingleton.h"

class cDecalManager : public cRegisteredSingleton<cDecalManager> {
public:
    cDecalManager() = default;
    ~cDecalManager() override = default;
};
