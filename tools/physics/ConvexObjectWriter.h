#pragma once
// Writes convex hulls as "ConvexObject" chunks, the bodies the model loader hands to MConvexObject:
// the hull of a point cloud with, for each vertex, its neighbours, edges and faces; each face's
// normal, vertices and edges; each edge's two vertices and two faces; and the cloud itself.
#include "files/ChunkWriter.h"
#include "files/File.h"
#include "physics/Vec3.h"

#include <cstdint>
#include <vector>

namespace convexwriter {

// One "ConvexObject" chunk, with the leading value when withValue is set (files of version 12 on
// have it, older ones not); false, and nothing written, when the cloud spans no volume.
bool WriteConvexObject(cChunkWriter& writer, const std::vector<Dyn::Vec3>& cloud, uint32_t value,
                       bool withValue = true);
// A model file of version 12: its "Model" root chunk holds the version and one "ConvexObject".
bool WriteConvexModel(cFile* file, const std::vector<Dyn::Vec3>& cloud, uint32_t value);

} // namespace convexwriter
