#include "units/air/squadron/SquadronSpacing.h"

#include "core/helpers/Interpolation.h"
#include "units/GameUnit.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "world/ObjectIds.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

float FlatDistance(const cVector3& a, const cVector3& b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
}

// Where the target of another squadron's order lies, read without touching that order: its own
// planes read it on other workers.
bool TargetPoint(const OrderTarget& target, cVector3& out) {
    if (!target.hasEntity) {
        out = target.point;
        return target.hasPoint;
    }
    SEntity* entity = target.entityId != 0 ? GetObjectById(target.entityId) : target.entity;
    if (!entity) return false;
    if (!target.hasPoint) {
        out = entity->GetWorldPosition();
    } else {
        TransformPoint(out, target.point, entity->GetWorldMatrix());
    }
    return true;
}

} // namespace

void SquadronGaps::Add(float own, int32_t ownNumber, float other, int32_t otherNumber) {
    if (other > own + 15.0f || (other > own - 15.0f && ownNumber < otherNumber)) {
        const float gap = std::max(other - own, 10.0f);
        behind = hasBehind ? std::min(behind, gap) : gap;
        hasBehind = true;
    } else {
        const float gap = std::max(own - other, 10.0f);
        ahead = hasAhead ? std::min(ahead, gap) : gap;
        hasAhead = true;
    }
}

float SquadronGaps::Slowdown() const {
    if (!hasAhead) return 0.0f;
    float slowdown = LerpClamped(180.0f, 1.0f, 400.0f, 0.0f, ahead);
    if (hasBehind) slowdown -= LerpClamped(0.1f, 0.5f, 0.5f, 0.0f, behind / ahead);
    return std::clamp(slowdown, 0.0f, 1.0f);
}

SquadronGaps ScanSquadronGaps(MPlaneSquadron& own, const cVector3& point) {
    SquadronGaps gaps;
    if (!own.world) return gaps;
    const float ownDistance = FlatDistance(own.GetWorldPosition(), point);
    for (SEntity* entity : own.world->TypeList(MPlaneSquadron::kTypeCode)) {
        MPlaneSquadron* other = MPlaneSquadron::FromEntity(entity);
        if (!other || other == &own || other->party != own.party || !other->active) continue;
        MSquadronGameUnit* unit = other->GameUnit();
        if (!unit || !unit->GetCurrentOrder()) continue;
        cVector3 target;
        if (!TargetPoint(unit->GetCurrentTarget(), target)) continue;
        const float dx = target.x - point.x;
        const float dz = target.z - point.z;
        if (dx * dx + dz * dz >= 90000.0f) continue;
        gaps.Add(ownDistance, own.Id(), FlatDistance(other->GetWorldPosition(), point), other->Id());
    }
    return gaps;
}
