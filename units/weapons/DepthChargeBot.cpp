#include "units/weapons/DepthChargeBot.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "units/BotClass.h"
#include "units/BulletClass.h"
#include "units/Vehicle.h"
#include "units/devices/Gun.h"
#include "units/weapons/DepthChargeClass.h"
#include "units/weapons/GunnerAim.h"

#include <algorithm>

const DepthChargeBotParams& MDepthChargeBot::Params() const {
    static const DepthChargeBotParams none{};
    const auto* cls = dynamic_cast<const MDepthChargeBotClass*>(botClass);
    return cls ? cls->Params(level) : none;
}

float MDepthChargeBot::GetBulletThrowMul() const {
    return Params().bulletThrowMul;
}

void MDepthChargeBot::AttachToGun(MGun* host) {
    AttachToHost(host);
    gun = host;
    thinkTimeLeft = 0.0f;
}

void MDepthChargeBot::SetTargetEntity(SEntity* entity) {
    if (!entity) {
        ClearTarget();
        return;
    }
    MBot::SetTargetEntity(entity);
}

void MDepthChargeBot::ClearTarget() {
    MBot::ClearTarget();
    if (gun && IsSeatComputerControlled(kGunSeat)) gun->SetContinuousFire(false);
}

bool MDepthChargeBot::CanTarget(SEntity* entity) {
    return entity && entity->IsType(EntityType::kSubmarine);
}

float MDepthChargeBot::SinkTime(float rackHeight, float targetHeight, float diveSpeed) {
    if (!(diveSpeed > 0.0f)) return 0.0f;
    return std::max((rackHeight - targetHeight - kFuseAbove) / diveSpeed, 0.0f);
}

bool MDepthChargeBot::InRange(float dNow2, float dPred2, float attackDist) {
    const float limit2 = std::max(kMinAttackDist * kMinAttackDist, attackDist * attackDist);
    return std::min(dNow2, dPred2) < limit2;
}

void MDepthChargeBot::Update(float dt) {
    SEntity* entity = GetTargetEntity();
    if (entity && !IsGunnerTargetValid(gun, entity)) {
        SetTargetEntity(nullptr);
        entity = nullptr;
    }
    UpdateIdleTime(dt, gun);
    bool paused = false;
    if (fireTimer > 0.0f) {
        fireTimer -= dt;
        paused = true;
    }
    if (!IsSeatComputerControlled(kGunSeat) || !gun || !entity) return;
    thinkTimeLeft -= dt;
    if (thinkTimeLeft > 0.0f) return;
    thinkTimeLeft = kThinkPeriod;

    const cVector3 H = gun->GetWorldPosition();
    const cVector3 T = entity->GetWorldPosition();
    if (T.y > kMinDepth) {
        gun->SetContinuousFire(false);
        return;
    }
    // A rack without a depth-charge class (a "DiveSpeed" of 0 is bad data) takes the target where
    // it is.
    const auto* charge = dynamic_cast<const MDepthCharge*>(CurrentShell(gun));
    const float t = SinkTime(H.y, T.y, charge ? charge->diveSpeed : 0.0f);
    cVector3 velocity;
    entity->GetVelocity(velocity);
    const cVector3 Tp = {T.x + velocity.x * t, T.y + velocity.y * t, T.z + velocity.z * t};
    auto horizontal2 = [&H](const cVector3& p) { return (p.x - H.x) * (p.x - H.x) + (p.z - H.z) * (p.z - H.z); };
    const DepthChargeBotParams& params = Params();
    const MVehicle* owner = gun->Owner();
    const bool fire = InRange(horizontal2(T), horizontal2(Tp), params.attackDist) && fireTimer <= 0.0f &&
                      !(owner && owner->IsWeaponHeld(MVehicle::kHoldDepthCharges));
    gun->SetContinuousFire(fire);
    if (!fire) return;
    if (!paused) fireTimer -= dt;
    if (fireTimer < params.continuousFireTime) fireTimer = RandomFloat(1, params.fireDelayMin, params.fireDelayMax);
}

void MDepthChargeBot::Save(cPropertySink& writer) const {
    writer.BeginTable("_bot");
    SaveBase(writer);
    writer.WriteField("thinkTimeLeft", cTypedValue::Float(thinkTimeLeft));
    writer.EndTable();
}

void MDepthChargeBot::Load(cPropertyVisitor& reader) {
    reader.EnterTable("_bot");
    LoadBase(reader);
    reader.ReadOr("thinkTimeLeft", cTypedRef::Float(&thinkTimeLeft), cTypedValue::Float(0.0f));
    reader.LeaveTable();
    gun = dynamic_cast<MGun*>(hostEntity);
}
