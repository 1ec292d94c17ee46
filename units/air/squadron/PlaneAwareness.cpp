#include "units/air/squadron/PlaneAwareness.h"

#include "core/LockGuard.h"
#include "core/math/Matrix4.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/bot/PilotAvoidance.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/VehicleClass.h"
#include "units/naval/Ship.h"
#include "world/entity/IdAllocator.h"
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

void MPlaneAwareness::RefreshLists() {
    if (!plane) {
        nearUnits.clear();
        enemyPlanes.clear();
        friendlyPlanes.clear();
        return;
    }
    const cVector3 at = plane->GetWorldPosition();
    kept.clear();
    {
        // One hold of the id lock for every member rather than one each.
        cLockGuard guard(GetGameEntityLock());
        const auto prune = [&](MemberList& list, float radius) {
            const float r2 = radius * radius;
            std::erase_if(list, [&](const Member& member) {
                const bool live = member.entity && member.id > 0 && member.id < 2 * 4096 &&
                                  GetEntityIdAllocatorOf(member.id).OwnerOf(member.id) == member.entity;
                if (!live || DistanceSquared(member.entity->GetWorldPosition(), at) >= r2) return true;
                kept.push_back(member.entity);
                return false;
            });
        };
        prune(nearUnits, kNearRadius);
        prune(enemyPlanes, kEnemyRadius);
        prune(friendlyPlanes, kFriendlyRadius);
    }
    WorldOperator* world = plane->world;
    if (!world) return;
    // The walk runs over every plane and ship of the world for every plane: the distance comes
    // first, and only the few units inside the largest radius are looked at further. It reads the
    // lists' contiguous copies, in the lists' order, so that no list node is chased per unit.
    constexpr float enemy2 = kEnemyRadius * kEnemyRadius;
    constexpr float near2 = kNearRadius * kNearRadius;
    constexpr float friendly2 = kFriendlyRadius * kFriendlyRadius;
    std::sort(kept.begin(), kept.end());
    const auto listed = [&](const SEntity* unit) { return std::binary_search(kept.begin(), kept.end(), unit); };
    for (SEntity* unit : world->TypeArray(EntityType::kPlane)) {
        // The inline matrix read: the same position without a call per unit.
        const float d2 = DistanceSquared(unit->GetWorldMatrix().Translation(), at);
        if (d2 >= enemy2 || unit == plane || listed(unit)) continue;
        const int32_t id = unit->Id();
        if (unit->party == plane->party) {
            if (d2 < friendly2) friendlyPlanes.push_back({unit, id});
        } else {
            enemyPlanes.push_back({unit, id});
        }
        if (d2 < near2) nearUnits.push_back({unit, id});
    }
    for (SEntity* unit : world->TypeArray(EntityType::kShip)) {
        const float d2 = DistanceSquared(unit->GetWorldMatrix().Translation(), at);
        if (d2 >= near2 || listed(unit)) continue;
        nearUnits.push_back({unit, unit->Id()});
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
            if (at.y - extraRadius >= 40.0f) continue;
            const MShip* ship = MShip::FromEntity(unit);
            const float hull2 = ship ? DistanceSquared(ship->ClampToHullBox(at), at) : d2;
            if (1000.0f > hull2 - b) return true;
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

namespace {

// The frame the avoidance looks out of: along the velocity when the plane slips sideways, else
// the plane's own.
void SteeringFrame(MPlane& plane, cVector3& right, cVector3& up, cVector3& forward) {
    const cMatrix4& m = plane.GetWorldMatrix();
    right = m.Axis(0);
    up = m.Axis(1);
    forward = m.Axis(2);
    cVector3 velocity;
    plane.GetVelocity(velocity);
    const float speed = velocity.Length();
    if (speed <= 10.0f) return;
    const float sideways = std::fabs(cVector3::Dot(velocity, right));
    if (sideways <= 0.1f * speed) return;
    cVector3 f = velocity * (1.0f / speed);
    if (std::fabs(cVector3::Dot(f, up)) > 0.99f) return;
    cVector3 r;
    cVector3::Cross(r, up, f);
    Vec3NormalizeTo(r, r);
    cVector3 u;
    cVector3::Cross(u, f, r);
    right = r;
    up = u;
    forward = f;
}

bool Spans(float lo, float hi, float value) {
    return lo <= value && value <= hi;
}
bool Overlaps(float lo, float hi, float a, float b) {
    return hi > a && lo < b;
}

} // namespace

void MPlaneAwareness::AvoidNearUnits(PilotAvoidance& pilot, const SEntity* currentTarget) const {
    if (!plane) return;
    const int32_t state = plane->State();
    const bool flying = state == 7;
    const bool taxiing = state == 6;
    if ((!flying && !taxiing) || nearUnits.empty()) return;
    const MPlaneClass* cls = plane->Class();
    const float halfWidth = cls ? 0.5f * cls->width : 0.0f;
    const float halfHeight = cls ? 0.5f * cls->height : 0.0f;
    const float marginX = 1.2f * halfWidth;
    const float marginY = 1.5f * halfHeight;
    const float pitchSpd = cls && cls->pitchSpd > 0.0f ? cls->pitchSpd : 1.0f;
    const float ownRadius = CollisionRadiusOf(plane);
    cVector3 right, up, forward;
    SteeringFrame(*plane, right, up, forward);
    const cVector3 at = plane->GetWorldPosition();
    cVector3 velocity;
    plane->GetVelocity(velocity);
    const auto block = [&](BlockedDirections& set, float lo, float hi) {
        set.Add(lo, hi);
        pilot.flags |= PilotAvoidance::kAvoidFlag;
    };
    for (const Member& member : nearUnits) {
        if (!IsLive(member) || member.entity == plane || member.entity == currentTarget) continue;
        SEntity* unit = member.entity;
        cVector3 otherVelocity;
        unit->GetVelocity(otherVelocity);
        cVector3 rel = unit->GetWorldPosition() - at;
        const cVector3 relVelocity = otherVelocity - velocity;
        // Only units that come closer at the present velocities.
        if (!(cVector3::Dot(rel, relVelocity) < 0.0f)) continue;
        if (unit->IsType(EntityType::kShip)) {
            const auto* ship = dynamic_cast<const MVehicle*>(unit);
            const MVehicleClass* shipClass = ship ? ship->VehicleClass() : nullptr;
            const float shipHeight = shipClass ? shipClass->height : 0.0f;
            if (at.y > shipHeight + 5.0f) continue;
            // Measured to the hull's nearest point: a long hull is near well before its centre.
            const MShip* hullOwner = MShip::FromEntity(unit);
            const cVector3 toHull = hullOwner ? hullOwner->ClampToHullBox(at) - at : rel;
            const float centreDistance = rel.Length();
            const float d = std::max(toHull.Length() - (ownRadius + 5.0f), 1.0f);
            const float closing =
                centreDistance > 0.0f ? -cVector3::Dot(rel, relVelocity) / centreDistance : 0.0f;
            if (d / std::max(closing, 1.0f) > 1.5f / pitchSpd) continue;
            const auto shrink = [](float v, float margin) {
                return v > margin ? v - margin : v < -margin ? v + margin : 0.0f;
            };
            const float x = shrink(cVector3::Dot(toHull, right), marginX);
            const float y = shrink(cVector3::Dot(toHull, up), marginY);
            // The ship's box along its own axes, seen in the steering frame.
            const cMatrix4& sm = unit->GetWorldMatrix();
            const float half[3] = {shipClass ? 0.5f * shipClass->width : 0.0f, 0.5f * shipHeight,
                                   shipClass ? 0.5f * shipClass->length : 0.0f};
            float ex = 0.0f, ey = 0.0f;
            for (int32_t i = 0; i < 3; ++i) {
                ex += std::fabs(cVector3::Dot(sm.Axis(i), right)) * half[i];
                ey += std::fabs(cVector3::Dot(sm.Axis(i), up)) * half[i];
            }
            float scale = (0.5f / pitchSpd) * d;
            if (taxiing) scale *= 1.4f;
            const auto end = [&](float v) { return std::clamp(v / scale, -1.1f, 1.1f); };
            float hLo = end(x - ex), hHi = end(x + ex);
            const float vLo = end(y - ey), vHi = end(y + ey);
            if (taxiing && Spans(hLo, hHi, 0.0f)) {
                hLo = std::min(hLo, -0.2f);
                hHi = std::max(hHi, 0.2f);
                pilot.powerDemandSet = true;
                pilot.powerDemand = MapClamped(plane->GetSpeed(), 3.0f, 8.0f, 1.0f, -1.0f);
            }
            if (Overlaps(hLo, hHi, -1.0f, 1.0f) && Spans(vLo, vHi, 0.0f)) block(pilot.horizontal, hLo, hHi);
            if (flying && Overlaps(vLo, vHi, -1.0f, 1.0f) && Spans(hLo, hHi, 0.0f)) block(pilot.vertical, vLo, vHi);
            continue;
        }
        if (!unit->IsType(EntityType::kPlane)) continue;
        const float r = ownRadius + CollisionRadiusOf(unit);
        const float relSpeed = relVelocity.Length();
        const float s = std::clamp(relSpeed, 2.0f, 80.0f);
        float distance = rel.Length();
        if (distance > r && (distance - r) / s > 5.0f) continue;
        float t = 0.0f;
        if (distance > r && relSpeed > 0.0f) {
            const cVector3 direction = relVelocity * (1.0f / relSpeed);
            const float along = -cVector3::Dot(rel, direction);
            rel = rel + direction * along;
            t = along / s;
            distance = rel.Length();
        }
        const float ahead = cVector3::Dot(rel, forward);
        float k =
            MapClamped(r > 0.0f ? distance / r : 0.0f, 0.8f, 1.6f, 1.25f, 0.0f) * MapClamped(t, 0.5f, 5.0f, 1.6f, 0.0f);
        if (ahead < 0.0f) k -= 0.5f;
        if (!(k > 0.0f)) continue;
        const float across = std::max(distance, r);
        const float x = across > 0.0f ? cVector3::Dot(rel, right) / across : 0.0f;
        const float y = across > 0.0f ? cVector3::Dot(rel, up) / across : 0.0f;
        const bool hOneSide = x - k > 0.0f || x + k < 0.0f;
        const bool vOneSide = y - k > 0.0f || y + k < 0.0f;
        const bool hSpans = Spans(x - k, x + k, 0.0f);
        const bool vSpans = Spans(y - k, y + k, 0.0f);
        if (hOneSide || vSpans) block(pilot.horizontal, x - k, x + k);
        if (vOneSide || hSpans) block(pilot.vertical, y - k, y + k);
        if (x + k > -0.3f && x - k < 0.3f && y + k > -0.3f && y - k < 0.3f && s < 35.0f && ahead > 0.0f && t < 2.0f) {
            pilot.powerDemandSet = true;
            pilot.powerDemand = MapClamped(s, 3.0f, 15.0f, 1.0f, -1.0f);
        }
    }
}
