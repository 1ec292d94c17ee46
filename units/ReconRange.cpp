#include "units/ReconRange.h"

#include "world/GameWorld.h"
#include "core/math/Scalar.h"
#include "environment/Environment.h"
#include "world/PowerupManager.h"
#include "units/ReconClass.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"

#include <cmath>
#include <vector>

namespace {

// The squared horizontal distance; the height is ignored.
float HorizontalDistanceSq(const cReconSighting& sighting) {
    const float dx = sighting.targetPosition.x - sighting.observerPosition.x;
    const float dz = sighting.targetPosition.z - sighting.observerPosition.z;
    return dx * dx + dz * dz;
}

bool InSector(const cReconEntry& entry, const cReconSighting& sighting) {
    const float dx = sighting.targetPosition.x - sighting.observerPosition.x;
    const float dz = sighting.targetPosition.z - sighting.observerPosition.z;
    const float bearing = std::atan2(dx, dz);
    return std::fabs(AngleDiff(bearing, sighting.observerHeading)) <= entry.angle;
}

// Whether the entry's sensor type is one the caller counts; types outside 0..31 never count.
bool TypeCounts(const cReconEntry& entry, int32_t mask) {
    return entry.rawType >= 0 && entry.rawType < 32 && ((static_cast<uint32_t>(mask) >> entry.rawType) & 1u) != 0;
}

float BaseScale(const cReconFactors& factors) {
    return factors.powerup * factors.powerup * factors.modifierSq * factors.recon * factors.recon;
}

} // namespace

bool ComputeDetectionGain(const ReconClass& recon, int32_t observerKind, int32_t targetKind,
                          const cReconSighting& sighting, const cReconFactors& factors, int32_t mask, float elapsed,
                          float current, float* gain) {
    float scale = BaseScale(factors);
    if (factors.submergedTarget) scale *= factors.sonar * factors.sonar;
    const float q = HorizontalDistanceSq(sighting) / scale;
    float best = 0.0f;
    bool any = false;
    for (const cReconEntry& entry : recon.Entries(observerKind, targetKind)) {
        if (!(q <= entry.distSq) || !TypeCounts(entry, mask)) continue;
        if (entry.hasAngle && !InSector(entry, sighting)) continue;
        any = true;
        float g = entry.gainHalf * elapsed;
        if (current + g > entry.maxValue) g = entry.maxValue - current;
        if (g > best) best = g;
    }
    if (gain) *gain = best;
    return any;
}

bool IsInReconRange(const ReconClass& recon, const cReconSighting& sighting, const cReconFactors& factors,
                    int32_t mask) {
    const float q = HorizontalDistanceSq(sighting) / BaseScale(factors);
    const float sonarSq = factors.sonar * factors.sonar;
    for (int32_t observer = 0; observer < ReconKind::kCount; ++observer) {
        const float reach = observer == ReconKind::kUnderwater ? q / sonarSq : q;
        for (int32_t subject = 0; subject < ReconKind::kCount; ++subject) {
            for (const cReconEntry& entry : recon.Entries(observer, subject)) {
                if (!(reach <= entry.distSq) || !TypeCounts(entry, mask)) continue;
                if (!entry.hasAngle || InSector(entry, sighting)) return true;
            }
        }
    }
    return false;
}

namespace {

const ReconClass* ReconClassOf(SEntity* unit) {
    const auto* vehicle = unit && unit->IsType(EntityType::kVehicle) ? dynamic_cast<MVehicle*>(unit) : nullptr;
    const MVehicleClass* vehicleClass = vehicle ? vehicle->VehicleClass() : nullptr;
    return vehicleClass ? vehicleClass->reconClass.Get() : nullptr;
}

// The factors of the running game for the observer; the target's modifier is left at 1.
cReconFactors GameFactors(const SEntity* observer) {
    cReconFactors factors;
    factors.powerup = MPowerupManager::GetMultiplierChecked(kReconPowerupKind, observer);
    if (const MEnvironment* environment = g_World ? g_World->Environment() : nullptr) {
        factors.recon = environment->simplifiedReconMultiplier;
        factors.sonar = environment->simplifiedSonarMultiplier;
    }
    return factors;
}

// Where the unit stands and the bearing of its forward axis, atan2(x, z).
void Place(SEntity* observer, cVector3& position, float& heading) {
    const cMatrix4& world = observer->GetWorldMatrix();
    position = world.Translation();
    heading = std::atan2(world.m[2][0], world.m[2][2]);
}

} // namespace

bool IsInReconRange(SEntity* observer, SEntity* target, int32_t mask) {
    const ReconClass* recon = ReconClassOf(observer);
    if (!recon || !target) return false;
    cReconFactors factors = GameFactors(observer);
    const auto* vehicle = target->IsType(EntityType::kVehicle) ? dynamic_cast<MVehicle*>(target) : nullptr;
    if (const MVehicleClass* targetClass = vehicle ? vehicle->VehicleClass() : nullptr)
        factors.modifierSq = targetClass->reconModifierSquared;
    cReconSighting sighting;
    Place(observer, sighting.observerPosition, sighting.observerHeading);
    sighting.targetPosition = target->GetWorldPosition();
    return IsInReconRange(*recon, sighting, factors, mask);
}

bool IsPositionInReconRange(SEntity* observer, const cVector3& position, int32_t mask) {
    const ReconClass* recon = ReconClassOf(observer);
    if (!recon) return false;
    cVector3 at;
    float heading = 0.0f;
    Place(observer, at, heading);
    return IsPositionInReconRange(*recon, at, heading, position, GameFactors(observer), mask);
}
