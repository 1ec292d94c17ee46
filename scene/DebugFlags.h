#pragma once
// Three developer switches of the scene display, made on the first request: whether particle
// systems show their bounding spheres, a shadow switch and a render-node logging switch (the last
// two have no reader). Readers and writers use the members directly.
#include "core/Singleton.h"

#include <cstdint>

class cDebugFlags : public cSingleton<cDebugFlags> {
public:
    uint8_t showBoundings = 0;
    uint8_t shadow = 1;
    uint8_t logRenderNodes = 0;
};

// The record, made (and registered with the singleton registry) on the first request.
cDebugFlags* GetDebugFlags();
