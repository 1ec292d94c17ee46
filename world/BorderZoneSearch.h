#pragma once
// The search for the border zone nearest to a point, by which retreating and leaving units choose
// the stretch of the border they head for.
#include "core/math/Vector3.h"

#include <cstdint>

class cPlayfield;
struct BorderZone;

// The zone nearest to the point in the horizontal plane, measured to its inner edge (its second
// and third corner), among the playfield's zones of the party (of any party when it is negative);
// the first found on a tie, sides in order. A party 0 or 1 with no zone gets none; any other party
// then gets the nearest zone of any party. nearest receives the nearest point of that edge (at the
// point's y), normal the side's outward normal. Null when no zone qualifies.
BorderZone* FindClosestBorderZone(const cPlayfield& playfield, const cVector3& point, int32_t party,
                                  cVector3* nearest = nullptr, cVector3* normal = nullptr);
