#pragma once
// The sphere files of particle clouds: a chunk tree whose root holds "Resource" chunks, each with
// "CloudSystem" chunks of a 32-bit count and that many spheres (centre x, y, z and radius, four
// 32-bit floats). The spheres outline the cloud; its puffs are scattered inside them.
#include "core/String.h"

#include <cstdint>
#include <vector>

class cFile;

struct sCloudSphere {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
};

struct sCloudSpheres {
    // In file order, every "CloudSystem" chunk's spheres after the previous chunk's.
    std::vector<sCloudSphere> spheres;
    // The largest radius of the last "CloudSystem" chunk read; 0 when none was.
    float largestRadius = 0.0f;
};

enum class eCloudSphereRead {
    kOk,
    // No file of that name, or no root chunk: no spheres.
    kNoFile,
    // A "CloudSystem" chunk whose count promises more records than it holds, or a sphere with a
    // value that is not finite: the chunk or the sphere was skipped, the rest was read.
    kDamaged,
};

// Appends the spheres of the file (read from its current position) to out.
eCloudSphereRead ReadCloudSpheres(cFile* file, sCloudSpheres& out);
// The same for the file of that name, opened through the file system.
eCloudSphereRead LoadCloudSpheres(const cString& name, sCloudSpheres& out);
