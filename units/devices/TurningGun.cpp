#include "units/devices/TurningGun.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "net/PlayerRecord.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/WeaponMsgs.h"
#include "scene/3dNode.h"
#include "script/ScriptValue.h"
#include "units/Vehicle.h"
#include "units/classes/PlatformDef.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClass.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kTenDegrees = 0.17453294f;
constexpr float kHalfDegree = MPlatformDef::kAngleTolerance;

// A saved angle: the float's bit pattern as decimal text (an integer is taken as well). False for
// anything else and for a pattern that is no finite float.
bool SavedAngle(const cScriptValue& table, const char* key, float& out) {
    const cScriptValue value = table.Field(key);
    int64_t bits = 0;
    if (value.IsString()) {
        const char* text = value.ToString();
        if (!text || !*text) return false;
        char* end = nullptr;
        errno = 0;
        bits = std::strtoll(text, &end, 10);
        if (errno != 0 || *end != '\0') return false;
    } else {
        int32_t whole = 0;
        if (!value.GetWholeNumber(whole)) return false;
        bits = whole;
    }
    if (bits < INT32_MIN || bits > UINT32_MAX) return false;
    const float angle = std::bit_cast<float>(static_cast<uint32_t>(bits));
    if (!std::isfinite(angle)) return false;
    out = WrapAngle(angle);
    return true;
}

int32_t AngleBits(float angle) {
    return std::bit_cast<int32_t>(angle);
}

// The turn limited to the step's rate, keeping its sign.
float LimitTurn(float turn, float maxTurn) {
    if (!(maxTurn >= 0.0f)) return 0.0f;
    if (turn > maxTurn) return maxTurn;
    if (turn < -maxTurn) return -maxTurn;
    return turn;
}

} // namespace

float TurretSlowDown(float remaining) {
    return LerpClamped(0.0f, 0.5f, kTenDegrees, 1.0f, std::fabs(remaining));
}

// The segments of the turret's distance table; a higher one is the map's rotation.
constexpr int32_t kSyncSegments = 5;

float TurretSyncInterval(float distance) {
    static constexpr float kDistances[] = {0.0f, 300.0f, 800.0f, 2000.0f, FLT_MAX};
    static constexpr float kTicks[] = {1.0f, 3.0f, 10.0f, 20.0f, 200.0f};
    if (!(distance > 0.0f)) return kTicks[0];
    for (size_t i = 1; i < 5; ++i)
        if (distance < kDistances[i]) {
            const float t = (distance - kDistances[i - 1]) / (kDistances[i] - kDistances[i - 1]);
            return kTicks[i - 1] + t * (kTicks[i] - kTicks[i - 1]);
        }
    return kTicks[4];
}

MTurningGun::MTurningGun(int32_t typeCode, bool lowRange, int32_t wantedId) : MGun(typeCode, lowRange, wantedId) {}

const MPlatformDef* MTurningGun::Platform() const {
    const MVehicle* owner = Owner();
    const MVehicleClass* ownerClass = owner ? owner->VehicleClass() : nullptr;
    return ownerClass ? ownerClass->GetPlatform(platformIndex) : nullptr;
}

bool MTurningGun::CanTurnTo(float h, float v) const {
    const MPlatformDef* platform = Platform();
    return !platform || platform->CanAimAt(WrapAngle(h), WrapAngle(v));
}

float MTurningGun::GetNearestFireAngle(float h, float maxDiff) const {
    const MPlatformDef* platform = Platform();
    return platform ? platform->NearestFiringAngle(h, maxDiff) : h;
}

bool MTurningGun::SetTarget(float h, float v) {
    aimTime = -1.0f;
    h = WrapAngle(h);
    v = WrapAngle(v);
    const MDeviceClass* deviceClass = DeviceClass();
    if (!deviceClass || deviceClass->horzRotSpeed == 0.0f || deviceClass->vertRotSpeed == 0.0f) return false;
    if (!CanTurnTo(h, v)) return false;
    targetHorz = h;
    targetVert = v;
    return true;
}

bool MTurningGun::SetTargetToDefault() {
    const MPlatformDef* platform = Platform();
    if (!platform || platform->restHorzAngle == MPlatformDef::kNoAngle) return false;
    return SetTarget(platform->restHorzAngle, platform->restVertAngle);
}

bool MTurningGun::SetControlAngles(float pitch, float yaw) {
    const bool inLimits = MGun::SetControlAngles(pitch, yaw);
    // A class that cannot turn fires where it points: the angle check at the fire decides.
    const MDeviceClass* deviceClass = DeviceClass();
    if (!deviceClass || deviceClass->horzRotSpeed == 0.0f || deviceClass->vertRotSpeed == 0.0f) return inLimits;
    return SetTarget(yaw, pitch) && inLimits;
}

void MTurningGun::SetAimLine(const cVector3& start, float pitch, float heading) {
    aimTime = g_World ? g_World->WorldTime() : 0.0f;
    aimStart = start;
    aimDir = {std::sin(heading) * std::cos(pitch), std::sin(pitch), std::cos(heading) * std::cos(pitch)};
}

MPlatformDef* MTurningGun::MutablePlatform() const {
    const MVehicle* owner = Owner();
    const MVehicleClass* ownerClass = owner ? owner->VehicleClass() : nullptr;
    return ownerClass ? ownerClass->GetPlatform(platformIndex) : nullptr;
}

void MTurningGun::InitModel() {
    MGun::InitModel();
    const MDeviceClass* deviceClass = DeviceClass();
    MPlatformDef* fixed = MutablePlatform();
    if (fixed && deviceClass && deviceClass->Mesh().Length() == 0 && fixed->HasNoWindows()) {
        // A fixed mount without a turret model fires where its mount points: a window of no width
        // there (the first gun on the platform adds it; the class's other guns find it).
        const cVector3 forward = GetMountMatrix().Axis(2);
        MFiringWindow window;
        window.flags = MFiringWindow::kOpen | MFiringWindow::kFire;
        window.minHorz = window.maxHorz = std::atan2(-forward.x, forward.z);
        window.minVert = window.maxVert = std::atan2(forward.y, forward.z);
        fixed->InsertWindow(window);
    }
    const MPlatformDef* platform = Platform();
    if (hasCreateAngles) {
        // The creation message set the current angles.
    } else if (platform && platform->restHorzAngle != MPlatformDef::kNoAngle) {
        horizontalAngle = platform->restHorzAngle;
        verticalAngle = platform->restVertAngle;
    } else if (platform) {
        for (const MFiringWindow& window : platform->Windows())
            if (window.IsOpen() && window.AllowsFire()) {
                horizontalAngle = (window.minHorz + window.maxHorz) * 0.5f;
                verticalAngle = (window.minVert + window.maxVert) * 0.5f;
                break;
            }
    }
    horizontalAngle = committedHorz = targetHorz = WrapAngle(horizontalAngle);
    verticalAngle = committedVert = targetVert = WrapAngle(verticalAngle);
    PoseModel();
}

void MTurningGun::PoseModel() {
    if (!modelNode) return;
    cMatrix4 x;
    cMatrix4 y;
    if (!barrelNode) {
        MatrixRotationX(x, -verticalAngle);
        MatrixRotationY(y, -horizontalAngle);
        cMatrix4 pose;
        x.Multiply(y, pose);
        pose.SetTranslation(modelNode->GetLocalMatrix().Translation());
        modelNode->SetLocalMatrix(pose);
        return;
    }
    MatrixRotationY(y, -horizontalAngle);
    y.SetTranslation(modelNode->GetLocalMatrix().Translation());
    modelNode->SetLocalMatrix(y);
    MatrixRotationX(x, -verticalAngle);
    x.SetTranslation(barrelNode->GetLocalMatrix().Translation());
    barrelNode->SetLocalMatrix(x);
}

cMatrix4 MTurningGun::AimMatrix() {
    if (aimNode) return aimNode->GetWorldMatrix();
    // Without a model the turret's rotation is applied to the mount's frame.
    cMatrix4 x;
    cMatrix4 y;
    MatrixRotationX(x, -verticalAngle);
    MatrixRotationY(y, -horizontalAngle);
    cMatrix4 turn;
    x.Multiply(y, turn);
    cMatrix4 world;
    turn.Multiply(GetWorldMatrix(), world);
    return world;
}

void MTurningGun::TurnStep(float dt) {
    const MVehicle* owner = Owner();
    if (!owner || owner->deadMeat || IsDestroyed()) return;
    const MDeviceClass* deviceClass = DeviceClass();
    if (!deviceClass) return;
    horizontalAngle = committedHorz;
    verticalAngle = committedVert;
    targetHorz = WrapAngle(targetHorz);
    targetVert = WrapAngle(targetVert);
    if (deviceClass->horzRotSpeed <= 0.0f) horizontalAngle = targetHorz;
    if (deviceClass->vertRotSpeed <= 0.0f) verticalAngle = targetVert;
    const float dh = AngleDiff(targetHorz, horizontalAngle);
    const float dv = AngleDiff(targetVert, verticalAngle);
    if (std::fabs(dh) < kSettled && std::fabs(dv) < kSettled) return;
    float turnH = dh;
    float turnV = dv;
    const MPlatformDef* platform = Platform();
    if (platform) platform->GetTraverse(horizontalAngle, verticalAngle, targetHorz, targetVert, turnH, turnV);
    if (deviceClass->horzRotSpeed > 0.0f) turnH = LimitTurn(turnH, deviceClass->horzRotSpeed * dt);
    if (deviceClass->vertRotSpeed > 0.0f) turnV = LimitTurn(turnV, deviceClass->vertRotSpeed * dt);
    // Heavy turrets ease into their target; the rapid guns swing at full rate.
    if (TypeCode() != 35) {
        turnH *= TurretSlowDown(dh);
        turnV *= TurretSlowDown(dv);
    }
    const float before = horizontalAngle;
    horizontalAngle = WrapAngle(horizontalAngle + turnH);
    verticalAngle = WrapAngle(verticalAngle + turnV);
    if (!CanTurnTo(horizontalAngle, verticalAngle)) horizontalAngle = before;
}

void MTurningGun::PostStep() {
    committedHorz = horizontalAngle = WrapAngle(horizontalAngle);
    committedVert = verticalAngle = WrapAngle(verticalAngle);
    PoseModel();
}

void MTurningGun::StepInWorld(float dt) {
    TurnStep(dt);
    MGun::StepInWorld(dt);
    PostStep();
}

bool MTurningGun::CanFire(bool checkReload) const {
    if (holdFire) return false;
    if (const MPlatformDef* platform = Platform())
        if (!platform->CanFireAt(horizontalAngle, verticalAngle)) return false;
    return MGun::CanFire(checkReload);
}

void MTurningGun::OnProjectileCreated(SEntity*) {
    // The aim line goes to the projectile part once projectiles take one; the time test is here.
}

void MTurningGun::UpdateRecoil(float frameTime) {
    MGun::UpdateRecoil(frameTime);
    PoseModel();
}

// --- Turret sync ---

bool MTurningGun::IsSyncDue(int32_t ticksSinceLast, float distance) const {
    if (parent && parent->IsType(EntityType::kShip)) return false;
    return static_cast<float>(ticksSinceLast) >= TurretSyncInterval(distance);
}

bool MTurningGun::IsControlledBySlot(int32_t slot) const {
    const SGameEntity* unit = parent ? parent->AsGameEntity() : nullptr;
    return unit && unit->HasRoleOwner(slot);
}

void MTurningGun::ComputeUnitSync(MNetObserver& observer) {
    static constexpr MNetEntity::SyncStep kTable[] = {
        {0.0f, 1}, {300.0f, 3}, {800.0f, 10}, {2000.0f, 20}, {FLT_MAX, 200}};
    MNetEntity* net = GetNetEntity();
    // A ship's own state carries its turrets.
    if (!net || (parent && parent->IsType(EntityType::kShip))) return;
    const int32_t slot = MNetEntity::PlayerIndexOf(observer.player);
    // Every player but the one that aims it sees the turret turn as it turns.
    MNetEntity::ComputeSyncLevel(*net, observer, !IsControlledBySlot(slot), kTable,
                                 static_cast<int32_t>(std::size(kTable)));
}

void MTurningGun::SendUnitSync(MNetObserver& observer, int32_t segment) {
    // The map's rotation (segment 6) has no use for turret angles.
    if (!observer.player || segment >= kSyncSegments || (parent && parent->IsType(EntityType::kShip))) return;
    MTGunTurnSyncMsg message;
    BuildSync(message, IsControlledBySlot(MNetEntity::PlayerIndexOf(observer.player)));
    MNetEntity::SendToPlayer(this, observer.player, message);
    observer.lastSyncTick = MNetEntity::GetCurrentTick();
}

void MTurningGun::BuildSync(MTGunTurnSyncMsg& message, bool toController) {
    message.entityId = static_cast<uint16_t>(Id());
    message.coarse = message.anglesPresent = !toController;
    message.block.angles = {committedHorz, committedVert, targetHorz, targetVert};
    message.block.stateValue = horzRotDir;
    message.block.lastSent = &syncState;
}

bool MTurningGun::ApplySync(const MTGunTurnSyncMsg& message) {
    if (message.tick < lastSyncTick) return false;
    lastSyncTick = message.tick;
    // The player who aims this turret (its unit's captain or gunner) keeps his own angles.
    const SGameEntity* unit = parent ? parent->AsGameEntity() : nullptr;
    if (unit && (unit->IsOwnedByLocalPlayer(0) || unit->IsOwnedByLocalPlayer(1))) return false;
    if (!message.anglesPresent) return false;
    for (int32_t i = 0; i < 4; ++i) {
        if (!message.block.changed[static_cast<size_t>(i)]) continue;
        const float angle = message.block.angles[static_cast<size_t>(i)];
        if (std::isfinite(angle)) syncState[static_cast<size_t>(i)] = WrapAngle(angle);
    }
    horzRotDir = message.block.stateValue;
    // A received angle just outside the windows is moved in by half a degree; one farther out
    // drops the message.
    auto intoWindow = [this](float h, float v, float& out) {
        for (float candidate : {h, WrapAngle(h + kHalfDegree), WrapAngle(h - kHalfDegree)})
            if (CanTurnTo(candidate, v)) {
                out = candidate;
                return true;
            }
        return false;
    };
    float target = 0.0f;
    if (!intoWindow(syncState[2], syncState[3], target)) return false;
    float committed = syncState[0];
    if (std::fabs(AngleDiff(committed, horizontalAngle)) > kSyncJump && intoWindow(committed, syncState[1], committed))
        horizontalAngle = committedHorz = committed;
    if (std::fabs(AngleDiff(syncState[1], verticalAngle)) > kSyncJump)
        verticalAngle = committedVert = syncState[1];
    targetHorz = target;
    targetVert = syncState[3];
    PoseModel();
    return true;
}

bool MTurningGun::HandleMessage(const MNetEntMsg& message) {
    if (message.type == MT_T_GUN_TURN_SYNC) {
        if (const auto* sync = dynamic_cast<const MTGunTurnSyncMsg*>(&message)) ApplySync(*sync);
        return true;
    }
    return MGun::HandleMessage(message);
}

// --- Save ---

void MTurningGun::Save(cPropertySink& visitor) const {
    MGun::Save(visitor);
    visitor.BeginTable("_turningGun");
    // Bit patterns, so the angles come back exactly.
    visitor.WriteField("horzAngle", cTypedValue::IntAsText(AngleBits(horizontalAngle)));
    visitor.WriteField("vertAngle", cTypedValue::IntAsText(AngleBits(verticalAngle)));
    visitor.WriteField("tHorzAngle", cTypedValue::IntAsText(AngleBits(targetHorz)));
    visitor.WriteField("tVertAngle", cTypedValue::IntAsText(AngleBits(targetVert)));
    visitor.WriteField("horzRotDir", cTypedValue::Int(horzRotDir));
    visitor.EndTable();
}

void MTurningGun::LoadSavedGun(const cScriptValue& entityTable) {
    MGun::LoadSavedGun(entityTable);
    const cScriptValue turning = entityTable.Field("_turningGun");
    if (!turning.IsTable()) return;
    if (SavedAngle(turning, "horzAngle", horizontalAngle)) committedHorz = horizontalAngle;
    if (SavedAngle(turning, "vertAngle", verticalAngle)) committedVert = verticalAngle;
    SavedAngle(turning, "tHorzAngle", targetHorz);
    SavedAngle(turning, "tVertAngle", targetVert);
    int32_t direction = 0;
    if (turning.Field("horzRotDir").GetWholeNumber(direction)) horzRotDir = direction & 3;
    PoseModel();
}

// --- Single turning gun ---

void MSTGunEntity::StepInWorld(float dt) {
    MTurningGun::StepInWorld(dt);
    if (!fireRequested) return;
    MGunFireMsg message;
    message.entityId = static_cast<uint16_t>(Id());
    MNetEntity::PostMessage(this, message, MNetEntity::kDeliverLocal);
}

bool MSTGunEntity::FireIfReady() {
    if (!MTurningGun::FireIfReady()) return false;
    fireRequested = false;
    return true;
}

void MSTGunEntity::SetContinuousFire(bool on) {
    MTurningGun::SetContinuousFire(on);
    if (!continuousFire) fireRequested = false;
}

bool MSTGunEntity::HandleMessage(const MNetEntMsg& message) {
    if (message.type != MT_S_T_GUN_FIRE) return MTurningGun::HandleMessage(message);
    const auto* fire = dynamic_cast<const MSTGunFireMsg*>(&message);
    if (!fire) return true;
    // The field holds 32 barrels; one this gun does not have is ignored (the last one stays).
    if (static_cast<int32_t>(fire->value) < BarrelCount()) lastFiredBarrel = messageBarrel = static_cast<int32_t>(fire->value);
    horizontalAngle = committedHorz = targetHorz = WrapAngle(fire->firstAngle);
    verticalAngle = committedVert = targetVert = WrapAngle(fire->secondAngle);
    if (!fire->hasSingle) {
        SetFireMode(0, true);
    } else {
        if (ClassFunction() == DeviceFunction::kLightArtilleryFlak) SetFireMode(1, true);
        flakSetting = fire->single;
    }
    if (fire->hasPair) {
        throwAzimuth = fire->pair[0];
        throwRadius = fire->pair[1];
    } else {
        throwAzimuth = throwRadius = 0.0f;
    }
    if (FireModeIndex() >= 0 && FireModeIndex() < static_cast<int32_t>(fireModeStates.size()))
        fireModeStates[static_cast<size_t>(FireModeIndex())].ammo = static_cast<uint16_t>(fire->word);
    ++shotsFired;
    PoseModel();
    return true;
}

void MSTGunEntity::Save(cPropertySink& visitor) const {
    MTurningGun::Save(visitor);
    visitor.BeginTable("_singleTurningGun");
    visitor.WriteField("lastFiredBarrel", cTypedValue::Int(lastFiredBarrel));
    visitor.WriteField("singleShot", cTypedValue::Bool(singleShot));
    visitor.EndTable();
}

void MSTGunEntity::LoadSavedGun(const cScriptValue& entityTable) {
    MTurningGun::LoadSavedGun(entityTable);
    const cScriptValue single = entityTable.Field("_singleTurningGun");
    if (!single.IsTable()) return;
    int32_t barrel = 0;
    // A barrel this gun does not have is ignored.
    if (single.Field("lastFiredBarrel").GetWholeNumber(barrel) && barrel >= 0 && barrel < BarrelCount())
        lastFiredBarrel = barrel;
    const cScriptValue shot = single.Field("singleShot");
    if (shot.IsBool()) singleShot = shot.ToBoolOr(singleShot);
}
