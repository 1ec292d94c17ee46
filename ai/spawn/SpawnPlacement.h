#pragma once
// The geometry that keeps new units off land, inside the playfield and clear of the units already
// there: a single point's test, the ray and sphere interval behind the segment search, a random
// point pair in a ring sector, the first free point along a segment, and the randomised search for
// a free spawn position that falls back to a walk along the playfield's border. Positions are world
// coordinates with y up. Main thread only: every test walks the world's vehicles.
#include "ai/spawn/SpawnClearance.h"
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>

class MVehicleClass;

// The number of samples along a searched segment.
constexpr int32_t kSpawnSegmentSlots = 256;
using SpawnSlotBuffer = std::array<bool, kSpawnSegmentSlots>;

bool IsShipClass(const MVehicleClass* vehicleClass);
bool IsPlaneClass(const MVehicleClass* vehicleClass);

// True when a unit of the class (none: a unit that needs water under it) may appear at the point:
// inside the playfield, on water deep enough (a ship: its length clear of the shore outlines of its
// depth; an air point needs no water) and clear of every vehicle by the clearance.
bool IsSpawnPointFree(int32_t party, const cVector3& point, bool air, const MVehicleClass* vehicleClass,
                      const SpawnClearance& clearance);

// Where the line start + t direction (direction of unit length) enters and leaves the sphere; false
// when it misses.
bool RaySphereInterval(const cVector3& start, const cVector3& direction, const cVector3& centre, float radius,
                       float& t0, float& t1);

// Clears the slots of the segment that lie within the radius of the centre (taken at the start's
// height).
void MarkBlockedSpan(const cVector3& start, const cVector3& direction, float length, const cVector3& centre,
                     float radius, SpawnSlotBuffer& slots);

// A near and a far point on one random bearing between the angles (radians, 0 along +z, growing
// toward -x), both at the height.
void RandomPointPairInSector(const cVector3& centre, float nearDistance, float farDistance, float height,
                             float minAngle, float maxAngle, cVector3& nearPoint, cVector3& farPoint);

// The first point from a toward b that is inside the playfield, over water (for a surface start)
// and clear of every vehicle; b and false when there is none.
bool FindFirstFreePointOnSegment(int32_t party, const cVector3& a, const cVector3& b, cVector3& result);

// A free point of the sector, tried eight times at random (an air search also 1000 higher), else
// the first free point of a walk along the border from where the sector's bearing leaves the
// playfield; (0, 10, 0) when the walk finds none either.
cVector3 FindFreeSpawnPosition(int32_t party, const cVector3& centre, float nearDistance, float farDistance,
                               float height, float minAngle, float maxAngle, bool air);
