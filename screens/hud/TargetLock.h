#pragma once
// The gun sight's target lock: the enemy nearest the crosshair, held by a link so that a deleted
// target reads as none; a target that dies lets go of the lock.
#include "core/math/Vector3.h"
#include "screens/hud/EntityListener.h"

#include <cstdint>
#include <vector>

class cTargetLock {
public:
    struct sCandidate {
        cVector3 position;
        bool enemy = false;
        bool alive = false;
    };
    // The candidate whose direction from origin lies nearest to dir (a unit vector) by angle:
    // enemies only, alive, in front of the view; -1 when there is none.
    static int32_t Nearest(const cVector3& origin, const cVector3& dir, const std::vector<sCandidate>& candidates);
    // Whether the entity may be locked by (or stays locked for) the party: a live unit of another,
    // non-neutral party.
    static bool IsLockable(const SEntity& entity, int32_t party);
    // The enemy of party nearest the ray among the world's units; null for none.
    static SEntity* Choose(const cVector3& origin, const cVector3& dir, int32_t party);

    void Lock(SEntity* target) { link.SetSubject(target); }
    void Release() { link.SetSubject(nullptr); }
    // The locked target; a target that is no longer alive is let go first.
    SEntity* Target() const;

private:
    mutable cEntityListener link;
};
