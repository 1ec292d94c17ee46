#include "screens/hud/TargetLock.h"

#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <cmath>

namespace {

// Units (type code 2) stand for what a gun may be locked on.
constexpr int32_t kUnitType = 2;

} // namespace

int32_t cTargetLock::Nearest(const cVector3& origin, const cVector3& dir,
                             const std::vector<sCandidate>& candidates) {
    int32_t best = -1;
    float bestCos = 0.0f;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const sCandidate& c = candidates[i];
        if (!c.enemy || !c.alive) continue;
        const cVector3 d = c.position - origin;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (!(length > 0.0f)) continue;
        const float cosine = (d.x * dir.x + d.y * dir.y + d.z * dir.z) / length;
        // Behind the view is never the crosshair's.
        if (cosine > bestCos) {
            bestCos = cosine;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

bool cTargetLock::IsLockable(const SEntity& entity, int32_t party) {
    // A unit's mounts and parts are units too: only the one on top is a target.
    const bool carried = entity.parent && entity.parent->IsType(kUnitType);
    return entity.IsType(kUnitType) && !carried && entity.CheckStateFlags() && entity.party != party &&
           entity.party != Party::kNeutral;
}

SEntity* cTargetLock::Choose(const cVector3& origin, const cVector3& dir, int32_t party) {
    if (!g_World || !g_World->worldObjects) return nullptr;
    std::vector<SEntity*> units;
    std::vector<sCandidate> candidates;
    for (SEntity* entity = g_World->worldObjects->FirstEntity(); entity; entity = entity->nextInWorld) {
        if (!entity->IsType(kUnitType) || (entity->parent && entity->parent->IsType(kUnitType))) continue;
        sCandidate c;
        c.position = entity->GetWorldPosition();
        c.enemy = entity->party != party && entity->party != Party::kNeutral;
        c.alive = IsLockable(*entity, party);
        units.push_back(entity);
        candidates.push_back(c);
    }
    const int32_t index = Nearest(origin, dir, candidates);
    return index < 0 ? nullptr : units[static_cast<size_t>(index)];
}

SEntity* cTargetLock::Target() const {
    SEntity* target = link.GetSubject();
    if (target && !target->CheckStateFlags()) {
        link.SetSubject(nullptr);
        return nullptr;
    }
    return target;
}
