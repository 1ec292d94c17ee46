#pragma once
// Whether a position has left the play area: the playfield's rectangle shrunk by a margin on every
// side. The warnings panel tests the controlled unit with margin 0, and the AI weighs targets by it.
#include "core/math/Vector3.h"
#include "world/Playfield.h"

// True when x or z lies beyond the rectangle shrunk by margin; a point on the edge is inside.
inline bool IsOutsidePlayArea(const cPlayfield& playfield, const cVector3& position, float margin) {
    const cVector3& northWest = playfield.NorthWest();
    const cVector3& southEast = playfield.SouthEast();
    return position.x < northWest.x + margin || position.x > southEast.x - margin ||
           position.z > northWest.z - margin || position.z < southEast.z + margin;
}
