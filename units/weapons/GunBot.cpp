#include "units/weapons/GunBot.h"

#include "core/helpers/Interpolation.h"
#include "core/math/MathHelpers.h"
#include "core/math/Scalar.h"
#include "core/math/Vector3Checks.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "units/BotClass.h"
#include "units/BulletClass.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/FireMode.h"
#include "units/devices/TurningGun.h"
#include "units/entity/GunAiming.h"
#include "units/weapons/GunnerAim.h"

#include <cmath>

namespace {

constexpr int32_t kProjectileTorpedo = 10;
constexpr int32_t kProjectileDepthCharge = 11;

const MBulletClass* ShellOf(const MGun* gun) {
    const MDeviceClass* deviceClass = gun ? gun->DeviceClass() : nullptr;
    const MFireMode* mode = deviceClass ? deviceClass->fireModes.At(0) : nullptr;
    return mode ? mode->bulletClass : nullptr;
}

MVehicle* VehicleParent(const MGun* gun) {
    SEntity* parent = gun ? gun->parent : nullptr;
    return parent && parent->IsType(EntityType::kVehicle) ? dynamic_cast<MVehicle*>(parent) : nullptr;
}

bool IsWithinAngle(float a, float b, float tolerance) {
    return std::fabs(AngleDiff(a, b)) <= tolerance;
}

} // namespace

uint32_t HoldBitForProjectile(int32_t projectileType) {
    if (projectileType == kProjectileDepthCharge) return MVehicle::kHoldDepthCharges;
    if (projectileType == kProjectileTorpedo) return MVehicle::kHoldTorpedoes;
    return MVehicle::kHoldArtillery;
}

MGunBot::MGunBot(const MBotClass* botClass) : MBot(botClass) {}

const ArtilleryGunnerBotParams& MGunBot::Params() const {
    static const ArtilleryGunnerBotParams none{};
    const auto* cls = dynamic_cast<const MArtilleryGunnerBotClass*>(botClass);
    return cls ? cls->Params(level) : none;
}

float MGunBot::GetBulletThrowMul() const {
    const MArtillerySubDirectorBotClass* director = GetBotClassKinds().artillerySubDirector;
    return director ? director->Params(level).bulletThrowMul : 1.0f;
}

void MGunBot::AttachToGun(MGun* host) {
    AttachToHost(host);
    gun = host;
    ErrorOffset = cVector3{};
    calcErrTick = 0.0f;
    errPeriod = 1.0f;
    DrawError();
}

void MGunBot::DrawError() {
    for (int i = 0; i < 2; ++i)
        prevError[i] = error[i] = nextError[i];
    const ArtilleryGunnerBotParams& p = Params();
    const float u = RandomFloat(1, 0.0f, 1.0f);
    const float m = u > 0.0f ? RandomFloat(1, 0.0f, p.maxAngleError) * std::pow(u, p.power) : 0.0f;
    const float theta = RandomFloat(1, 0.0f, 6.2831855f);
    nextError[0] = std::sin(theta) * m;
    nextError[1] = std::cos(theta) * m;
}

void MGunBot::SetTargetEntity(SEntity* entity) {
    MBot::SetTargetEntity(entity);
    if (!gun || !IsSeatComputerControlled(kGunSeat)) return;
    gun->SetFireMode(0, false);
    if (!target.hasEntity) gun->SetContinuousFire(false);
}

bool MGunBot::CanTarget(SEntity* entity) {
    MVehicle* unit = VehicleParent(gun);
    const MBulletClass* shell = ShellOf(gun);
    if (!entity || !unit || !shell) return false;
    float pitch = 0.0f, yaw = 0.0f;
    if (!SolveBallistic(*unit, entity->GetWorldPosition(), gun->GetWorldPosition(), shell->v0, pitch, yaw))
        return false;
    auto* turning = dynamic_cast<MTurningGun*>(gun);
    if (turning && !turning->CanTurnTo(yaw, pitch)) return false;
    return gun->CanFireAt(entity);
}

void MGunBot::Update(float dt) {
    SEntity* entity = GetTargetEntity();
    if (entity && !IsGunnerTargetValid(gun, entity)) {
        SetTargetEntity(nullptr);
        entity = nullptr;
    }
    UpdateIdleTime(dt, gun);
    if (!gun || !HasTarget() || !IsSeatComputerControlled(kGunSeat)) return;
    const MBulletClass* shell = ShellOf(gun);
    const float v0 = shell ? shell->v0 : 0.0f;
    if (!(v0 > 0.0f)) return;

    calcErrTick -= dt;
    if (calcErrTick < 0.0f) {
        calcErrTick = errPeriod = RandomFloat(1, kGlideMin, kGlideMax);
        DrawError();
    }
    for (int i = 0; i < 2; ++i)
        error[i] = LerpClamped(0.0f, nextError[i], errPeriod, prevError[i], calcErrTick);

    const cVector3 gunPosition = gun->GetWorldPosition();
    cVector3 W;
    if (entity) {
        ApproachFloat(smoothedOffset.x, ErrorOffset.x, kOffsetRate * dt);
        ApproachFloat(smoothedOffset.y, ErrorOffset.y, kOffsetRate * dt);
        ApproachFloat(smoothedOffset.z, ErrorOffset.z, kOffsetRate * dt);
        pointRefreshTime -= dt;
        if (pointRefreshTime < 0.0f) {
            const ArtilleryGunnerBotParams& p = Params();
            pointRefreshTime = p.targetPointRefreshTime;
            aimPoint = ChooseAimPoint(*entity, {kAimScale, kAimScale, kAimScale}, {}, p.sectionTargetChance,
                                      p.engineRoomWeight, p.magazineWeight, p.fueltankWeight);
        }
        TransformPoint(W, aimPoint, entity->GetWorldMatrix());
        W = W + smoothedOffset;
        // Lead horizontally by the flight time of the low arc at this distance.
        const float d = (W - gunPosition).Length();
        const float x = d * kGravity / (v0 * v0);
        const float e0 = x > 1.0f ? 0.78539819f : SafeAsin(x) / 2.0f;
        const float speed = v0 * std::cos(e0) * (shell ? shell->speedFactor : 1.0f);
        if (speed > 0.0f) {
            const float t = d / speed;
            cVector3 velocity;
            entity->GetVelocity(velocity);
            W.x += velocity.x * t;
            W.z += velocity.z * t;
        }
    } else {
        W = target.GetPosition();
        smoothedOffset = cVector3{};
        pointRefreshTime = -1.0f;
    }
    lastAim = W;

    const float rx = W.x - gunPosition.x, rz = W.z - gunPosition.z;
    const bool inRange = std::sqrt(rx * rx + rz * rz) * kGravity / (v0 * v0) <= 1.0f;
    MVehicle* unit = VehicleParent(gun);
    if (inRange && unit) {
        float pitch = 0.0f, yaw = 0.0f;
        const bool ok = SolveBallistic(*unit, W, gunPosition, v0, pitch, yaw);
        gun->control.aimPoint = W;
        auto* turning = dynamic_cast<MTurningGun*>(gun);
        if (ok && turning) {
            const float ah = AngleSum(yaw, error[0]);
            const float ap = AngleSum(pitch, error[1]);
            if (turning->SetTarget(ah, ap) && !delayedFire && IsWithinAngle(gun->horizontalAngle, ah, kSettle) &&
                IsWithinAngle(gun->verticalAngle, ap, kSettle)) {
                delayedFire = true;
                fireDelayTime = RandomFloat(1, 0.0f, kFireDelayMax);
            }
        }
    }

    const MVehicle* owner = gun->Owner();
    const bool held = owner && owner->IsWeaponHeld(HoldBitForProjectile(shell ? shell->kind : 0));
    if (delayedFire && !held) {
        fireDelayTime -= dt;
        if (fireDelayTime < 0.0f) {
            gun->FireIfReady();
            delayedFire = false;
        }
    }
}

void MGunBot::Save(cPropertySink& writer) const {
    writer.BeginTable("_bot");
    SaveBase(writer);
    writer.BeginTable("Error");
    writer.WriteField(cPropertyKey::Index(0), cTypedValue::Float(error[0]));
    writer.WriteField(cPropertyKey::Index(1), cTypedValue::Float(error[1]));
    writer.EndTable();
    writer.WriteField("calcErrTick", cTypedValue::Float(calcErrTick));
    writer.WriteField("delayedFire", cTypedValue::Bool(delayedFire));
    writer.WriteField("fireDelayTime", cTypedValue::Float(fireDelayTime));
    writer.WriteField("ErrorOffset", cTypedValue::Pointer(kTypeVector3, &ErrorOffset));
    writer.EndTable();
}

void MGunBot::Load(cPropertyVisitor& reader) {
    reader.EnterTable("_bot");
    LoadBase(reader);
    reader.EnterTable("Error");
    reader.ReadOr(cPropertyKey::Index(0), cTypedRef::Float(&error[0]), cTypedValue::Float(0.0f));
    reader.ReadOr(cPropertyKey::Index(1), cTypedRef::Float(&error[1]), cTypedValue::Float(0.0f));
    reader.LeaveTable();
    reader.ReadOr("calcErrTick", cTypedRef::Float(&calcErrTick), cTypedValue::Float(0.0f));
    reader.ReadOr("delayedFire", cTypedRef::Bool(&delayedFire), cTypedValue::Bool(false));
    reader.ReadOr("fireDelayTime", cTypedRef::Float(&fireDelayTime), cTypedValue::Float(0.0f));
    cVector3 offset;
    const bool found = reader.HasField("ErrorOffset");
    reader.Read("ErrorOffset", cTypedRef::Vector3(&offset));
    if (found && IsFinite(offset)) ErrorOffset = offset;
    reader.LeaveTable();
    // The glide ends: the saved error holds until the next draw.
    for (int i = 0; i < 2; ++i) {
        if (!std::isfinite(error[i])) error[i] = 0.0f;
        prevError[i] = nextError[i] = error[i];
    }
    smoothedOffset = cVector3{};
    pointRefreshTime = -1.0f;
    gun = dynamic_cast<MGun*>(hostEntity);
}
