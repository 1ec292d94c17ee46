#include "units/entity/GunAiming.h"

#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "units/BulletClass.h"
#include "units/Vehicle.h"
#include "units/devices/Device.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "world/SpatialGrid.h"
#include "world/WorldLighting.h"
#include "world/entity/HitRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kShellGravity = 9.81f;
constexpr float kUnreachablePitch = 0.7853982f;

const MBulletClass* FirstShell(const MGun& mount) {
    const MDeviceClass* deviceClass = mount.DeviceClass();
    const MFireMode* mode = deviceClass ? deviceClass->fireModes.At(0) : nullptr;
    return mode ? mode->bulletClass : nullptr;
}

// The direction turned into the unit's frame (rotation only).
cVector3 ToUnitFrame(MVehicle& unit, const cVector3& d) {
    const cMatrix4& inv = unit.GetInverseWorldMatrix();
    return {d.x * inv.m[0][0] + d.y * inv.m[1][0] + d.z * inv.m[2][0],
            d.x * inv.m[0][1] + d.y * inv.m[1][1] + d.z * inv.m[2][1],
            d.x * inv.m[0][2] + d.y * inv.m[1][2] + d.z * inv.m[2][2]};
}

// Yaw (negated, as the mounts count it) and pitch of a direction in the unit's frame.
void DirectionAngles(MVehicle& unit, const cVector3& worldDirection, float& yaw, float& pitch) {
    cVector3 local = ToUnitFrame(unit, worldDirection);
    Vec3NormalizeTo(local, local);
    if (local.y > 1.0f)
        pitch = kHalfPi;
    else if (local.y < -1.0f)
        pitch = -kHalfPi;
    else
        pitch = std::asin(local.y);
    yaw = WrapAngle(-std::atan2(local.x, local.z));
    pitch = WrapAngle(pitch);
}

float Finite(float value) {
    if (std::isfinite(value)) return value;
    if (std::isnan(value)) return 0.0f;
    return value > 0.0f ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
}

// Rays from the network may carry any value: the grid is asked only about segments well inside
// the range its cells can index.
bool Queryable(const cVector3& a, const cVector3& b) {
    constexpr float kLimit = 1e6f;
    for (float v : {a.x, a.y, a.z, b.x, b.y, b.z})
        if (!(std::fabs(v) < kLimit)) return false;
    return true;
}

// How far along the ray (from its start, unit direction) it leaves the box; 0 when it never
// does ahead of the start.
float BoxExit(const cVector3& start, const cVector3& direction, const cVector3& boxMin, const cVector3& boxMax) {
    float exit = std::numeric_limits<float>::max();
    const float o[3] = {start.x, start.y, start.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {boxMin.x, boxMin.y, boxMin.z};
    const float hi[3] = {boxMax.x, boxMax.y, boxMax.z};
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0.0f) continue;
        const float a = (lo[axis] - o[axis]) / d[axis];
        const float b = (hi[axis] - o[axis]) / d[axis];
        exit = std::min(exit, std::max(a, b));
    }
    return exit < std::numeric_limits<float>::max() && exit > 0.0f ? exit : 0.0f;
}

bool PartOf(const SEntity* entity, const MVehicle& unit) {
    for (; entity; entity = entity->parent)
        if (entity == &unit) return true;
    return false;
}

// The firing unit is no aim point, hull or any of its pieces: a camera behind and above it looks
// over its superstructure, and aiming low must not stop the ray on its own funnel or bow. A ray
// that meets one of its pieces goes on from just past it.
bool QueryGrid(MVehicle& unit, const cVector3& start, const cVector3& end, cVector3& out, SEntity** struck = nullptr) {
    if (!Queryable(start, end)) return false;
    cSpatialGrid* grid = GetSpatialGrid();
    if (!grid) return false;
    const auto* own = static_cast<const cSpatialGridItem*>(unit.GetGridItem());
    cVector3 direction;
    cVector3::Subtract(direction, end, start);
    const float length = direction.Length();
    if (!(length > 0.0f)) return false;
    direction = direction * (1.0f / length);
    constexpr float kStepPast = 0.05f;
    constexpr int32_t kMaxOwnPieces = 8;
    cVector3 from = start;
    for (int32_t tries = 0; tries <= kMaxOwnPieces; ++tries) {
        HitRecord hit;
        if (!grid->QuerySegment(from, end, own, hit)) return false;
        cVector3 offset;
        cVector3::Subtract(offset, hit.hitPoint, start);
        if (!(offset.LengthSquared() > 0.0f)) return false;
        if (!PartOf(hit.hitEntity, unit)) {
            out = hit.hitPoint;
            if (struck) *struck = hit.hitEntity;
            return true;
        }
        // On from where the ray leaves the piece's box (a ray that starts inside a box meets it
        // at once).
        float along = cVector3::Dot(offset, direction);
        if (const auto* item = static_cast<const cSpatialGridItem*>(hit.hitEntity->GetGridItem())) {
            cVector3 boxMin, boxMax;
            item->GetWorldBox(boxMin, boxMax);
            along = std::max(along, BoxExit(start, direction, boxMin, boxMax));
        }
        along += kStepPast;
        if (!(along < length)) return false;
        from = start + direction * along;
    }
    return false;
}

} // namespace

void LeadStruckPoint(MVehicle& unit, const MGun& mount, SEntity* struck, cVector3& point) {
    // A struck weapon mount stands for the entity it carries.
    if (struck && struck->IsType(MDevice::kTypeCode)) struck = struck->firstChild;
    const MBulletClass* shell = FirstShell(mount);
    if (!struck || !shell || mount.FireModeIndex() != 0) return;
    const float speed = shell->v0 * shell->speedFactor;
    if (!(speed > 0.0f)) return;
    cVector3 travel;
    cVector3::Subtract(travel, point, const_cast<MGun&>(mount).GetWorldPosition());
    const float time = travel.Length() / speed;
    if (!std::isfinite(time)) return;
    // The point keeps its place on the entity while the entity moves on for the shell's flight; a
    // ship carries it round its turn as well.
    cVector3 moved;
    auto* ship = struck->IsType(EntityType::kShip) ? dynamic_cast<MVehicle*>(struck) : nullptr;
    if (ship) {
        cVector3 carried;
        ship->PredictCarriedPoint(point, time, carried);
        moved = cVector3{carried.x - point.x, carried.y - point.y, carried.z - point.z};
    } else {
        cVector3 predicted;
        struck->PredictPosition(predicted, time);
        const cVector3 now = struck->GetWorldPosition();
        moved = cVector3{predicted.x - now.x, predicted.y - now.y, predicted.z - now.z};
    }
    const MDeviceClass* deviceClass = mount.DeviceClass();
    if (deviceClass && deviceClass->addsSpeed) {
        // The shell takes the firer's speed: the lead is relative to the firer.
        cVector3 own;
        unit.GetVelocity(own);
        moved = cVector3{moved.x - own.x * time, moved.y - own.y * time, moved.z - own.z * time};
    }
    const cVector3 led{point.x + moved.x, point.y + moved.y, point.z + moved.z};
    if (std::isfinite(led.x) && std::isfinite(led.y) && std::isfinite(led.z)) point = led;
}

namespace {} // namespace

void ComputeAimPoint(MVehicle& unit, const cVector3& origin, const cVector3& dir, cVector3& out, const MGun& mount) {
    if (origin.y < 0.0f) {
        out = origin;
        return;
    }
    const MBulletClass* shell = FirstShell(mount);
    float reach = shell ? shell->maxRange : 0.0f;
    if (dir.y < 0.0f) reach = std::min(reach, -origin.y / dir.y);
    const cVector3 end{origin.x + dir.x * reach, origin.y + dir.y * reach, origin.z + dir.z * reach};
    SEntity* struck = nullptr;
    const bool found = reach > 0.0f && QueryGrid(unit, origin, end, out, &struck);
    if (found) LeadStruckPoint(unit, mount, struck, out);
    if (!found) {
        if (dir.y >= 0.0f) {
            cVector3 flat{dir.x, 0.0f, dir.z};
            if (flat.LengthSquared() > 0.0f) Vec3NormalizeTo(flat, flat);
            out = cVector3{origin.x + flat.x * kFarAimDistance, origin.y, origin.z + flat.z * kFarAimDistance};
        } else {
            const float t = origin.y / dir.y;
            out = cVector3{origin.x - dir.x * t, origin.y - dir.y * t, origin.z - dir.z * t};
        }
    }
    out = cVector3{Finite(out.x), Finite(out.y), Finite(out.z)};
}

void ComputeAirAimPoint(MVehicle& unit, const MGun& mount, const cVector3& origin, float heading, float pitch,
                        SEntity* target, cVector3& out) {
    const MBulletClass* shell = FirstShell(mount);
    const cVector3 mountPosition = const_cast<MGun&>(mount).GetWorldPosition();
    const cVector3 dir = Vec3FromPitchHeading(pitch, heading);
    if (target) {
        // Lead: the target's position when a shell at V0 would reach it.
        const cVector3 at = target->GetWorldPosition();
        cVector3 offset;
        cVector3::Subtract(offset, at, mountPosition);
        const float speed = shell && shell->v0 > 0.0f ? shell->v0 : 0.0f;
        const float time = speed > 0.0f ? offset.Length() / speed : 0.0f;
        target->PredictPosition(out, time);
        if (unit.antiAirAddsSpeed) {
            cVector3 own;
            unit.GetVelocity(own);
            out = cVector3{out.x - own.x * time, out.y - own.y * time, out.z - own.z * time};
        }
        return;
    }
    if (origin.x != 0.0f || origin.z != 0.0f) {
        const cVector3 end{origin.x + dir.x * 1000.0f, origin.y + dir.y * 1000.0f, origin.z + dir.z * 1000.0f};
        if (QueryGrid(unit, origin, end, out)) return;
    }
    cVector3 toMount;
    cVector3::Subtract(toMount, mountPosition, origin);
    const float along = cVector3::Dot(toMount, dir);
    const cVector3 nearest{origin.x + dir.x * along, origin.y + dir.y * along, origin.z + dir.z * along};
    cVector3 gap;
    cVector3::Subtract(gap, mountPosition, nearest);
    const float range = shell ? shell->maxRange : 0.0f;
    const float beyond = std::sqrt(std::max(range * range - gap.LengthSquared(), range * range / 9.0f));
    out = cVector3{nearest.x + dir.x * beyond, nearest.y + dir.y * beyond, nearest.z + dir.z * beyond};
    if (origin.y > 0.0f && out.y < 0.0f) {
        // Pulled back along the ray to the water.
        float drop = origin.y - out.y;
        if (std::fabs(drop) < 1.0f) drop = drop < 0.0f ? -1.0f : 1.0f;
        const float f = origin.y / drop;
        out = cVector3{origin.x + (out.x - origin.x) * f, 0.0f, origin.z + (out.z - origin.z) * f};
    }
}

bool SolveBallistic(MVehicle& unit, const cVector3& P, const cVector3& G, float v, float& pitch, float& yaw) {
    cVector3 d;
    cVector3::Subtract(d, P, G);
    const float h = std::sqrt(d.x * d.x + d.z * d.z);
    const float worldYaw = std::atan2(d.x, d.z);
    bool reachable = false;
    float worldPitch = kUnreachablePitch;
    // Without a positive velocity or a horizontal distance there is no trajectory to solve for
    // (b would be 0, and the solution divides by it).
    if (v > 0.0f && h > 0.0f) {
        const float b = h * h * kShellGravity / (2.0f * v * v);
        const float k = h * h - 4.0f * b * (b + d.y);
        if (k >= 0.0f && b > 0.0f) {
            worldPitch = std::atan((h - std::sqrt(k)) / (2.0f * b));
            reachable = true;
        }
    }
    DirectionAngles(unit, Vec3FromPitchHeading(worldPitch, worldYaw), yaw, pitch);
    return reachable;
}

void AnglesInMountFrame(MVehicle& unit, const MGun& mount, const cVector3& P, float& yaw, float& pitch) {
    cVector3 d;
    cVector3::Subtract(d, P, const_cast<MGun&>(mount).GetWorldPosition());
    if (d.LengthSquared() <= 0.0f) d = cVector3{0.0f, 0.0f, 1.0f};
    DirectionAngles(unit, d, yaw, pitch);
}
