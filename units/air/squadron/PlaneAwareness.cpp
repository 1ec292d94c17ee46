#include "units/air/squadron/PlaneAwareness.h"

#include "core/math/Matrix4.h"
#include "units/Plane.h"
#include "units/PlaneSquadron.h"
#include "units/classes/VehicleClass.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

float DistanceSquared(const cVector3& a, const cVector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

cVector3 ToLocal(const cMatrix4& inverse, const cVector3& p) {
    return inverse.Translation() + inverse.Axis(0) * p.x + inverse.Axis(1) * p.y + inverse.Axis(2) * p.z;
}

// v mapped linearly from [a, b] onto [c, d], clamped to the target range.
float MapClamped(float v, float a, float b, float c, float d) {
    if (a == b) return d;
    const float t = std::clamp((v - a) / (b - a), 0.0f, 1.0f);
    return c + t * (d - c);
}

bool Usable(const SEntity* unit) {
    return unit->active && !unit->deadMeat && !unit->removalPending && !unit->frozen;
}

} // namespace

float CollisionRadiusOf(const SEntity* unit) {
    const auto* vehicle = dynamic_cast<const MVehicle*>(unit);
    const MVehicleClass* cls = vehicle ? vehicle->VehicleClass() : nullptr;
    return cls ? 0.5f * std::max(cls->width, cls->length) : 0.0f;
}

MPlaneAwareness::MPlaneAwareness(MPlane* owner, float phase) : plane(owner) {
    phase = std::clamp(phase, 0.0f, 0.999f);
    listTimer = 3.0f + 3.0f * phase;
    targetTimer = 2.0f + 2.0f * phase;
    lineOfFireTimer = 1.0f + phase;
}

bool MPlaneAwareness::IsLive(const Member& member) {
    return member.entity && EntityFromGameId(member.id) == member.entity;
}

std::vector<SEntity*> MPlaneAwareness::Live(const MemberList& list) {
    std::vector<SEntity*> out;
    for (const Member& member : list)
        if (IsLive(member)) out.push_back(member.entity);
    return out;
}

SEntity* MPlaneAwareness::CurrentTarget() const {
    return IsLive(target) ? target.entity : nullptr;
}

void MPlaneAwareness::Update(float dt) {
    listTimer += dt;
    targetTimer += dt;
    lineOfFireTimer += dt;
    if (listTimer >= kListPeriod) {
        RefreshLists();
        listTimer -= kListPeriod;
    }
}

void MPlaneAwareness::Consider(SEntity* unit, const cVector3& at) {
    const float d2 = DistanceSquared(unit->GetWorldPosition(), at);
    if (d2 >= kEnemyRadius * kEnemyRadius) return;
    if (unit->IsType(EntityType::kPlane)) {
        if (unit->party == plane->party) {
            if (d2 < kFriendlyRadius * kFriendlyRadius) friendlyPlanes.push_back({unit, unit->Id()});
        } else {
            enemyPlanes.push_back({unit, unit->Id()});
        }
    }
    if (d2 < kNearRadius * kNearRadius) nearUnits.push_back({unit, unit->Id()});
}

void MPlaneAwareness::RefreshLists() {
    if (!plane) {
        nearUnits.clear();
        enemyPlanes.clear();
        friendlyPlanes.clear();
        return;
    }
    const cVector3 at = plane->GetWorldPosition();
    kept.clear();
    const auto prune = [&](MemberList& list, float radius) {
        const float r2 = radius * radius;
        std::erase_if(list, [&](const Member& member) {
            if (!IsLive(member) || DistanceSquared(member.entity->GetWorldPosition(), at) >= r2) return true;
            kept.push_back(member.id);
            return false;
        });
    };
    prune(nearUnits, kNearRadius);
    prune(enemyPlanes, kEnemyRadius);
    prune(friendlyPlanes, kFriendlyRadius);
    std::sort(kept.begin(), kept.end());
    WorldOperator* world = plane->world;
    if (!world) return;
    for (int32_t code : {EntityType::kPlane, EntityType::kShip})
        for (SEntity* unit : world->TypeList(code)) {
            if (unit == plane || std::binary_search(kept.begin(), kept.end(), unit->Id())) continue;
            Consider(unit, at);
        }
}

bool MPlaneAwareness::IsFriendAhead() {
    if (lineOfFireTimer < kLineOfFirePeriod) return friendAhead;
    lineOfFireTimer -= kLineOfFirePeriod;
    friendAhead = false;
    cMatrix4 inverse;
    MatrixInverseRigid(inverse, plane->GetWorldMatrix());
    for (const Member& member : friendlyPlanes) {
        if (!IsLive(member) || member.entity->frozen) continue;
        const cVector3 p = ToLocal(inverse, member.entity->GetWorldPosition());
        if (p.z > 1.0f && p.x * p.x + p.y * p.y < kLineOfFireRadiusSquared) {
            friendAhead = true;
            break;
        }
    }
    return friendAhead;
}

float MPlaneAwareness::ScoreTarget(SEntity* candidate, float coneTangent, float innerValue, float range,
                                   float preferredDistance) const {
    if (!Usable(candidate)) return -999.0f;
    cMatrix4 inverse;
    MatrixInverseRigid(inverse, plane->GetWorldMatrix());
    const cVector3 p = ToLocal(inverse, candidate->GetWorldPosition());
    if (p.z <= 1.0f || p.z >= range) return 0.0f;
    const float t2 = (p.x / p.z) * (p.x / p.z) + (p.y / p.z) * (p.y / p.z);
    if (t2 >= coneTangent * coneTangent) return 0.0f;
    const float u = std::min(0.5f * coneTangent, 0.75f * innerValue);
    const float angle = MapClamped(t2, coneTangent * coneTangent, u * u, 0.0f, 1.0f);
    const float distance = p.z > preferredDistance ? MapClamped(p.z, range, preferredDistance, 0.4f, 1.0f)
                                                   : MapClamped(p.z, 1.0f, preferredDistance, 0.0f, 1.0f);
    float score = angle * distance;
    const cVector3 own = plane->GetWorldPosition();
    const cVector3 other = candidate->GetWorldPosition();
    const float h = other.y - own.y;
    if (h > 0.0f) {
        const float dx = other.x - own.x, dz = other.z - own.z;
        const float level = std::sqrt(dx * dx + dz * dz);
        score *= MapClamped(h / std::max(level, 1.0f), 0.3f, 2.0f, 1.0f, 0.2f);
    }
    return score;
}

SEntity* MPlaneAwareness::ChooseTarget(float coneTangent, float innerValue, float range, float preferredDistance,
                                       float minScore, const MPlaneSquadron* squadron, float noise) {
    if (targetTimer < kTargetPeriod) return CurrentTarget();
    targetTimer -= kTargetPeriod;
    target = {};
    float best = minScore;
    for (const Member& member : enemyPlanes) {
        if (!IsLive(member) || !Usable(member.entity)) continue;
        if (squadron) {
            const MPlane* candidate = MPlane::FromEntity(member.entity);
            if (!candidate || candidate->SquadronId() != squadron->Id()) continue;
        }
        float score = ScoreTarget(member.entity, coneTangent, innerValue, range, preferredDistance);
        if (score > 0.0f && noise > 0.0f)
            score += noise * static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
        if (score > best) {
            best = score;
            target = member;
        }
    }
    return CurrentTarget();
}

bool MPlaneAwareness::IsNearUnitInTheWay(float extraRadius, MPlane* p) const {
    if (!p) return false;
    if (p->deadMeat) return true;
    const float own = CollisionRadiusOf(p);
    const float b = own * own + extraRadius * extraRadius;
    const cVector3 at = p->GetWorldPosition();
    for (const Member& member : nearUnits) {
        if (!IsLive(member) || member.entity == p) continue;
        SEntity* unit = member.entity;
        const float d2 = DistanceSquared(unit->GetWorldPosition(), at);
        if (const MPlane* other = MPlane::FromEntity(unit)) {
            if (!other->deadMeat && other->SquadronId() == p->SquadronId() && p->SquadronId() != 0) continue;
            const float r = CollisionRadiusOf(other);
            if (r * r > d2 - b) return true;
        } else if (unit->IsType(EntityType::kShip)) {
            // The hull's nearest point is taken as the ship's centre until ships report one.
            if (at.y - extraRadius < 40.0f && 1000.0f > d2 - b) return true;
        }
    }
    return false;
}

bool MPlaneAwareness::IsShipAcrossPath(const SEntity* exclude, const cVector3& point) const {
    const cVector3 at = plane->GetWorldPosition();
    const float dx = at.x - point.x, dz = at.z - point.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length <= 0.0f) return false;
    for (const Member& member : nearUnits) {
        if (!IsLive(member) || member.entity == exclude || !member.entity->IsType(EntityType::kShip)) continue;
        const cVector3 ship = member.entity->GetWorldPosition();
        const float sx = ship.x - point.x, sz = ship.z - point.z;
        const float g = (sx * dx + sz * dz) / length;
        const auto* vehicle = dynamic_cast<const MVehicle*>(member.entity);
        const float shipLength = vehicle && vehicle->VehicleClass() ? vehicle->VehicleClass()->length : 0.0f;
        if (g > 0.0f && sx * sx + sz * sz - g * g < 0.22f * shipLength * shipLength) return true;
    }
    return false;
}
