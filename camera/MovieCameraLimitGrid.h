#pragma once
// The debug picture of a deck position's view range: the angles the camera may take from a point
// on a ship, drawn as a patch of a small sphere around the point in the ship's frame, with rays to
// its corners and a cross at its middle. The deck-position editor draws one for every position.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

// The point 4 units from centre in the direction of heading h and pitch p (the camera's angles),
// in the frame m.
cVector3 AngleLimitGridPoint(const cVector3& centre, float h, float p, const cMatrix4& m);

// Queues the patch between headings h0..h1 and pitches p0..p1 around centre (in the frame m) as
// debug lines in one colour, and a marker at the centre. A range whose end lies below its start
// wraps through the back.
void DrawAngleLimitGrid(const cVector3& centre, float h0, float h1, float p0, float p1, const cMatrix4& m,
                        const cVector4& colour);
