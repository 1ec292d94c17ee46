#pragma once
// Builds the demo island's terrain from the island's height function: a grid that starts one whole
// node before the model's smallest x and z (as the landscape places heightmaps under their model)
// and covers the model, every sample set from the function.
#include "environment/terrain/Terrain.h"

#include <string>

namespace island {

// Writes the bytes through the file system under the name; false when it cannot.
bool WriteDataFile(const char* name, const std::string& bytes);
// Fills an empty terrain with the island's nodes and sets its origin.
void BuildTerrain(cTerrain& terrain);
// The island's heightmap's name below the data folder.
constexpr const char* kHeightmapName = "terrain/demo_island_heightmap.tdt";
// Writes the island's heightmap through the file system under kHeightmapName; false when it
// cannot be written.
bool ExportHeightmap();

// The bushes placement file's name below the data folder, and the bush texture the scene names.
constexpr const char* kBushesName = "terrain/demo_island_bushes_pc.dat";
constexpr const char* kBushTexture = "demo_bush.tga";
// The bushes on the island's slopes (bytes of the placement file), placed on the terrain's
// bounds as the foliage manager reads them.
std::string BushesFile(const cTerrain& terrain);
// Writes the bushes placement file through the file system under kBushesName.
bool ExportBushes();

// The trees placement file's name below the data folder, and the tree model it names.
constexpr const char* kTreesName = "terrain/demo_island_trees_pc.dat";
constexpr const char* kTreeModel = "models/foliage/demo_tree.mmod";
// The trees on the island's middle slopes (bytes of the placement file: one block of land trees
// and the closing count 0).
std::string TreesFile(const cTerrain& terrain);
// Writes the trees placement file through the file system under kTreesName.
bool ExportTrees();

} // namespace island
