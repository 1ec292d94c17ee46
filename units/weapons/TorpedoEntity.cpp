#include "units/weapons/TorpedoEntity.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "core/math/Vector3Checks.h"
#include "core/properties/PropertySink.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "net/messages/CreateMsgs.h"
#include "scene/3dNode.h"
#include "script/ScriptValue.h"
#include "units/PartyRecon.h"
#include "units/devices/BulletGenParam.h"
#include "units/naval/Submarine.h"
#include "units/weapons/ProjectileSegment.h"
#include "units/weapons/TorpedoClass.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/PowerupManager.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

// The power-up kinds that scale a torpedo's motor and its turn rate.
constexpr int32_t kPowerupTorpedoSpeed = 14;
constexpr int32_t kPowerupTorpedoTurn = 15;
constexpr int32_t kModeClient = 2;
const cVector3 kWorldUp{0.0f, 1.0f, 0.0f};

int32_t SessionMode() {
    return g_World ? g_World->session.Mode() : 0;
}

// The orientation turned about the unit axis by the angle; the position stays.
void Turn(cMatrix4& frame, const cVector3& axis, float angle) {
    if (angle == 0.0f) return;
    cMatrix4 turned = frame;
    MatrixRotateAboutAxis(turned, frame, axis, angle);
    frame = turned;
}

// The frame with its forward axis along the direction, its up as near the world's as it can be.
cMatrix4 FrameAlong(const cVector3& direction, const cVector3& position) {
    cMatrix4 frame;
    if (direction.LengthSquared() > 0.0f) {
        const cVector3 unit = direction * (1.0f / direction.Length());
        frame.SetAxis(2, unit);
        frame.SetAxis(1, std::fabs(unit.y) < 0.99f ? kWorldUp : cVector3{1.0f, 0.0f, 0.0f});
        MatrixOrthonormalizeForward(frame);
    }
    frame.SetTranslation(position);
    return frame;
}

void LogHit(const MBullet& torpedo, SEntity* struck) {
    if (!struck || !HasDebugLogSink()) return;
    const char* className =
        torpedo.bulletClass && torpedo.bulletClass->Name().CStr() ? torpedo.bulletClass->Name().CStr() : "";
    DebugPrintf("Projectile %s hits %s", className, struck->GetName() ? struck->GetName() : "");
}

// A one-shot effect at the point that ends by itself.
void PlayOnce(cEffectDef* def, const cVector3& point) {
    if (!def) return;
    if (cEffect* effect = CreateEffectAt(def, point)) {
        effect->autoRelease = true;
        effect->Release();
    }
}

} // namespace

MTorpedoEntity::MTorpedoEntity(int32_t wantedId) : MBombEntity(wantedId, EntityType::kTorpedo) {
    randomFactor = RandomFloat(1, -1.0f, 0.0f);
    retargetTimer = randomFactor * retargetPeriod;
}

MTorpedoEntity* MTorpedoEntity::Create(MTorpedo& torpedoClass, int32_t netId, int32_t party, const cVector3& position,
                                       const cVector3& direction, const MBulletGenParam* genParam) {
    WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return nullptr;
    auto* torpedo = new MTorpedoEntity(netId);
    torpedo->Place(torpedoClass, party, position, direction, world);
    if (const auto* tube = dynamic_cast<const MTorpedoGenParam*>(genParam)) {
        torpedo->heading = tube->heading;
        torpedo->swimdepth = tube->swimDepth;
        torpedo->SetOrderedTarget(tube->target.Target());
    } else {
        torpedo->heading = kNoHeading;
        torpedo->SetOrderedTarget(nullptr);
    }
    torpedo->Activate();
    return torpedo;
}

const MTorpedo* MTorpedoEntity::TorpedoClass() const {
    return AsTorpedoClass(bulletClass);
}

void MTorpedoEntity::ActivateKind() {
    InitModel();
    const cScriptValue saved = GetSaveTable();
    if (saved.IsTable()) ReadTorpedoRecord(saved.Field("_torpedo"));
}

void MTorpedoEntity::InitModel() {
    spawnPosition = localMatrix.Translation();
    const MTorpedo* cls = TorpedoClass();
    accel = (cls ? cls->waterTravelSpeed : 0.0f) * kAccelShare;
    dragfront = kDragFront;
    dragside = kDragSide;
    depthsmoothrate = kDepthSmoothRate;
    waverate = kWaveRate;
    // Its splashes and trails show faintly until it is in the water.
    effectScale = ::IsUnderWater(water ? water : (g_World ? g_World->waterEnvironment.Get() : nullptr), spawnPosition)
                      ? 1.0f
                      : 0.25f;
    if (cls && cls->hasBubblePoint) {
        bubblePoint = cls->bubblePoint;
        part.waterTrailOffset = bubblePoint;
    }
}

float MTorpedoEntity::WaterHeight() const {
    const cVector3 at = localMatrix.Translation();
    return ProjectileWaterHeight(water ? water : (g_World ? g_World->waterEnvironment.Get() : nullptr), at.x, at.z);
}

float MTorpedoEntity::ForwardHeading() const {
    const cVector3 forward = localMatrix.Axis(2);
    return std::atan2(forward.x, forward.z);
}

void MTorpedoEntity::OnWaterEntry(bool withSplash) {
    effectScale = 1.0f;
    const MTorpedo* cls = TorpedoClass();
    const cVector3 at = localMatrix.Translation();
    const cVector3 surface{at.x, WaterHeight(), at.z};
    const float speed = part.velocity.Length();
    const float sink = -part.velocity.y;
    const bool accepted = cls && speed <= cls->maxWaterHitVel && sink <= cls->maxEntrySink;
    if (accepted) {
        part.EnterWater();
        if (withSplash) PlayOnce(cls->waterSplashEffect, surface);
    } else if (cls && cls->impactEffects.water) {
        PlayOnce(cls->impactEffects.water, surface);
        // A client's torpedo runs on until its host says how the entry went.
        if (SessionMode() == kModeClient)
            part.EnterWater();
        else
            Remove(KillReason::kHarm);
    } else {
        part.EnterWater();
    }
    if (heading == kNoHeading) heading = ForwardHeading();
}

SEntity* MTorpedoEntity::GetTarget() const {
    return targetNetId == 0 ? nullptr : GetObjectById(targetNetId);
}

SEntity* MTorpedoEntity::HomingTarget() const {
    return homingNetId == 0 ? nullptr : GetObjectById(homingNetId);
}

void MTorpedoEntity::SetOrderedTarget(SEntity* entity) {
    targetNetId = entity ? static_cast<uint16_t>(entity->Id()) : 0;
}

SEntity* MTorpedoEntity::ChooseHomingTarget() const {
    const SEntity* owner = part.Owner();
    if (!owner) return nullptr;
    const PartyRecon* recon = FindPartyRecon(owner->party);
    if (!recon) return nullptr;
    const cVector3 at = localMatrix.Translation();
    SEntity* best = nullptr;
    float bestDistance = 0.0f;
    for (int32_t id : recon->allList) {
        SEntity* unit = id > 0 && id < 65536 ? GetObjectById(static_cast<uint16_t>(id)) : nullptr;
        // The party's own boats are in its list too; a torpedo never hunts them.
        if (!unit || unit->removalPending || !unit->IsType(kSubmarineType) || unit->party == owner->party) continue;
        const float distance = (unit->GetWorldPosition() - at).LengthSquared();
        if (!best || distance < bestDistance) {
            best = unit;
            bestDistance = distance;
        }
    }
    return best;
}

void MTorpedoEntity::Steer(float dt) {
    const MTorpedo* cls = TorpedoClass();
    cMatrix4 frame = localMatrix;
    if (cls && cls->Homes()) {
        if (dt >= retargetTimer) {
            retargetTimer += retargetPeriod - dt;
            if (part.Owner()) {
                SEntity* choice = ChooseHomingTarget();
                homingNetId = choice ? static_cast<uint16_t>(choice->Id()) : 0;
                ++retargets;
            }
        } else {
            retargetTimer -= dt;
        }
        if (SEntity* target = HomingTarget()) {
            const cVector3 to = target->GetWorldPosition() - frame.Translation();
            const float horizontal = std::sqrt(to.x * to.x + to.z * to.z);
            heading = std::atan2(to.x, to.z);
            const cVector3 forward = frame.Axis(2);
            const float pitch = std::asin(Clamp(forward.y, -1.0f, 1.0f));
            auto* submarine = dynamic_cast<MSubmarine*>(target);
            if (cls->homingVertTurn > 0.0f && submarine && !submarine->IsOnSurface()) {
                const float wanted = std::atan2(to.y, horizontal);
                const float pitchTurn = Clamp(wanted - pitch, -cls->homingVertTurn * dt, cls->homingVertTurn * dt);
                // A turn about the right axis by a positive angle lowers the nose.
                Turn(frame, frame.Axis(0), -pitchTurn);
                const float headingTurn =
                    Clamp(AngleDiff(heading, ForwardHeading()), -cls->homingHorzTurn * dt, cls->homingHorzTurn * dt);
                Turn(frame, kWorldUp, headingTurn);
                SetLocalMatrix(frame);
                return;
            }
            // Level with the surface, then kept at its depth and turned to the target's heading.
            Turn(frame, frame.Axis(0), pitch);
        }
    }
    const float h = WaterHeight();
    const float a = -((frame.Translation().y - swimdepth) * depthsmoothrate - waverate * h);
    part.velocity.y = Clamp(part.velocity.y + a * dt, -kMaxVerticalSpeed, kMaxVerticalSpeed);
    const float rate = (cls ? cls->headingTurn : 0.0f) * kPi / 180.0f *
                       MPowerupManager::GetMultiplierChecked(kPowerupTorpedoTurn, this);
    const float turn = Clamp(AngleDiff(heading, ForwardHeading()), -rate * dt, rate * dt);
    Turn(frame, kWorldUp, turn);
    SetLocalMatrix(frame);
}

void MTorpedoEntity::MoveInWater(float dt) {
    timeSinceLaunch += dt;
    if (heading == kNoHeading) heading = ForwardHeading();
    cMatrix4 frame = localMatrix;
    cVector3 forward = frame.Axis(2);
    forward.y += (0.0f - forward.y) * kLevelRate * dt;
    frame.SetAxis(2, forward);
    MatrixOrthonormalizeForward(frame);
    SetLocalMatrix(frame);
    Steer(dt);
    forward = localMatrix.Axis(2);
    const cVector3 v = part.velocity;
    const float along = v.x * forward.x + v.y * forward.y + v.z * forward.z;
    const cVector3 alongPart = forward * along;
    const cVector3 rest = v - alongPart;
    const float m = MPowerupManager::GetMultiplierChecked(kPowerupTorpedoSpeed, this);
    part.velocity = rest * (1.0f - dragside * dt) + alongPart * (1.0f - dragfront * dt) + forward * (accel * m * dt);
    const cVector3 position = storedMatrix.Translation() + part.velocity * dt;
    if (!IsFinite(position)) return;
    cMatrix4 moved = localMatrix;
    moved.SetTranslation(position);
    SetLocalMatrix(moved);
}

void MTorpedoEntity::Advance(float dt) {
    const bool struckBefore = part.hitAnything;
    MBombEntity::Advance(dt);
    if (!struckBefore && part.hitAnything) LogHit(*this, impactEntity);
}

void MTorpedoEntity::UpdateBubbles(float dt) {
    bubbleTime += dt;
    cEffect* bubbles = part.WaterTrail();
    if (!part.IsUnderWater() || !bubbles) return;
    const cMatrix4& world = GetWorldMatrix();
    const cVector3& p = bubblePoint;
    const cVector3 at = world.Translation() + world.Axis(0) * p.x + world.Axis(1) * p.y + world.Axis(2) * p.z;
    bubbles->SetLocalMatrix(FrameAlong(world.Axis(2), at));
    bubbles->strength = part.GetSpeed();
    bubbles->direction = world.Axis(2);
    // An effect with nothing left to emit starts again.
    if (bubbles->stopped && !bubbles->HasParts()) bubbles->Start();
    // A torpedo that dives on its quarry trails a thick stream deep down, deeper than twice its
    // running depth, and single bubbles nearer the surface (set after a restart, for its new parts).
    if (const MTorpedo* cls = TorpedoClass(); cls && cls->HomesVertically())
        bubbles->SetEmitOneAtATime(!(world.Translation().y < 2.0f * swimdepth));
}

void MTorpedoEntity::UpdateFrame(float frameTime) {
    UpdateBubbles(frameTime);
    TurnPropeller(frameTime);
}

MTorpedoEntity::~MTorpedoEntity() {
    // The base's destructor no longer reaches this class's list.
    if (inTorpedoList && world) world->LeaveTypeList(EntityType::kTorpedo, this);
}

void MTorpedoEntity::Load() {
    MBombEntity::Load();
    // One removed before its initialisation never joins.
    if (!world || inTorpedoList || deadMeat || removalPending) return;
    world->JoinTypeList(EntityType::kTorpedo, this);
    inTorpedoList = true;
}

void MTorpedoEntity::LeaveWorldList() {
    MBombEntity::LeaveWorldList();
    if (!world || !inTorpedoList) return;
    world->LeaveTypeList(EntityType::kTorpedo, this);
    inTorpedoList = false;
}

void MTorpedoEntity::Save(cPropertySink& visitor) const {
    MBombEntity::Save(visitor);
    visitor.BeginTable("_torpedo");
    visitor.WriteField("heading", cTypedValue::Float(heading));
    visitor.WriteField("swimdepth", cTypedValue::Float(swimdepth));
    visitor.WriteField("accel", cTypedValue::Float(accel));
    visitor.WriteField("dragfront", cTypedValue::Float(dragfront));
    visitor.WriteField("dragside", cTypedValue::Float(dragside));
    visitor.WriteField("depthsmoothrate", cTypedValue::Float(depthsmoothrate));
    visitor.WriteField("waverate", cTypedValue::Float(waverate));
    visitor.EndTable();
}

void MTorpedoEntity::ReadTorpedoRecord(const cScriptValue& record) {
    if (!record.IsTable()) return;
    heading = record.Field("heading").ToFloatOr(heading);
    swimdepth = record.Field("swimdepth").ToFloatOr(swimdepth);
    accel = record.Field("accel").ToFloatOr(accel);
    dragfront = record.Field("dragfront").ToFloatOr(dragfront);
    dragside = record.Field("dragside").ToFloatOr(dragside);
    depthsmoothrate = record.Field("depthsmoothrate").ToFloatOr(depthsmoothrate);
    waverate = record.Field("waverate").ToFloatOr(waverate);
}

std::unique_ptr<MBombCreateMsg> MTorpedoEntity::MakeCreateMessage() const {
    auto message = std::make_unique<MTorpedoCreateMsg>();
    FillCreateMessage(*message);
    return message;
}

void MTorpedoEntity::FillCreateMessage(MBombCreateMsg& out) const {
    MBombEntity::FillCreateMessage(out);
    auto* torpedoMessage = dynamic_cast<MTorpedoCreateMsg*>(&out);
    if (!torpedoMessage) return;
    torpedoMessage->value = heading;
    torpedoMessage->secondValue = swimdepth;
    torpedoMessage->targetId = GetTarget() ? targetNetId : 0;
}

void MTorpedoEntity::ApplyCreateMessage(const MBombCreateMsg& message) {
    MBombEntity::ApplyCreateMessage(message);
    if (const auto* torpedoMessage = dynamic_cast<const MTorpedoCreateMsg*>(&message))
        ApplyTorpedoMessage(*torpedoMessage);
}

void MTorpedoEntity::ApplyTorpedoMessage(const MTorpedoCreateMsg& message) {
    // A peer's numbers are taken only when they are numbers.
    if (std::isfinite(message.value)) heading = message.value;
    if (std::isfinite(message.secondValue)) swimdepth = message.secondValue;
    targetNetId = message.targetId;
}

int32_t MTorpedoEntity::ImpactSurface() const {
    if (localMatrix.Translation().y < 2.0f * swimdepth) return 2;
    return MBombEntity::ImpactSurface();
}

void MTorpedoEntity::ShowTrail(bool on) {
    trailShown = on;
    if (trailNode) trailNode->SetDissolve(on ? 1.0f : 0.0f, true);
}

void MTorpedoEntity::TurnPropeller(float dt) {
    propellerAngle = std::fmod(propellerAngle + kPropellerRate * dt, 6.2831853f);
    if (!propellerNode) return;
    const cMatrix4 current = propellerNode->GetLocalMatrix();
    cMatrix4 turned = current;
    MatrixRotateAboutAxis(turned, current, current.Axis(2), kPropellerRate * dt);
    propellerNode->SetLocalMatrix(turned);
}

bool MTorpedoEntity::InsideCube(const cVector3& point, float v) {
    return std::fabs(point.x) < v && std::fabs(point.y) < v && std::fabs(point.z) < v;
}
