#pragma once
// Minimal: collects the debug boxes and lines asked for in lists that a later drawer (and the
// tests) take; nothing draws them yet.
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

struct cDebugLine {
    cVector3 from;
    cVector3 to;
    cVector4 colour;
};

// Queues a line for this frame's debug drawing.
void DebugDrawLineColor(const cVector3& from, const cVector3& to, const cVector4& colour);
// The lines queued since the last call, which empties the queue.
std::vector<cDebugLine> TakeDebugLines();
