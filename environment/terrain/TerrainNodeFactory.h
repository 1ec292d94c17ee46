#pragma once
// Makes the nodes of every terrain, so that the terrain never names the node class it stores.
// Created by the application's start-up after the shared particle resources exist; deleted at
// shut-down.
#include "core/RegisteredSingleton.h"

#include <cstdint>

class cTerrain;
class cTerrainNode;

class cTerrainNodeFactory : public cRegisteredSingleton<cTerrainNodeFactory> {
public:
    cTerrainNodeFactory() = default;
    ~cTerrainNodeFactory() override = default;

    // A new node (one reference, the caller's) of terrain at (column, row).
    virtual cTerrainNode* CreateNode(cTerrain* terrain, int32_t column, int32_t row);
    virtual const char* GetShaderName() const { return "Terrain.mshd"; }
    // The start-up's initialisation step; the game's nodes need nothing prepared.
    void Init() { initialised = true; }
    bool IsInitialised() const { return initialised; }

private:
    bool initialised = false;
};
