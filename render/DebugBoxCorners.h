#pragma once
// The eight corners of the debug box, three floats each: corner k has x = ±a by bit 0, y = ±a by
// bit 1 and z = a by bit 2 (else 0), with a = 0.995, so that a box drawn through the inverse of a
// view-projection lies just inside that frustum. kDebugBoxEdges lists its twelve edges as pairs.
#include <cstdint>

extern const float DebugBoxCorners[8][3];
extern const uint16_t kDebugBoxEdges[24];
