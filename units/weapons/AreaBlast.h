#pragma once
// Minimal: a blast measures the distance to each damageable entity's origin and strikes it as one
// part there; the damage models' parts, the damage system's list of recent hits and its messages
// are not there yet.
//
// A blast at a point: every damageable entity of the world within the range takes the blast
// damage, falling from full at the centre to nothing at the range.
#include "core/math/Vector3.h"

#include <cstdint>

class SEntity;
class WorldOperator;

// Strikes the damageable entities (type 4) of the world within the range of the point, except
// the one to skip (the craft that blew itself up); the hits name the source. The number struck;
// nothing for a range or damage that is not positive or not finite.
int32_t ProjectileHit(WorldOperator* world, const cVector3& point, float range, float damage, SEntity* source,
                      const SEntity* skip);
