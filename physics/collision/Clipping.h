#pragma once
// Sutherland-Hodgman clipping of a closed polygon against one axis-aligned line, and the four
// clips that cut a box face down to the rectangle of another box's face. A point made on a line
// takes the line's value exactly in the tested coordinate.
#include "physics/Vec3.h"

#include <cstdint>

namespace Dyn {

// Keeps the part whose coordinate k is not greater (AtMost) or not less (AtLeast) than x. out has
// room for count + 1 points; returns the output count.
int32_t ClipPolygonAtMost(Vec3* out, const Vec3* in, int32_t count, float x, int32_t k);
int32_t ClipPolygonAtLeast(Vec3* out, const Vec3* in, int32_t count, float x, int32_t k);

// Clips the four-point face to |coordinate a| <= h0 and |coordinate b| <= h1, in the order
// a >= -h0, a <= h0, b <= h1, b >= -h1, stopping as soon as nothing is left. out holds up to 8
// points; returns their count.
int32_t ClipFaceToRectangle(const Vec3 face[4], Vec3 out[8], int32_t a, float h0, int32_t b, float h1);

} // namespace Dyn
