#include "environment/terrain/TerrainNodeFactory.h"

#include "environment/terrain/TerrainNode.h"

cTerrainNode* cTerrainNodeFactory::CreateNode(cTerrain* terrain, int32_t column, int32_t row) {
    return new cTerrainNode(terrain, column, row);
}
