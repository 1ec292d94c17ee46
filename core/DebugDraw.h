#pragma once
// Minimal: collects the debug boxes asked for in a list that a later drawer (and the tests) take;
// nothing draws them yet, and there are no debug lines.
//
// Debug drawing is asked for from any thread during the frame and drawn once at its end.
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

#include <vector>

struct cDebugBox {
    cVector3 centre;
    cVector3 halfExtents;
    // Red, green, blue, alpha.
    cVector4 colour;
};

// Queues an axis-aligned box for this frame's debug drawing.
void DebugDrawBox(const cVector3& centre, const cVector3& halfExtents, const cVector4& colour);
// The boxes queued since the last call, which empties the queue.
std::vector<cDebugBox> TakeDebugBoxes();
