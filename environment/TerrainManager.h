#pragma once
// Minimal: records that it was initialised; it lacks heightmaps and terrain drawing.
//
// The terrain manager, created by the application's Init, which runs its initialisation after the
// shared particle resources exist.
#include "core/RegisteredSingleton.h"

class cTerrainManager : public cRegisteredSingleton<cTerrainManager> {
public:
    cTerrainManager() = default;
    ~cTerrainManager() override = default;

    void Init() { initialised = true; }
    bool IsInitialised() const { return initialised; }

private:
    bool initialised = false;
};
