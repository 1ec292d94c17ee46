#pragma once
// Flat ground for tests: a landscape whose terrain of 4 x 4 nodes from (-600, -600) lies at one
// height (0 unless given) everywhere, added to the world as a root; the world or the caller deletes
// it.
#include "core/RefCounted.h"
#include "environment/terrain/Terrain.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/Landscape.h"

inline MLandscape* AddFlatGround(WorldOperator& world, const char* name, float height = 0.0f) {
    auto* land = new MLandscape;
    land->AddToScene(nullptr, &world, cMatrix4::Identity());
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(nullptr, cString(name)));
    terrain->SetGridSize(4, 4);
    terrain->SetOrigin(-600.0f, -600.0f);
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t z = 0; z < 4; ++z) {
            cTerrainNode* node = terrain->CreateNodeAt(x, z);
            node->GetGrid()->Fill(height);
            node->UpdateRange();
        }
    terrain->UpdateHeightRange();
    // The landscape keeps its own reference.
    land->SetTerrain(terrain.Get());
    return land;
}
