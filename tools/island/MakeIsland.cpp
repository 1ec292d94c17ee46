// mkisland <folder>: writes the demo island's heightmap, terrain/demo_island_heightmap.tdt, its
// bushes, terrain/demo_island_bushes_pc.dat, and its trees, terrain/demo_island_trees_pc.dat, below
// the folder (the game's data folder), and the demo scene's terrain grid for the plane AI,
// universe/scenes/demo01.nav. The model builder (mkmodel) meshes the same shape into
// models/terrain/demo_island.mmod.
#include "tools/island/IslandNav.h"
#include "tools/island/IslandTerrain.h"

#include "files/FileSystemX86.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkisland <folder>\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(argv[1]) / "terrain", error);
    std::filesystem::create_directories(std::filesystem::path(argv[1]) / "universe" / "scenes", error);
    auto* files = new cFileSystemX86; // owned by the singleton registry
    // The device takes the folder with its trailing separator.
    const std::string folder = std::string(argv[1]) + "/";
    files->Mount(cString(folder.c_str()), cString("."), 0, true, -1);
    if (!island::ExportHeightmap() || !island::ExportBushes() || !island::ExportTrees() || !island::ExportNav()) {
        std::fprintf(stderr, "mkisland: cannot write below %s\n", argv[1]);
        return 1;
    }
    return 0;
}
