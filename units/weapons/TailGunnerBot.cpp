#include "units/weapons/TailGunnerBot.h"

#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "units/BotClass.h"
#include "units/GameUnit.h"
#include "units/Vehicle.h"
#include "units/devices/TurningGun.h"
#include "units/weapons/GunnerAim.h"
#include "units/weapons/LeadPrediction.h"

#include <cmath>

const TailGunnerBotParams& MTailGunnerBot::Params() const {
    static const TailGunnerBotParams none{};
    const auto* cls = dynamic_cast<const MTailGunnerBotClass*>(botClass);
    return cls ? cls->Params(level) : none;
}

float MTailGunnerBot::GetBulletThrowMul() const {
    return Params().bulletThrowMul;
}

void MTailGunnerBot::AttachToGun(MGun* host) {
    AttachToHost(host);
    gun = host;
    actFireState = false;
    aimAngles[0] = aimAngles[1] = 0.0f;
    SetLevel(level);
}

void MTailGunnerBot::SetLevel(int32_t value) {
    MBot::SetLevel(value);
    const TailGunnerBotParams& params = Params();
    angleError = params.angleError;
    aimPeriodMin = params.aimPeriodMin;
    aimPeriodMax = params.aimPeriodMax;
    shootRange = params.shootRange;
    aimTime = RandomFloat(1, aimPeriodMin, aimPeriodMax);
}

void MTailGunnerBot::SetTargetEntity(SEntity* entity) {
    aimTime = -1.0f;
    if (!entity) {
        ClearTarget();
        return;
    }
    MBot::SetTargetEntity(entity);
}

void MTailGunnerBot::ClearTarget() {
    MBot::ClearTarget();
    if (gun && IsSeatComputerControlled(kGunSeat)) gun->SetContinuousFire(false);
}

bool MTailGunnerBot::CanTarget(SEntity* entity) {
    if (!entity || !gun || !TurretCanAimAt(gun, entity)) return false;
    return gun->CanFireAt(entity);
}

bool MTailGunnerBot::WantsFire(bool firing, float dist, float dev, float shootRange) {
    if (!firing) return dist < shootRange - kStartMargin && dev < kStartAngle;
    return !(dist > shootRange + kStopMargin || dev > kStopAngle);
}

void MTailGunnerBot::StepFireState(bool want, float dt) {
    if (want != nextFireState) {
        nextFireState = want;
        fireDelay = want ? kStartDelay : kStopDelay;
    } else if (fireDelay >= 0.0f) {
        fireDelay -= dt;
        if (fireDelay <= 0.0f) actFireState = nextFireState;
    }
}

void MTailGunnerBot::Update(float dt) {
    SEntity* entity = GetTargetEntity();
    if (entity && !IsGunnerTargetValid(gun, entity)) {
        SetTargetEntity(nullptr);
        entity = nullptr;
    }
    UpdateIdleTime(dt, gun);
    if (!IsSeatComputerControlled(kGunSeat)) return;
    // A unit whose commander holds its anti-aircraft fire takes the target away (planes have none).
    if (entity && gun) {
        MGameUnit* command = gun->Owner() ? GetCommandComponent(gun->Owner()) : nullptr;
        if (command && !command->aaEnabled) {
            SetTargetEntity(nullptr);
            entity = nullptr;
        }
    }
    if (!gun || !entity) return;

    cVector3 W;
    TransformPoint(W, aimPoint, entity->GetWorldMatrix());
    const cVector3 turret = TurretPosition(gun);
    aimTime -= dt;
    if (aimTime < 0.0f) {
        const TailGunnerBotParams& params = Params();
        aimPoint = ChooseAimPoint(*entity, {kAimScale, kAimScale, kAimScale}, {}, params.sectionTargetChance,
                                  params.engineRoomWeight, params.magazineWeight, params.fueltankWeight);
        TransformPoint(W, aimPoint, entity->GetWorldMatrix());
        AimAnglesInFrame(W, turret, OwnerInverse(gun), aimAngles[1], aimAngles[0]);
        // The error is never negative.
        aimAngles[0] += RandomFloat(1, 0.0f, angleError) * kPi / 180.0f;
        aimAngles[1] += RandomFloat(1, 0.0f, angleError) * kPi / 180.0f;
        aimTime = RandomFloat(1, aimPeriodMin, aimPeriodMax);
    }
    if (auto* turning = dynamic_cast<MTurningGun*>(gun)) turning->SetTarget(aimAngles[0], aimAngles[1]);

    const float dist = (W - turret).Length();
    const float dev = std::fabs(AngleDiff(gun->horizontalAngle, aimAngles[0])) +
                      std::fabs(AngleDiff(gun->verticalAngle, aimAngles[1]));
    StepFireState(WantsFire(actFireState, dist, dev, shootRange), dt);
    gun->SetFireTarget(actFireState ? entity : nullptr);
    gun->SetContinuousFire(actFireState);
}

void MTailGunnerBot::Save(cPropertySink& writer) const {
    writer.BeginTable("_bot");
    SaveBase(writer);
    writer.WriteField("actFireState", cTypedValue::Bool(actFireState));
    writer.WriteField("nextFireState", cTypedValue::Bool(nextFireState));
    writer.WriteField("fireDelay", cTypedValue::Float(fireDelay));
    writer.WriteField("horzAngleError", cTypedValue::Float(horzAngleError));
    writer.WriteField("vertAngleError", cTypedValue::Float(vertAngleError));
    writer.WriteField("aimTime", cTypedValue::Float(aimTime));
    writer.BeginTable("tr");
    writer.WriteField(cPropertyKey::Index(0), cTypedValue::Float(aimAngles[0]));
    writer.WriteField(cPropertyKey::Index(1), cTypedValue::Float(aimAngles[1]));
    writer.EndTable();
    writer.WriteField("angleError", cTypedValue::Float(angleError));
    writer.WriteField("aimPeriodMin", cTypedValue::Float(aimPeriodMin));
    writer.WriteField("aimPeriodMax", cTypedValue::Float(aimPeriodMax));
    writer.WriteField("shootRange", cTypedValue::Float(shootRange));
    writer.EndTable();
}

void MTailGunnerBot::Load(cPropertyVisitor& reader) {
    reader.EnterTable("_bot");
    LoadBase(reader);
    reader.ReadOr("actFireState", cTypedRef::Bool(&actFireState), cTypedValue::Bool(false));
    reader.ReadOr("nextFireState", cTypedRef::Bool(&nextFireState), cTypedValue::Bool(false));
    reader.ReadOr("fireDelay", cTypedRef::Float(&fireDelay), cTypedValue::Float(0.0f));
    reader.ReadOr("horzAngleError", cTypedRef::Float(&horzAngleError), cTypedValue::Float(0.0f));
    reader.ReadOr("vertAngleError", cTypedRef::Float(&vertAngleError), cTypedValue::Float(0.0f));
    reader.ReadOr("aimTime", cTypedRef::Float(&aimTime), cTypedValue::Float(-1.0f));
    reader.EnterTable("tr");
    reader.ReadOr(cPropertyKey::Index(0), cTypedRef::Float(&aimAngles[0]), cTypedValue::Float(0.0f));
    reader.ReadOr(cPropertyKey::Index(1), cTypedRef::Float(&aimAngles[1]), cTypedValue::Float(0.0f));
    reader.LeaveTable();
    reader.ReadOr("angleError", cTypedRef::Float(&angleError), cTypedValue::Float(angleError));
    reader.ReadOr("aimPeriodMin", cTypedRef::Float(&aimPeriodMin), cTypedValue::Float(aimPeriodMin));
    reader.ReadOr("aimPeriodMax", cTypedRef::Float(&aimPeriodMax), cTypedValue::Float(aimPeriodMax));
    reader.ReadOr("shootRange", cTypedRef::Float(&shootRange), cTypedValue::Float(shootRange));
    reader.LeaveTable();
    gun = dynamic_cast<MGun*>(hostEntity);
}
