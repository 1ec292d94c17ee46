#include "units/naval/ShipWeaponQueries.h"

#include "core/math/Scalar.h"
#include "units/Bullet.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/Vehicle.h"
#include "units/classes/ShipClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "world/entity/WorldOperator.h"

namespace {

constexpr int32_t kTorpedoKind = 7;
constexpr float kMinThreatRadius = 25.0f;
// Slower than this a torpedo has stopped running.
constexpr float kMinRunSpeedSq = 0.01f;

} // namespace

const std::vector<MGun*>* GetWeaponGroup(const MVehicle& unit, int32_t kind) {
    if (kind < 0 || kind >= MVehicle::kGunFunctions) return nullptr;
    const std::vector<MGun*>& group = unit.gunLists[static_cast<size_t>(kind)];
    return group.empty() ? nullptr : &group;
}

int32_t ReadyTorpedoes(const MVehicle& unit) {
    int32_t ready = 0;
    for (const MGun* gun : unit.gunLists[kTorpedoKind]) {
        if (!gun->IsDestroyed()) ready += gun->CountBarrelsLoadedBy(0.0f);
    }
    return ready;
}

float ShotsToDestroy(const MVehicle& unit, const std::vector<MGun*>* group, float damage) {
    if (!group || group->empty()) return 0.0f;
    const MDeviceClass* deviceClass = group->front()->DeviceClass();
    return unit.HitsToDestroy(deviceClass ? deviceClass->GetDefaultBulletClass() : nullptr, damage);
}

bool TorpedoThreatens(SEntity& torpedo, SEntity& unit) {
    if (!torpedo.CheckStateFlags() || !unit.CheckStateFlags()) return false;
    cVector3 v;
    torpedo.GetVelocity(v);
    const float speedSq = v.x * v.x + v.z * v.z;
    if (speedSq < kMinRunSpeedSq) return false;
    const cVector3 from = torpedo.GetWorldPosition();
    const cVector3 at = unit.GetWorldPosition();
    const float dx = at.x - from.x;
    const float dz = at.z - from.z;
    // The point of the torpedo's course nearest the unit must lie ahead of it.
    const float t = (dx * v.x + dz * v.z) / speedSq;
    if (t < 0.0f) return false;
    const float ex = dx - v.x * t;
    const float ez = dz - v.z * t;
    const MShip* ship = MShip::FromEntity(&unit);
    const MShipClass* shipClass = ship ? ship->ShipClass() : nullptr;
    const float radius = FloatMax(kMinThreatRadius, shipClass ? 0.5f * shipClass->length : 0.0f);
    return ex * ex + ez * ez < radius * radius;
}

namespace {

template <typename Pick> int32_t CountThreats(SEntity& unit, Pick pick) {
    if (!unit.world) return 0;
    int32_t count = 0;
    for (SEntity* entity : unit.world->TypeList(EntityType::kTorpedo)) {
        MBullet* torpedo = MBullet::FromEntity(entity);
        if (torpedo && pick(torpedo->part.Owner()) && TorpedoThreatens(*torpedo, unit)) ++count;
    }
    return count;
}

} // namespace

int32_t CountProjectilesAt(const SEntity& shooter, SEntity& unit) {
    return CountThreats(unit, [&shooter](const SEntity* owner) { return owner == &shooter; });
}

int32_t CountIncomingProjectiles(SEntity& unit) {
    return CountThreats(unit, [&unit](const SEntity* owner) { return owner != &unit; });
}

float AccuracyFactor(const MShipGlobals& globals, int32_t kind, float length, float base, float modifier) {
    return base * globals.GetHitAccuracy(kind, length, modifier);
}
