#pragma once
// Builds the demo island's terrain from the island's height function: a grid that starts one whole
// node before the model's smallest x and z (as the landscape places heightmaps under their model)
// and covers the model, every sample set from the function.
#include "environment/terrain/Terrain.h"

namespace island {

// Fills an empty terrain with the island's nodes and sets its origin.
void BuildTerrain(cTerrain& terrain);
// The island's heightmap's name below the data folder.
constexpr const char* kHeightmapName = "terrain/demo_island_heightmap.tdt";
// Writes the island's heightmap through the file system under kHeightmapName; false when it
// cannot be written.
bool ExportHeightmap();

} // namespace island
