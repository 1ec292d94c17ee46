#pragma once
// One terrain node of 300 m from x = -150 (and z = -150) whose ground rises 0.1 m per metre
// eastwards from 0: the ground tests' sloping island.
#include "core/RefCounted.h"
#include "core/String.h"
#include "environment/terrain/Terrain.h"
#include "environment/terrain/TerrainNode.h"

#include <cstdint>

inline cRefPtr<cTerrain> MakeEastwardSlope() {
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(nullptr, cString("slope")));
    terrain->SetGridSize(1, 1);
    terrain->SetOrigin(-150.0f, -150.0f);
    cTerrainNode* node = terrain->CreateNodeAt(0, 0);
    for (int32_t column = 0; column < cTerrain::kNodeSamples; ++column)
        for (int32_t row = 0; row < cTerrain::kNodeSamples; ++row)
            node->GetGrid()->Set(0.1f * cTerrain::kSampleSpacing * static_cast<float>(column), column, row);
    node->UpdateRange();
    terrain->UpdateHeightRange();
    return terrain;
}
