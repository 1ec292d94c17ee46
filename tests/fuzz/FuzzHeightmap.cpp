// Reads the input as a terrain heightmap and asks the loaded terrain heights, normals and segments.
#include "FuzzFiles.h"
#include "environment/terrain/Terrain.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StoreInput("terrain/fuzz_heightmap.tdt", data, size);
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(nullptr, cString("fuzz")));
    if (!terrain->Load(cString("terrain/fuzz_heightmap.tdt"), cString("NULL"), cString("c.dds"), 0, 0, 0, 255.0f))
        return 0;
    const float last = 300.0f * static_cast<float>(terrain->GetWidth());
    for (float x : {-10.0f, 0.0f, 5.0f, 150.0f, last - 1.0f, last, last + 1.0f}) {
        terrain->GetHeight(x, x * 0.5f);
        cVector3 normal;
        terrain->GetNormal(normal, x, 1.0f);
        cVector3 hit;
        terrain->IntersectSegment({x, 500.0f, -5.0f}, {last - x, -500.0f, 300.0f}, hit);
        terrain->IntersectSegment({x, 500.0f, 20.0f}, {x, -1500.0f, 20.0f}, hit);
    }
    return 0;
}
