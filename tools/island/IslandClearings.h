#pragma once
// The ground the demo scenes' buildings stand on, kept free of bushes and trees: rectangles on the
// island's x and z, as (centre x, centre z, half size x, half size z), each a few metres wider than
// its building. They follow the placements of universe/scenes/demo01.scn and demo02.scn.
#include <cmath>

namespace island {

struct sClearing {
    float x, z, halfX, halfZ;
};

inline constexpr sClearing kClearings[] = {
    // The airfield's two hangars and their aprons, side by side south of the runway.
    {-254.0f, 108.0f, 42.0f, 40.0f},
    // The runway and its shoulders.
    {-300.0f, 150.0f, 210.0f, 36.0f},
    // The northern outpost's headquarters.
    {230.0f, 148.0f, 20.0f, 17.0f},
    // The headquarters on its headland.
    {-270.0f, -260.0f, 20.0f, 17.0f},
    // The coastal fort's ring of walls and towers, the fuel tank and the hut behind it.
    {0.0f, -223.0f, 31.0f, 22.0f},
    {60.0f, -200.0f, 10.0f, 10.0f},
    {-60.0f, -190.0f, 7.0f, 7.0f},
};

// True where a building stands: no plant grows there.
inline bool InClearing(float x, float z) {
    for (const sClearing& c : kClearings)
        if (std::fabs(x - c.x) < c.halfX && std::fabs(z - c.z) < c.halfZ) return true;
    return false;
}

} // namespace island
