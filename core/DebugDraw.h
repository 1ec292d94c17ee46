#pragma once
// Debug drawing is asked for from any thread during the frame; the renderer's debug drawing takes
// the queued boxes and lines once a frame (cDebugDraw::AddQueuedDrawing) and draws them.
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

#include <cstdint>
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
    // Red, green, blue, alpha at each end, and the same packed as the renderer takes them.
    cVector4 colour;
    cVector4 colourTo;
    uint32_t argbFrom = 0;
    uint32_t argbTo = 0;
    // A screen line: x and y of from and to are screen units, z is 0.
    bool screen = false;
};

// A colour of four floats as one ARGB word (alpha in bits 24..31, then red, green, blue): each
// component x 255 saturated into 0..255 (NaN gives 0), then its low 8 bits.
uint32_t PackColourARGB(const cVector4& colour);

// Queues a line for this frame's debug drawing, colour0 at p0 and colour1 at p1.
void DebugDrawLine(const cVector3& p0, const cVector3& p1, const cVector4& colour0, const cVector4& colour1);
// DebugDrawLine with one colour at both ends.
void DebugDrawLineColor(const cVector3& from, const cVector3& to, const cVector4& colour);
// A screen line in one colour.
void DebugDrawLine2D(const cVector4& colour, float x0, float y0, float x1, float y1);
// The lines queued since the last call, which empties the queue.
std::vector<cDebugLine> TakeDebugLines();
