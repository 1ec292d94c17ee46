// mkmodel <folder>: writes the demo models and their textures below the folder (the game's data
// folder): models/terrain/demo.mmod, models/terrain/demo_island.mmod, models/demo_checker.tga and
// models/demo_gradient.tga.
#include "tools/model/DemoModels.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkmodel <folder>\n");
        return 2;
    }
    if (!WriteDemoModels(argv[1])) {
        std::fprintf(stderr, "mkmodel: cannot write below %s\n", argv[1]);
        return 1;
    }
    return 0;
}
