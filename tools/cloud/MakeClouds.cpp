// mkclouds <folder>: writes the demo's cloud sphere files below the folder (the game's data
// folder): clouds/cloud_small.msph, clouds/cloud_medium.msph and clouds/cloud_big.msph.
#include "tools/cloud/CloudSphereWriter.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkclouds <folder>\n");
        return 2;
    }
    if (!cloudwriter::WriteDemoClouds(argv[1])) {
        std::fprintf(stderr, "mkclouds: cannot write below %s\n", argv[1]);
        return 1;
    }
    return 0;
}
