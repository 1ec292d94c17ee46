#pragma once
// Writes the sphere files of particle clouds: a root chunk "Clouds" holding one "Resource" chunk
// per group of spheres, each with one "CloudSystem" chunk (a 32-bit count and the spheres' centre
// x, y, z and radius as 32-bit floats). Also the shapes of the demo's three cloud classes.
#include <cstdint>
#include <string>
#include <vector>

namespace cloudwriter {

struct sSphere {
    float x, y, z, radius;
};

// One file of the groups, each group one "Resource" with one "CloudSystem" chunk.
std::vector<uint8_t> BuildSphereFile(const std::vector<std::vector<sSphere>>& groups);

// A heap of spheres: a flat base of overlapping spheres along x with rising towers on top, seeded
// so the same arguments always give the same cloud.
std::vector<sSphere> CloudShape(float length, float height, int32_t towers, uint32_t seed);

// The demo's sphere files below folder: clouds/cloud_small.msph, clouds/cloud_medium.msph and
// clouds/cloud_big.msph. False when one cannot be written.
bool WriteDemoClouds(const std::string& folder);

} // namespace cloudwriter
