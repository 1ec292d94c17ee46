#pragma once
// A blast at a point: every damageable entity within the range takes the blast damage, falling
// from full at the centre to nothing at the range (or full throughout it for a full blast).
// Entities whose model is in the spatial grid are found by the grid's sphere query, with every
// struck part of the model at its own distance; the damage code takes the part that suffers most.
// Damageable entities that are not in the grid (a unit without a model) are measured at their
// origin and struck as one part there.
//
// Blasts go off inside the world step's parallel passes (a projectile's flight, a depth charge's
// dive), where damage may not be dealt: each struck entity's record goes to the entities' hit
// queue, with the direction it is pushed, and the damage is dealt when the queue is drained on the
// main thread.
#include "core/math/Vector3.h"

#include <cstdint>

class HitRecord;
class MBulletClass;
class SEntity;
class WorldOperator;

// How a blast pushes what it strikes: straight up, except the unit a projectile struck directly,
// which is pushed along the flight.
struct BlastPush {
    const SEntity* direct = nullptr;
    cVector3 directDirection;
};

// What a projectile's impact writes on every record it hands out, so that the damage code knows
// which shot of whose did it: the spread value the segment test drew, the unit that fired, the
// impact point and the impact kind.
struct ImpactStamp {
    float spread = 0.0f;
    SEntity* launcher = nullptr;
    cVector3 point;
    int32_t kind = 0;
    void Apply(HitRecord& hit) const;
};

// Queues a hit for each damageable entity (type 4) of the world within the range of the point,
// except the one to skip (the craft that blew itself up, the unit that fired) and its mounted
// parts; the hits name the source, and carry the stamp when one is given. The number queued;
// nothing for a point, range or damage that is not finite or a range or damage that is not
// positive.
int32_t ProjectileHit(WorldOperator* world, const cVector3& point, float range, float damage, SEntity* source,
                      const SEntity* skip, bool fullDamage = false, const BlastPush& push = {},
                      const ImpactStamp* stamp = nullptr);

// The blast a projectile class carries: its "Blast" table's range and the damage drawn in
// [BlastDamageMin, BlastDamageMax] (random stream 1).
struct ClassBlast {
    // The class's blast; an empty one (Present false) for a class without a "Blast" table.
    static ClassBlast Of(const MBulletClass* bulletClass);
    bool Present() const { return present && range > 0.0f && damageMax > 0.0f; }
    float DrawDamage() const;

    bool present = false;
    float range = 0.0f;
    float damageMin = 0.0f;
    float damageMax = 0.0f;
};

// The class's blast at the point, credited to the source, sparing skip: the number queued (0 for
// a class without a blast).
int32_t ProjectileClassBlast(WorldOperator* world, const MBulletClass* bulletClass, const cVector3& point,
                             SEntity* source, const SEntity* skip, const BlastPush& push = {},
                             const ImpactStamp* stamp = nullptr);
