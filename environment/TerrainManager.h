#pragma once
// Minimal: records that it was initialised and keeps the ground given in code for map names; it
// lacks heightmaps and terrain drawing.
//
// The terrain manager, created by the application's Init, which runs its initialisation after the
// shared particle resources exist. Until terrains read their height maps, the ground of a map can
// be handed over in code here: a terrain made for that map name takes a copy of its tiles.
#include "core/RefCounted.h"
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "environment/Terrain.h"

#include <utility>
#include <vector>

class cTerrainManager : public cRegisteredSingleton<cTerrainManager> {
public:
    cTerrainManager() = default;
    ~cTerrainManager() override = default;

    void Init() { initialised = true; }
    bool IsInitialised() const { return initialised; }

    // Keeps a reference to the ground for the map name (compared without case), replacing an
    // earlier one; null forgets the name.
    void SetGround(const cString& mapName, cTerrain* ground);
    const cTerrain* FindGround(const cString& mapName) const;

private:
    bool initialised = false;
    std::vector<std::pair<cString, cRefPtr<cTerrain>>> grounds;
};
