#include "ai/air/EvaluateAttackTarget.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "units/Vehicle.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

// The band along the playing area's edges in which the plane is pulled back inside.
constexpr float kBorderBand = 500.0f;
// A threat reaches this far beyond its guns' range.
constexpr float kReachMargin = 100.0f;
constexpr int32_t kRebuildCalls = 20;

// pi/2 - atan2(z, x), wrapped into [0, 2 pi).
float CompassHeading(float x, float z) {
    float h = kHalfPi - std::atan2(z, x);
    if (h < 0.0f) h += kTwoPi;
    if (h >= kTwoPi) h -= kTwoPi;
    return h;
}

// The threat radius (the largest gun range) and strength (the summed gun strengths) of a unit.
void ThreatValues(const SEntity* unit, float& reach, float& strength) {
    reach = 0.0f;
    strength = 0.0f;
    if (!unit->IsType(EntityType::kVehicle)) return;
    const auto* vehicle = static_cast<const MVehicle*>(unit);
    for (float r : vehicle->gunRange)
        reach = std::max(reach, r);
    for (float s : vehicle->gunStrength)
        strength += s;
}

void Rebuild(PilotThreatList& list, const SEntity& plane, float px, float pz) {
    list.threats.clear();
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return;
    for (SEntity* unit : world->TypeList(EntityType::kVehicle)) {
        if (unit == &plane || unit->party == plane.party || unit->deadMeat) continue;
        float reach;
        float strength;
        ThreatValues(unit, reach, strength);
        const cVector3 at = unit->GetWorldPosition();
        const float dx = px - at.x;
        const float dz = pz - at.z;
        if (std::sqrt(dx * dx + dz * dz) < reach + kReachMargin)
            list.threats.push_back(std::make_unique<cEntityLink>(unit));
    }
}

} // namespace

float EvaluateAttackTarget(PilotThreatList& threats, const cVector3& targetPoint, SEntity& plane, float goAwayDistance,
                           int32_t& side, float distance, float scale) {
    // Where the plane will be in 3 s.
    cVector3 velocity;
    plane.GetVelocity(velocity);
    const cVector3 position = plane.GetWorldPosition();
    const float px = position.x + 3.0f * velocity.x;
    const float pz = position.z + 3.0f * velocity.z;

    if (--threats.countdown < 0) {
        threats.countdown = kRebuildCalls;
        Rebuild(threats, plane, px, pz);
    }

    // Threat push: away from every unit in whose reach the plane flies, full within 70 % of the
    // reach, fading to nothing at its edge; its length is at most 3.
    float pushX = 0.0f;
    float pushZ = 0.0f;
    float strongest = -1.0f;
    for (const std::unique_ptr<cEntityLink>& link : threats.threats) {
        SEntity* unit = link->Target();
        if (!unit) continue;
        float reach;
        float strength;
        ThreatValues(unit, reach, strength);
        const cVector3 at = unit->GetWorldPosition();
        const float dx = px - at.x;
        const float dz = pz - at.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        const float outer = reach + kReachMargin;
        if (!(d > 1.0f && d < outer)) continue;
        const float k = LerpClamped(0.7f, 1.0f, 1.0f, 0.0f, d / outer);
        pushX += k * strength * dx / d;
        pushZ += k * strength * dz / d;
        strongest = std::max(strongest, strength);
    }
    if (strongest > 0.0f) {
        const float divisor = std::max(std::sqrt(pushX * pushX + pushZ * pushZ), strongest) / 3.0f;
        pushX /= divisor;
        pushZ /= divisor;
    }

    float wx = px - targetPoint.x;
    float wz = pz - targetPoint.z;
    const float length = std::sqrt(wx * wx + wz * wz);
    if (length > 0.0f) {
        wx /= length;
        wz /= length;
    } else {
        wx = 0.0f;
        wz = 0.0f;
    }

    float sx = wx;
    float sz = wz;
    const float beyond = distance - goAwayDistance;
    if (beyond > -200.0f) {
        const float v = beyond * scale;
        const float h = CompassHeading(wx, wz);
        if (strongest > 0.0f) {
            // The plane turns back on the side away from the threats.
            const float delta = AngleDiff(h, CompassHeading(pushX, pushZ));
            if (delta > 0.1f && side > 0) side = -1;
            if (delta < -0.1f && side < 0) side = 1;
        }
        const float turn = LerpClamped(-200.0f, 0.0f, 300.0f, kPi, v) * static_cast<float>(side);
        const float h2 = AngleSum(h, turn);
        const float weight = LerpClamped(-200.0f, 1.0f, 300.0f, 4.0f, v);
        sx = weight * std::sin(h2);
        sz = weight * std::cos(h2);
    }
    sx += pushX;
    sz += pushZ;

    // Border pull: within the band along an edge (or outside the area) towards the centre.
    if (g_World) {
        const cVector3& nw = g_World->playfield.NorthWest();
        const cVector3& se = g_World->playfield.SouthEast();
        const float minX = std::min(nw.x, se.x);
        const float maxX = std::max(nw.x, se.x);
        const float minZ = std::min(nw.z, se.z);
        const float maxZ = std::max(nw.z, se.z);
        if (maxX > minX && maxZ > minZ) {
            const float depth = std::max({px - (maxX - kBorderBand), (minX + kBorderBand) - px,
                                          pz - (maxZ - kBorderBand), (minZ + kBorderBand) - pz});
            if (depth > 0.0f) {
                const float cx = 0.5f * (minX + maxX) - px;
                const float cz = 0.5f * (minZ + maxZ) - pz;
                const float toCentre = std::sqrt(cx * cx + cz * cz);
                if (toCentre > 0.0f) {
                    sx += depth / 60.0f * cx / toCentre;
                    sz += depth / 60.0f * cz / toCentre;
                }
            }
        }
    }
    return CompassHeading(sx, sz);
}
