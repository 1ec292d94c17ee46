#pragma once
// The convex hull of a point cloud, as convex mesh shapes need it: the points are cleaned (near
// duplicates welded, degenerate clouds turned into a small box), a tetrahedron of extreme points
// is grown by extruding the face with the highest point above it until no point lies more than a
// tolerance outside, and the vertices no triangle uses are dropped.
//
// Each build keeps its own face table, so builds may run on several threads at once.
#include "physics/Array.h"
#include "physics/Vec3.h"

#include <cstdint>

namespace Dyn {

// The parameters of one build.
struct HullRequest {
    // Bit 0: triangles out (else polygons, each written as 3 and its indices); bit 1: every
    // triangle's winding reversed.
    uint32_t flags = 1;
    int32_t pointCount = 0;
    const float* points = nullptr;
    int32_t stride = 12;
    // The weld tolerance of the clean-up.
    float normalTolerance = 0.001f;
    // Carried for the callers; the build does not read it.
    float skinWidth = 0.01f;
    int32_t maxVertices = 4096;
    int32_t maxFaces = 4096;
};

struct HullResult {
    bool triangles = true;
    Array<Vec3> vertices;
    int32_t faceCount = 0;
    Array<int32_t> indices;
};

class HullBuilder {
public:
    // Writes the cleaned points to out (room for max(count, 8)) and their number to outCount.
    // Points closer than tolerance on all three axes weld, keeping the one farther from the
    // cloud's centre. A cloud of fewer than 3 points or without extent on an axis becomes the 8
    // corners of a box around it. With scale given, the cloud's extents are stored there and the
    // points written divided by them (the cloud spans the unit cube). Always true.
    static bool CleanupPoints(Vec3* out, int32_t count, const void* first, int32_t stride, int32_t& outCount,
                              float tolerance, Vec3* scale);
    // The hull of the request's points into result: 0 when a hull was made, 1 when not (fewer
    // than four usable points, or all of them on a line or in a plane; the result is empty).
    static int32_t CreateHull(const HullRequest& request, HullResult& result);
};

} // namespace Dyn
