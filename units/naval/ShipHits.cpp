// The ship's hit handling: section damage, fire and leak, the torpedo's push and failures.
#include "units/naval/Ship.h"

#include "core/math/FloatToInt.h"
#include "core/random/RandomThreads.h"
#include "net/messages/ShipMsgs.h"
#include "units/Bullet.h"
#include "units/BulletClass.h"
#include "units/PlayerHitMark.h"
#include "units/PlayerUnit.h"
#include "units/air/Plane.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipHull.h"
#include "units/naval/ShipNetDelivery.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/PlayerRecord.h"
#include "world/ScoringEvents.h"
#include "world/entity/HitRecord.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <cmath>

namespace {

using ShipNetDelivery::kPostEverywhere;
constexpr int32_t kSectionDamage = 13;
constexpr int32_t kTorpedoType = 43;
constexpr int32_t kDepthChargeType = 44;
constexpr int32_t kSubmarineType = 8;

bool IsSession() {
    return g_World && g_World->session.Mode() != MMultiPlayer::kModeNone;
}

bool IsAuthority() {
    return !g_World || g_World->session.Mode() != MMultiPlayer::kModeClient;
}

// The leak of a hit: a tenth of its damage, at most 63 (the message's six bits).
void PostLeak(MShip* ship, float damage, const cVector3& worldPoint) {
    const int32_t n = FloatToInt(damage / 10.0f, 0, 63);
    if (n < 1) return;
    MShipLeakMsg message;
    message.entityId = ship->Id();
    message.leakIndex = static_cast<uint32_t>(n);
    TransformPoint(message.position, worldPoint, ship->GetInverseWorldMatrix());
    MNetEntity::PostMessage(ship, message, kPostEverywhere);
}

void PostRepairDamage(MShip* ship, int32_t system, float amount) {
    MShipRepairAddDamageMsg message;
    message.entityId = ship->Id();
    message.system = system;
    message.damage = amount;
    message.flag = true;
    MNetEntity::PostMessage(ship, message, kPostEverywhere);
}

cVector3 VelocityOf(SEntity* attacker) {
    cVector3 v;
    if (attacker) attacker->GetVelocity(v);
    return v;
}

} // namespace

int32_t MShip::HitClassOf(int32_t projectileKind) {
    switch (projectileKind) {
    case ProjectileType::kHeavyArtillery:
    case ProjectileType::kBomb:
    case ProjectileType::kTorpedo:
    case ProjectileType::kDepthCharge:
    case ProjectileType::kKamikaze:
    case ProjectileType::kDummyKamikazePlane:
    case ProjectileType::kWaterMine:
        return kHeavyHit;
    case ProjectileType::kMediumArtillery:
    case ProjectileType::kRocket:
        return kMediumHit;
    default:
        return kLightHit;
    }
}

bool MShip::HandleHit(HitRecord& hit) {
    // A projectile brings its class's leak and fire values; a plane that flew into the ship its
    // kamikaze charge's.
    const MBulletClass* cls = nullptr;
    if (const MBullet* projectile = MBullet::FromEntity(hit.sourceEntity))
        cls = projectile->bulletClass;
    else if (const MPlane* plane = MPlane::FromEntity(hit.sourceEntity))
        cls = plane->kamikazeBullet;
    return ApplyHit(hit, cls);
}

float MShip::DamageFactor() const {
    const MGlobals* globals = GetGlobals();
    if (!globals) return 1.0f;
    float factor = 1.0f;
    if (IsSession()) {
        factor = MGlobals::ForDifficulty(globals->playerDamageDivisors, 2);
    } else if (const PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr) {
        if (local->party == party)
            factor = MGlobals::ForDifficulty(globals->playerDamageDivisors, GetDifficultyIndex());
    }
    return std::isfinite(factor) ? factor : 1.0f;
}

bool MShip::ApplyHit(HitRecord& hit, const MBulletClass* projectileClass) {
    SEntity* attacker = hit.sourceEntity;
    const bool submarine = IsType(kSubmarineType);
    if (attacker && attacker->IsType(kDepthChargeType) && !submarine) return false;
    if (cScoringEvents* scoring = g_World ? g_World->Scoring() : nullptr)
        scoring->OnShipHit(this, hit, projectileClass ? projectileClass->InitialType() : 0);
    const MShipClass* cls = ShipClass();
    const float mass = cls ? cls->mass : 0.0f;
    bool damaged = false;
    if (hit.value != -1) {
        // Below the waterline the class's underwater armour, above it the vehicle's own.
        const float hitArmour = hit.hitPoint.y < 0.0f && cls ? cls->GetUnderwaterArmour() : armour;
        const float d1 = hit.GetDamageMargin(hitArmour);
        if (hit.zone == kSectionDamage && d1 > 0.0f && mass >= 100.0f && hull)
            hull->DamageSection(hit.value, VelocityOf(attacker), d1);
        const float d = d1 * DamageFactor();
        damageSmoke.sinceHit = 0.0f;
        if (attacker) {
            if (attacker->IsType(kTorpedoType) && mass > 500.0f && IsAuthority() && hull && hull->GetBody()) {
                cVector3 v = VelocityOf(attacker);
                const float flat = std::sqrt(v.x * v.x + v.z * v.z);
                if (flat > 0.0f) {
                    v.x /= flat;
                    v.z /= flat;
                }
                const cVector3 a = GetWorldMatrix().Axis(2);
                const float d0 = hit.GetDamageMargin(0.0f);
                const MShipGlobals* globals = GetShipGlobals();
                const float power = globals ? globals->physics.torpedoForcePower : 0.0f;
                const float p = mass > 0.0f && power != 0.0f ? std::pow(mass, 1.0f / power) : 0.0f;
                const float side = a.z * v.x - a.x * v.z;
                const float sign = side > 0.0f ? 1.0f : (side < 0.0f ? -1.0f : 0.0f);
                const float t = sign * (globals ? globals->physics.torpedoForce : 0.0f) * d0 * p;
                if (std::isfinite(t)) {
                    MShipAddTorqueMsg message;
                    message.entityId = Id();
                    message.torque = a * t;
                    MNetEntity::PostMessage(this, message, kPostEverywhere);
                }
            }
            if (projectileClass) {
                PostRepairDamage(this, 1, projectileClass->waterDamage);
                if (d > 0.0f && RandomFloat(1, 0.0f, 1.0f) < projectileClass->fireChance)
                    PostRepairDamage(this, 0, projectileClass->fireDamage);
            }
        }
        if (d > 0.0f) damageControl.TryFailureOnHit(hit, d);
        if (attacker && GetControlledEntity() == this)
            if (SEntity* shooter = hit.GetShooter()) ReportPlayerHitMark(shooter->GetWorldPosition());
        if (d > 0.0f && !submarine) PostLeak(this, d, hit.hitPoint);
        if (d > 0.0f) damaged = true;
    }
    for (size_t i = 0; i < hit.parts.size(); ++i) {
        const HitPart& part = hit.parts[i];
        const float di = hit.GetPartDamage(armour, static_cast<int32_t>(i));
        if (part.zone == kSectionDamage && di > 0.0f && mass >= 100.0f && hull)
            hull->DamageSection(part.value, VelocityOf(attacker), di);
        if (di > 0.0f && !submarine) PostLeak(this, di, hit.hitPoint);
        if (di > 0.0f) damaged = true;
    }
    if (damaged)
        lastClassHitTime[static_cast<size_t>(HitClassOf(projectileClass ? projectileClass->kind : 0))] =
            GetWorldClock().worldTime;
    return MVehicle::HandleHit(hit);
}
