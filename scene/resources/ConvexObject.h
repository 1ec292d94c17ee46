#pragma once
// A convex collision hull of a model, read from a "ConvexObject" chunk: the hull's points centred
// on the middle of their bounding box, with that centre and the box's half extents. Its factory
// is GetConvexObjectFactory (SceneResourceTypes.h).
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "physics/shapes/Shape.h"
#include "scene/SceneResource.h"

#include <cstdint>
#include <vector>

namespace Dyn {
class Body;
}

class MConvexObject : public cSceneResource {
    DECLARE_CLASS_INFO()

public:
    static constexpr const char* kShortName = "ConvexObject";

    MConvexObject() = default;
    MConvexObject(const MConvexObject&) = delete;
    MConvexObject& operator=(const MConvexObject&) = delete;
    ~MConvexObject() override { hull.DeleteHull(); }

    // A new object read from the chunk, or null when the body is refused (see Load).
    static MConvexObject* Create(cChunkNode& node);

    // Queues every edge of the body's convex-mesh shapes as a white debug line, each edge once: at
    // the body's place, or at the given matrix in place of the body's transform.
    static void DebugDrawHulls(const Dyn::Body& body);
    static void DebugDrawHulls(const Dyn::Body& body, const cMatrix4& world);
    // Reads the body; the flags only from file version 12 on. Counts that are negative or more than
    // the body's remaining bytes can hold, no vertices, or a position that is not finite refuse the
    // body: false, a line in the log, and the object unchanged.
    bool Load(cChunkNode& node);

    uint32_t flags = 0;
    // The vertex positions less the centre; the physics hull is built from these.
    std::vector<cVector3> points;
    // The physics hull of the points; none when they span no volume (a flat or single point).
    Dyn::ConvexMeshHolder hull;
    cVector3 centre;
    cVector3 halfExtents;
};
