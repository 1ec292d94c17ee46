#include "units/weapons/AAFlakBot.h"

#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "units/BotClass.h"
#include "units/BulletClass.h"
#include "units/Vehicle.h"
#include "units/devices/BulletGenParam.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/TurningGun.h"
#include "units/weapons/GunnerAim.h"
#include "units/weapons/LeadPrediction.h"
#include "world/update/WorldClock.h"

#include <cmath>
#include <memory>

namespace {

// +1 or -1 with equal chance.
float RandomSign() {
    return (RandomUInt(1) & 1u) ? 1.0f : -1.0f;
}

} // namespace

const AAFlakBotParams& MAAFlakBot::Params() const {
    static const AAFlakBotParams none{};
    const auto* cls = dynamic_cast<const MAAFlakBotClass*>(botClass);
    return cls ? cls->Params(level) : none;
}

float MAAFlakBot::GetBulletThrowMul() const {
    return Params().bulletThrowMul;
}

void MAAFlakBot::DrawShotErrors() {
    const AAFlakBotParams& p = Params();
    lastGood = p.goodRatio * 100.0f > RandomFloat(1, 0.0f, 100.0f);
    const float angleLow = lastGood ? p.angleErrMin : p.angleErrMax;
    const float angleHigh = lastGood ? p.angleErrMax : p.angleErrBad;
    const float distLow = lastGood ? p.distErrMin : p.distErrMax;
    const float distHigh = lastGood ? p.distErrMax : p.distErrBad;
    horzAngleError = RandomSign() * RandomFloat(1, angleLow, angleHigh) * kPi / 180.0f;
    vertAngleError = RandomSign() * RandomFloat(1, angleLow, angleHigh) * kPi / 180.0f;
    distError = RandomSign() * RandomFloat(1, distLow, distHigh);
    lastDrawTime = GetWorldClock().worldTime;
    if (gun) {
        auto param = std::make_unique<MFlakGenParam>();
        param->distErr = distError;
        gun->SetGenParam(std::move(param));
    }
}

void MAAFlakBot::AttachToGun(MGun* host) {
    AttachToHost(host);
    gun = host;
    DrawShotErrors();
}

void MAAFlakBot::SetTargetEntity(SEntity* entity) {
    if (!entity) {
        ClearTarget();
        return;
    }
    MBot::SetTargetEntity(entity);
    if (gun && IsSeatComputerControlled(kGunSeat)) {
        if (gun->ClassFunction() == DeviceFunction::kLightArtilleryFlak) gun->SetFireMode(1, false);
        DrawShotErrors();
    }
}

void MAAFlakBot::ClearTarget() {
    MBot::ClearTarget();
    if (gun && IsSeatComputerControlled(kGunSeat)) gun->SetContinuousFire(false);
}

bool MAAFlakBot::CanTarget(SEntity* entity) {
    if (!entity || !gun || !TurretCanAimAt(gun, entity)) return false;
    return gun->CanFireAt(entity);
}

float MAAFlakBot::LowAim(float pitch, bool plane) {
    if (plane) return pitch < 0.0f ? 0.0f : pitch;
    if (pitch < kLowAim) return (pitch + kLowAim) / 2.0f;
    return pitch;
}

void MAAFlakBot::Update(float dt) {
    SEntity* entity = GetTargetEntity();
    if (entity && !IsGunnerTargetValid(gun, entity)) {
        SetTargetEntity(nullptr);
        entity = nullptr;
    }
    UpdateIdleTime(dt, gun);
    firing = false;
    if (!IsSeatComputerControlled(kGunSeat) || !gun || !entity) return;

    const MBulletClass* shell = CurrentShell(gun);
    const sInterceptAim aim = AimAtIntercept(gun, hostEntity, *entity, shell);
    const float D = aim.distance;
    const float ah = aim.heading + horzAngleError;
    const float ap = LowAim(aim.pitch + vertAngleError, entity->IsType(EntityType::kPlane));
    if (auto* turning = dynamic_cast<MTurningGun*>(gun)) turning->SetTarget(ah, ap);
    if (gun->lastShotTime > lastDrawTime) DrawShotErrors();

    const MVehicle* owner = gun->Owner();
    firing = shell && D > shell->minRange && D < shell->maxRange &&
             std::fabs(AngleDiff(gun->horizontalAngle, ah)) < kFireWindow &&
             std::fabs(AngleDiff(gun->verticalAngle, ap)) < kFireWindow &&
             !(owner && owner->IsWeaponHeld(MVehicle::kHoldAirDefence));
    gun->SetFireTarget(firing ? entity : nullptr);
    gun->SetContinuousFire(firing);
}

void MAAFlakBot::Save(cPropertySink& writer) const {
    writer.BeginTable("_bot");
    SaveBase(writer);
    writer.WriteField("horzAngleError", cTypedValue::Float(horzAngleError));
    writer.WriteField("vertAngleError", cTypedValue::Float(vertAngleError));
    writer.WriteField("distError", cTypedValue::Float(distError));
    writer.EndTable();
}

void MAAFlakBot::Load(cPropertyVisitor& reader) {
    reader.EnterTable("_bot");
    LoadBase(reader);
    reader.ReadOr("horzAngleError", cTypedRef::Float(&horzAngleError), cTypedValue::Float(0.0f));
    reader.ReadOr("vertAngleError", cTypedRef::Float(&vertAngleError), cTypedValue::Float(0.0f));
    reader.ReadOr("distError", cTypedRef::Float(&distError), cTypedValue::Float(0.0f));
    reader.LeaveTable();
    lastDrawTime = 0.0f;
    gun = dynamic_cast<MGun*>(hostEntity);
}
