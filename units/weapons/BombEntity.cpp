#include "units/weapons/BombEntity.h"

#include "core/math/Vector3Checks.h"
#include "core/properties/PropertySink.h"
#include "environment/Effect.h"
#include "net/MultiPlayer.h"
#include "net/NetworkPeer.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/WeaponMsgs.h"
#include "scene/3dNode.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/net/NetEntity.h"
#include "units/weapons/AmmunitionFired.h"
#include "units/weapons/BulletClassRegistry.h"
#include "units/weapons/ProjectileSegment.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kParatrooperType = 49;
// A late message is caught up by at most this many steps (10 s), whatever the class's flight time.
constexpr int32_t kMaxTickSteps = 200;

bool IsClient() {
    return g_World && g_World->session.Mode() == MMultiPlayer::kModeClient;
}

// A frame at the position whose forward axis is the direction, the rows made orthonormal; the
// given frame's axes when the direction is zero or not finite.
cMatrix4 FrameAlong(const cMatrix4& current, const cVector3& forward, const cVector3& position) {
    cMatrix4 frame = current;
    if (forward.LengthSquared() > 0.0f && IsFinite(forward)) {
        const cVector3 unit = forward * (1.0f / forward.Length());
        const cVector3 up = std::fabs(unit.y) < 0.99f ? cVector3{0.0f, 1.0f, 0.0f} : cVector3{1.0f, 0.0f, 0.0f};
        frame.SetAxis(2, unit);
        frame.SetAxis(1, up);
        MatrixOrthonormalizeForward(frame);
    }
    frame.SetTranslation(position);
    return frame;
}

// A bomb's network part: its creation message for each new observer. A bomb sends no state of
// its own; its flight is the same on every machine from the creation on.
class cBombNetPart final : public MNetEntity {
public:
    explicit cBombNetPart(MBombEntity* bomb) : MNetEntity(bomb), bomb(bomb) {}
    void AnnounceTo(PlayerRecord* player) override {
        if (bomb->IsPlaceholder()) return;
        std::unique_ptr<MBombCreateMsg> message = bomb->MakeCreateMessage();
        if (message) MNetEntity::SendToPlayer(bomb, player, *message);
    }

private:
    MBombEntity* bomb;
};

} // namespace

MBombEntity::MBombEntity(int32_t wantedId, int32_t typeCode)
    : MBullet(typeCode, true, wantedId), netPart(std::make_unique<cBombNetPart>(this)) {}

MBombEntity::~MBombEntity() {
    part.ReleaseTrails(localMatrix.Translation());
    // The observers learn of the removal while the bomb's fields are still there.
    netPart.reset();
}

bool MBombEntity::IsType(int32_t code) const {
    return code == EntityType::kNull || code == 1 || code == 2 || code == EntityType::kBomb || code == type;
}

float MBombEntity::ClassTime(float dt) const {
    return bulletClass ? dt * bulletClass->speedFactor : dt;
}

void MBombEntity::SetForward(const cVector3& forward) {
    SetLocalMatrix(FrameAlong(localMatrix, forward, localMatrix.Translation()));
}

void MBombEntity::Place(MBulletClass& cls, int32_t newParty, const cVector3& position, const cVector3& direction,
                        WorldOperator* inWorld) {
    party = newParty;
    SetBulletClass(&cls);
    // Weapons fire from the world step's workers: joining the world takes the entity tree's lock.
    AddToScene(nullptr, inWorld, cMatrix4{});
    part.velocity = direction * cls.v0;
    SetLocalMatrix(FrameAlong(cMatrix4{}, direction, position));
    part.lastPosition = position;
    part.previousPosition = position;
    storedMatrix = localMatrix;
}

MBulletBase* MBomb::CreateProjectile(int32_t netId, int32_t party, const cVector3& position,
                                     const cVector3& direction, bool, bool, const MBulletGenParam*) {
    auto* bomb = new MBombEntity(netId);
    bomb->Place(*this, party, position, direction, g_World ? g_World->worldObjects.get() : nullptr);
    return &bomb->part;
}

// --- Release and visibility ---

void MBombEntity::OnRelease(const cVector3& spread, const cVector3& deviation) {
    SEntity* carrier = FindAncestorOfType(EntityType::kVehicle);
    cMatrix4 frame = GetWorldMatrix();
    if (carrier) {
        cVector3 carried;
        carrier->GetVelocity(carried);
        if (!IsFinite(carried)) carried = cVector3{};
        if (carrier->IsType(EntityType::kPlane) && carried.Length() > kPlaneReleaseSpeed) {
            // A flying plane lets its bomb go along its own path, a little downwards.
            carried.y -= kPlaneReleaseDrop;
            frame = FrameAlong(frame, carried, frame.Translation());
        }
        part.velocity = carried;
        part.releaseError = cVector3{deviation.x, 0.0f, deviation.z};
    }
    if (parent) {
        if (modelNode) modelNode->Detach();
        SetParent(nullptr);
    }
    SetLocalMatrix(frame);
    flying = true;
    if (carrier && bulletClass) NoteAmmunitionFired(carrier, bulletClass->kind);
    if (!(spread.x == 1.0f && spread.y == 1.0f && spread.z == 1.0f)) {
        const float speed = part.velocity.Length();
        const cVector3 turned = frame.Axis(0) * spread.x + frame.Axis(1) * spread.y + frame.Axis(2) * spread.z;
        part.velocity = turned * speed;
    }
    const float trailScale = bulletClass ? bulletClass->GetTrailScale() : 1.0f;
    const bool torpedo = bulletClass && bulletClass->kind == ProjectileType::kTorpedo;
    part.StartReleaseTrails(torpedo && trailScale > 0.0f ? 1.0f / trailScale : kWaterTrailRate);
    const cVector3 at = localMatrix.Translation();
    const cWaterEnvironment* water = g_World ? g_World->waterEnvironment.Get() : nullptr;
    part.SetMedium(!(ProjectileWaterHeight(water, at.x, at.z) < at.y));
    StorePrevious();
}

void MBombEntity::SetVisible(bool on) {
    visible = on;
    if (modelNode) modelNode->SetDissolve(on ? 1.0f : 0.0f, true);
}

void MBombEntity::SetModelNode(c3dNode* node) {
    modelNode = node;
    if (modelNode) modelNode->SetDissolve(visible ? 1.0f : 0.0f, true);
}

// --- The step ---

void MBombEntity::Move(float dt) {
    if (startDelay >= 0.0f) {
        const float t = ClassTime(dt);
        if (flying) {
            if (part.IsUnderWater()) {
                MoveUnderWater(t);
            } else {
                const cVector3 to = storedMatrix.Translation() + part.velocity * t;
                if (IsFinite(to)) {
                    cMatrix4 frame = localMatrix;
                    frame.SetTranslation(to);
                    SetLocalMatrix(frame);
                }
            }
        }
        const cMatrix4& world = GetWorldMatrix();
        const cVector3 position = world.Translation();
        if (part.IsUnderWater()) {
            if (cEffect* waterTrail = part.WaterTrail()) {
                const cVector3& o = part.waterTrailOffset;
                const cVector3 offset = world.Axis(0) * o.x + world.Axis(1) * o.y + world.Axis(2) * o.z;
                waterTrail->SetLocalMatrix(FrameAlong(world, world.Axis(2), position + offset));
            }
        } else if (cEffect* trail = part.Trail()) {
            const cVector3 from = trail->LocalMatrix().Translation();
            const cVector3 step = position - from;
            if (step.LengthSquared() > 0.0001f) trail->SetLocalMatrix(FrameAlong(world, step, position));
        }
    }
    if (flying && modelNode) modelNode->SetLocalMatrix(GetWorldMatrix());
}

void MBombEntity::StorePrevious() {
    part.previousPosition = part.lastPosition;
    part.lastPosition = storedMatrix.Translation();
    storedMatrix = GetWorldMatrix();
}

void MBombEntity::SmoothNose() {
    const float speed = part.GetSpeed();
    // A bomb at rest has no slope to follow: its nose stays.
    if (!(speed > 0.0f)) return;
    cVector3 forward = localMatrix.Axis(2);
    forward.y = (1.0f - kNoseSmoothing) * forward.y + kNoseSmoothing * (part.velocity.y / speed);
    SetForward(forward);
}

void MBombEntity::Advance(float dt) {
    ProjectileScene scene = ProjectileScene::FromGame();
    AdvanceIn(dt, scene);
}

void MBombEntity::AdvanceIn(float dt, ProjectileScene& scene) {
    if (ended || removalPending) return;
    if (startDelay < 0.0f) {
        startDelay += dt;
        // The delay is whole steps: what a sum of steps leaves of it is rounding, not waiting.
        if (startDelay > -0.01f * kStep) startDelay = 0.0f;
        return;
    }
    if (!flying) return;
    const float t = ClassTime(dt);
    if (part.IsUnderWater()) {
        StepUnderWater(t);
    } else if (!(bulletClass && bulletClass->noGravity)) {
        part.velocity.y -= kGravity * t;
        part.velocity = part.velocity + part.releaseError * t;
    }
    SmoothNose();
    if (active) {
        if (hitTestDelay >= 0.0f) {
            hitTestDelay -= t;
        } else {
            const bool client = scene.sessionMode == MMultiPlayer::kModeClient;
            const int32_t kind =
                ProjectileSegmentTest(scene, !client && HitTestNotify(), !client && HitTestBlast(),
                                      part.previousPosition, GetWorldPosition(), *this, part.CollisionOwner());
            if (kind != ProjectileImpactKind::kNone && ended) {
                part.hitAnything = true;
                part.ReleaseTrails(impactPoint);
                Remove(KillReason::kHarm);
                return;
            }
        }
    }
    if (scene.sessionMode != MMultiPlayer::kModeClient) {
        part.flyTime += t;
        if (bulletClass && part.flyTime > bulletClass->flyTime) {
            if (bulletClass->timeOutEffect)
                SpawnImpactEffect(bulletClass->timeOutEffect, GetWorldPosition(), GetWorldMatrix().Axis(2));
            OnTimedOut();
            ended = true;
            NotifyRemoved();
            Remove(KillReason::kSoft);
            return;
        }
    }
    if (part.ownerTime > 0.0f) {
        part.ownerTime -= t;
        if (part.ownerTime <= 0.0f) part.ClearCollisionOwner();
    }
}

// --- Network ---

std::unique_ptr<MBombCreateMsg> MBombEntity::MakeCreateMessage() const {
    auto message = std::make_unique<MBombCreateMsg>();
    FillCreateMessage(*message);
    return message;
}

void MBombEntity::FillCreateMessage(MBombCreateMsg& out) const {
    auto& self = const_cast<MBombEntity&>(*this);
    out.entityId = Id();
    out.unitId = Id();
    out.classId = bulletClass ? static_cast<uint32_t>(bulletClass->TableIndex()) : 0u;
    out.parentId = parent && parent->AsGameEntity() ? parent->Id() : 0;
    const cMatrix4& world = self.GetWorldMatrix();
    out.position = world.Translation();
    MatrixToAngles(world, out.rotation);
    out.active = active;
    out.hasControllers = false;
    out.party = static_cast<uint32_t>(std::clamp(party, 0, 15));
    out.race = static_cast<uint32_t>(std::clamp(race, 0, 15));
    out.motion = part.velocity;
    out.flag = flying;
    out.launcherId = part.OwnerNetId();
}

void MBombEntity::ApplyCreateMessage(const MBombCreateMsg& message) {
    race = static_cast<int32_t>(message.race);
    cMatrix4 frame;
    MatrixFromAngles(frame, message.position, message.rotation, cVector3{1.0f, 1.0f, 1.0f});
    if (IsFinite(frame.Translation())) SetLocalMatrix(frame);
    // A peer's numbers are taken only when they are numbers.
    if (IsFinite(message.motion)) part.velocity = message.motion;
    flying = message.flag;
    if (message.launcherId != 0) part.SetOwner(GetObjectById(message.launcherId));
    active = message.active || active;
}

int32_t MBombEntity::TickSteps(int32_t messageTick, int32_t currentTick, const MBulletClass* cls) {
    const int32_t d = WrapTickDelta((messageTick - currentTick) & 0xFFFF);
    // A hostile or broken tick must not ask for more steps than the bomb can live.
    int32_t limit = kMaxTickSteps;
    if (cls && std::isfinite(cls->flyTime) && cls->flyTime >= 0.0f) {
        const float steps = std::ceil(cls->flyTime / kStep);
        if (steps < static_cast<float>(limit)) limit = static_cast<int32_t>(steps);
    }
    return std::clamp(d, -limit, limit);
}

MBombEntity* MBombEntity::CreateFromMessage(const MBombCreateMsg& message, int32_t currentTick) {
    MBulletClass* cls = GetPreparedBulletClass(static_cast<int32_t>(message.classId));
    if (!cls || !cls->IsBombKind()) return nullptr;
    cMatrix4 frame;
    MatrixFromAngles(frame, message.position, message.rotation, cVector3{1.0f, 1.0f, 1.0f});
    if (!IsFinite(frame.Translation()) || !IsFinite(frame.Axis(2))) return nullptr;
    MBulletBase* made = cls->CreateProjectile(message.unitId, static_cast<int32_t>(message.party),
                                              frame.Translation(), frame.Axis(2), false, false, nullptr);
    MBombEntity* bomb = made ? FromEntity(&made->Entity()) : nullptr;
    if (!bomb) return nullptr;
    bomb->ApplyCreateMessage(message);
    bomb->storedMatrix = bomb->GetWorldMatrix();
    bomb->StorePrevious();
    const int32_t steps = TickSteps(message.tick, currentTick, cls);
    if (steps < 0)
        bomb->CatchUp(static_cast<float>(-steps) * kStep);
    else if (steps > 0)
        bomb->startDelay = -static_cast<float>(steps) * kStep;
    return bomb;
}

bool MBombEntity::HandleMessage(const MNetEntMsg& message) {
    if (message.type != MT_KILL_BULLET) return false;
    const auto* kill = dynamic_cast<const MKillBulletMsg*>(&message);
    if (!kill) return false;
    ApplyKillBullet(*this, *kill);
    return true;
}

// --- Life ---

void MBombEntity::Activate() {
    if (bombActivated) {
        MBullet::Activate();
        return;
    }
    bombActivated = true;
    const cVector3 at = localMatrix.Translation();
    const cWaterEnvironment* water = g_World ? g_World->waterEnvironment.Get() : nullptr;
    startsUnderWater = !(at.y > ProjectileWaterHeight(water, at.x, at.z));
    MBullet::Activate();
    ActivateKind();
    if (IsType(kParatrooperType) && parent && !flying) visible = false;
    SetVisible(visible);
    if (name.Length() == 0 && bulletClass && bulletClass->Name().CStr()) SetName(bulletClass->Name().CStr());
    if (flying && IsClient()) OnRelease(cVector3{1.0f, 1.0f, 1.0f}, cVector3{});
    storedMatrix = GetWorldMatrix();
    StorePrevious();
    const cScriptValue saved = GetSaveTable();
    if (saved.IsTable()) ReadSaveRecord(saved);
    if (bulletClass) {
        const cScriptValue table = GetScriptTable();
        cScriptContext* context = GetGameScriptContext();
        if (table.IsTable() && context) {
            const cScriptValue entry = context->Globals().Field("Bullets").Index(bulletClass->TableIndex());
            if (entry.IsTable()) table.SetFieldValue("Class", entry);
        }
    }
}

void MBombEntity::Save(cPropertySink& sink) const {
    MBullet::Save(sink);
    sink.WriteField("bulletclass", cTypedValue::Int(bulletClass ? bulletClass->TableIndex() : -1));
    sink.BeginTable("_bomb");
    part.Save(sink);
    sink.WriteField("flying", cTypedValue::Bool(flying));
    sink.EndTable();
}

void MBombEntity::ReadSaveRecord(const cScriptValue& record) {
    int32_t index = -1;
    if (record.Field("bulletclass").GetWholeNumber(index))
        if (MBulletClass* cls = GetPreparedBulletClass(index)) SetBulletClass(cls);
    const cScriptValue section = record.Field("_bomb");
    if (!section.IsTable()) return;
    part.Load(section.Field("_bulletBase"));
    const cScriptValue saved = section.Field("flying");
    if (saved.IsBool()) flying = saved.ToBool();
}

void MBombEntity::OnRemoved() {
    if (modelNode) {
        modelNode->Detach();
        modelNode = nullptr;
    }
    part.ReleaseTrails(localMatrix.Translation());
    MBullet::OnRemoved();
}
