#include "units/weapons/AAGunnerBot.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "units/BotClass.h"
#include "units/BulletClass.h"
#include "units/naval/ShipGlobals.h"
#include "units/Vehicle.h"
#include "units/classes/PlatformDef.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/FireMode.h"
#include "units/devices/TurningGun.h"
#include "units/net/NetEntity.h"
#include "units/weapons/GunnerAim.h"
#include "units/weapons/LeadPrediction.h"

#include <algorithm>
#include <cmath>

float MAAGunnerBot::ErrorTimerScale(int32_t level) {
    return LerpClamped(0.0f, 1.0f, 6.0f, 0.2f, static_cast<float>(level));
}

const AAGunnerBotParams& MAAGunnerBot::Params() const {
    static const AAGunnerBotParams none{};
    const auto* cls = dynamic_cast<const MAAGunnerBotClass*>(botClass);
    return cls ? cls->Params(level) : none;
}

float MAAGunnerBot::GetBulletThrowMul() const {
    return Params().bulletThrowMul;
}

void MAAGunnerBot::AttachToGun(MGun* host) {
    AttachToHost(host);
    gun = host;
    errorTimer = 0.0f;
    angleError[0] = angleError[1] = angleErrorRate[0] = angleErrorRate[1] = 0.0f;
}

void MAAGunnerBot::ClearTarget() {
    MBot::ClearTarget();
    if (gun && IsSeatComputerControlled(kGunSeat)) gun->SetContinuousFire(false);
}

void MAAGunnerBot::SetTargetEntity(SEntity* entity) {
    if (!entity) {
        ClearTarget();
        return;
    }
    MBot::SetTargetEntity(entity);
}

bool MAAGunnerBot::CanTarget(SEntity* entity) {
    if (!entity || !gun) return false;
    if (entity->IsType(EntityType::kFragile)) {
        const auto* fragile = dynamic_cast<const MFragile*>(entity);
        const MFragileClass* cls = fragile ? fragile->FragileClass() : nullptr;
        const MBulletClass* shell = CurrentShell(gun);
        // A target whose armour the gun cannot pierce is no target.
        if (cls && shell && cls->Armour() >= std::max(shell->damageMax, shell->blastDamageMax)) return false;
    }
    if (!TurretCanAimAt(gun, entity)) return false;
    return gun->CanFireAt(entity);
}

void MAAGunnerBot::Update(float dt) {
    SEntity* entity = GetTargetEntity();
    if (entity && !IsGunnerTargetValid(gun, entity)) {
        SetTargetEntity(nullptr);
        entity = nullptr;
    }
    UpdateIdleTime(dt, gun);
    if (!gun || !entity || !IsSeatComputerControlled(kGunSeat)) return;

    const MBulletClass* shell = CurrentShell(gun);
    const sInterceptAim aim = AimAtIntercept(gun, hostEntity, *entity, shell);
    const cVector3 turret = TurretPosition(gun);
    const cMatrix4 frame = OwnerInverse(gun);
    const float h = aim.heading, p = aim.pitch, D = aim.distance;

    errorTimer -= dt;
    if (errorTimer < 0.0f) {
        const AAGunnerBotParams& params = Params();
        errorTimer = RandomFloat(1, 3.0f, 8.0f) * ErrorTimerScale(level);
        float spread = 0.0f;
        if (params.angleDiffErrorRatio > 0.0f) {
            const cVector3 local = ChooseAimPoint(*entity, {0.8f, 0.5f, 0.8f}, {}, -1.0f, 1.0f, 1.0f, 1.0f);
            cVector3 q;
            TransformPoint(q, local, entity->GetWorldMatrix());
            q.y += 1.0f;
            float hq = 0.0f, pq = 0.0f;
            AimAnglesInFrame(q, turret, frame, pq, hq);
            spread = params.angleDiffErrorRatio * AngleSum(AngleDiff(hq, h), AngleDiff(pq, p));
        }
        spread += RandomFloat(1, 0.0f, params.constAngleError) * kPi / 180.0f;
        if (entity->IsType(EntityType::kShip)) {
            const auto& modifier = GetShipGlobals()->aaGunnerErrorModifier;
            const bool computer = MNetEntity::IsSlotFreeOrFlagged(*entity, MNetEntity::kRoleControllerBase);
            const float divisor = computer ? modifier.versusAI : modifier.versusPlayer;
            if (divisor != 0.0f) spread /= divisor;
        }
        lastSpread = spread;
        const float gh = RandomGaussian(1, 0.0f, spread);
        const float gp = RandomGaussian(1, 0.0f, spread);
        angleErrorRate[0] = (gh - angleError[0]) / errorTimer;
        angleErrorRate[1] = (gp - angleError[1]) / errorTimer;
    }
    for (int i = 0; i < 2; ++i)
        angleError[i] += angleErrorRate[i] * dt;
    const float limit = D > 0.0f ? kMaxSideError / D : kMaxSideError;
    for (int i = 0; i < 2; ++i)
        if (std::fabs(angleError[i]) > limit) {
            angleError[i] = std::clamp(angleError[i], -limit, limit);
            errorTimer = 1.0f;
            angleErrorRate[0] = -0.5f * angleError[0];
            angleErrorRate[1] = -0.5f * angleError[1];
        }
    aimHeading = AngleSum(h, angleError[0]);
    aimPitch = AngleSum(p, angleError[1]);
    if (aimPitch < 0.0f) aimPitch *= 0.5f;

    auto* turning = dynamic_cast<MTurningGun*>(gun);
    const MVehicle* owner = gun->Owner();
    firing =
        shell && turning && turning->SetTarget(aimHeading, aimPitch) && kRangeShare * shell->maxRange > D &&
        std::fabs(AngleDiff(gun->horizontalAngle, aimHeading)) + std::fabs(AngleDiff(gun->verticalAngle, aimPitch)) <
            kFireWindow &&
        !(owner && owner->IsWeaponHeld(MVehicle::kHoldAirDefence));
    gun->SetFireTarget(firing ? entity : nullptr);
    gun->SetContinuousFire(firing);
}

void MAAGunnerBot::Save(cPropertySink& writer) const {
    writer.BeginTable("_bot");
    SaveBase(writer);
    writer.WriteField("calcTick", cTypedValue::Float(calcTick));
    writer.WriteField("angleErrTick", cTypedValue::Float(errorTimer));
    writer.BeginTable("actAngleErr");
    writer.WriteField(cPropertyKey::Index(0), cTypedValue::Float(angleError[0]));
    writer.WriteField(cPropertyKey::Index(1), cTypedValue::Float(angleError[1]));
    writer.EndTable();
    writer.BeginTable("dAngleErr");
    writer.WriteField(cPropertyKey::Index(0), cTypedValue::Float(angleErrorRate[0]));
    writer.WriteField(cPropertyKey::Index(1), cTypedValue::Float(angleErrorRate[1]));
    writer.EndTable();
    writer.EndTable();
}

void MAAGunnerBot::Load(cPropertyVisitor& reader) {
    reader.EnterTable("_bot");
    LoadBase(reader);
    reader.ReadOr("calcTick", cTypedRef::Float(&calcTick), cTypedValue::Float(0.0f));
    reader.ReadOr("angleErrTick", cTypedRef::Float(&errorTimer), cTypedValue::Float(0.0f));
    reader.EnterTable("actAngleErr");
    reader.ReadOr(cPropertyKey::Index(0), cTypedRef::Float(&angleError[0]), cTypedValue::Float(0.0f));
    reader.ReadOr(cPropertyKey::Index(1), cTypedRef::Float(&angleError[1]), cTypedValue::Float(0.0f));
    reader.LeaveTable();
    reader.EnterTable("dAngleErr");
    reader.ReadOr(cPropertyKey::Index(0), cTypedRef::Float(&angleErrorRate[0]), cTypedValue::Float(0.0f));
    reader.ReadOr(cPropertyKey::Index(1), cTypedRef::Float(&angleErrorRate[1]), cTypedValue::Float(0.0f));
    reader.LeaveTable();
    reader.LeaveTable();
    gun = dynamic_cast<MGun*>(hostEntity);
}
