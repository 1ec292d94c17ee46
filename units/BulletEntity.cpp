#include "units/BulletEntity.h"

#include "core/DebugLog.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3Checks.h"
#include "core/properties/PropertySink.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "script/ScriptValue.h"
#include "units/BulletClass.h"
#include "units/weapons/BulletClassRegistry.h"
#include "units/weapons/ProjectileSegment.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <cmath>

namespace {

constexpr int32_t kModeClient = 2;

bool IsArtillery(const MBulletClass* cls) {
    return cls && cls->kind >= ProjectileType::kArtillery && cls->kind <= ProjectileType::kHeavyArtillery;
}

// A frame whose forward axis is the direction (not normalised), the rows made orthonormal.
cMatrix4 FrameAlong(const cVector3& forward, const cVector3& position) {
    cMatrix4 frame;
    if (forward.LengthSquared() > 0.0f) {
        const float length = forward.Length();
        const cVector3 unit = forward * (1.0f / length);
        const cVector3 up = std::fabs(unit.y) < 0.99f ? cVector3{0.0f, 1.0f, 0.0f} : cVector3{1.0f, 0.0f, 0.0f};
        frame.SetAxis(2, forward);
        frame.SetAxis(1, up);
        MatrixOrthonormalizeForward(frame);
    }
    frame.SetTranslation(position);
    return frame;
}

void LogHit(const MBullet& bullet, SEntity* struck) {
    if (!struck || !HasDebugLogSink()) return;
    const char* className = bullet.bulletClass && bullet.bulletClass->Name().CStr() ? bullet.bulletClass->Name().CStr() : "";
    DebugPrintf("Projectile %s hits %s", className, struck->GetName() ? struck->GetName() : "");
}

} // namespace

MBulletEntity::MBulletEntity() : MBullet(EntityType::kBullet, true) {
    trailLead = RandomFloat(0, 0.0f, 0.1f);
    if (trailLead >= 0.1f) trailLead = 0.0f;
}

MBulletEntity::~MBulletEntity() {
    part.ReleaseTrails(localMatrix.Translation());
}

MBulletEntity* MBulletEntity::Create(MBulletClass& bulletClass, WorldOperator* world, const cWaterEnvironment* water,
                                     int32_t party, const cVector3& position, const cVector3& direction,
                                     bool tracer, bool nearPlayer) {
    auto* bullet = new MBulletEntity();
    Launch(bullet, bulletClass, world, water, party, position, direction, tracer, nearPlayer);
    return bullet;
}

void MBulletEntity::Launch(MBulletEntity* bullet, MBulletClass& bulletClass, WorldOperator* world,
                           const cWaterEnvironment* water, int32_t party, const cVector3& position,
                           const cVector3& direction, bool tracer, bool nearPlayer) {
    bullet->SetBulletClass(&bulletClass);
    // Weapons fire from the world step's workers: joining the world takes the entity tree's lock.
    bullet->AddToScene(nullptr, world, cMatrix4{});
    bullet->party = party;
    bullet->part.lastPosition = position;
    bullet->part.previousPosition = position;
    cVector3 velocity = direction * bulletClass.v0;
    // A shell leaves with one step of gravity already taken off.
    if (IsArtillery(&bulletClass)) velocity.y -= kStep * kGravity;
    bullet->part.velocity = velocity;
    bullet->SetLocalMatrix(FrameAlong(velocity, position));
    if (!(position.y > ProjectileWaterHeight(water, position.x, position.z)))
        bullet->part.EnterWater();
    else
        bullet->part.LeaveWater();
    bullet->part.penetration = 0.0f;
    bullet->tracer = tracer;
    bullet->part.nearPlayer = nearPlayer;
    if (tracer) bullet->part.StartTrail();
    // The second phase: an inactive entity is never tested for hits by its step.
    bullet->Activate();
}

float MBulletEntity::ClassTime(float dt) const {
    return bulletClass ? dt * bulletClass->speedFactor : dt;
}

void MBulletEntity::Move(float dt) {
    const float t = ClassTime(dt);
    cVector3 position = part.lastPosition + part.velocity * t;
    if (!part.IsUnderWater() && !(bulletClass && bulletClass->noGravity)) position.y -= 0.5f * kGravity * t * t;
    if (!IsFinite(position)) return;
    cMatrix4 frame = localMatrix;
    frame.SetTranslation(position);
    SetLocalMatrix(frame);
}

void MBulletEntity::Advance(float dt) {
    ProjectileScene scene = ProjectileScene::FromGame();
    AdvanceIn(dt, scene);
}

void MBulletEntity::AdvanceIn(float dt, ProjectileScene& scene) {
    if (ended || removalPending) return;
    const float t = ClassTime(dt);
    part.flyTime += t;
    if (part.IsUnderWater())
        part.velocity = part.velocity - part.velocity * t;
    else if (!(bulletClass && bulletClass->noGravity))
        part.velocity.y -= kGravity * t;
    if (active) {
        const bool authoritative = scene.sessionMode != kModeClient;
        const int32_t kind = ProjectileSegmentTest(scene, true, authoritative, part.previousPosition,
                                                   GetWorldPosition(), *this, part.CollisionOwner());
        if (kind != ProjectileImpactKind::kNone) {
            part.hitAnything = true;
            LogHit(*this, impactEntity);
            part.ReleaseTrails(impactPoint);
            Remove(KillReason::kHarm);
            return;
        }
    }
    if (bulletClass && part.flyTime > bulletClass->flyTime) {
        ended = true;
        NotifyRemoved();
        Remove(KillReason::kSoft);
    }
}

void MBulletEntity::Activate() {
    MBullet::Activate();
    const cScriptValue saved = GetSaveTable();
    if (saved.IsTable()) ReadSaveRecord(saved);
}

void MBulletEntity::Save(cPropertySink& sink) const {
    MBullet::Save(sink);
    sink.WriteField("bulletclass", cTypedValue::Int(bulletClass ? bulletClass->TableIndex() : -1));
    sink.BeginTable("_bullet");
    part.Save(sink);
    sink.EndTable();
}

void MBulletEntity::ReadSaveRecord(const cScriptValue& record) {
    int32_t index = -1;
    if (record.Field("bulletclass").GetWholeNumber(index)) SetBulletClass(GetPreparedBulletClass(index));
    part.Load(record.Field("_bullet").Field("_bulletBase"));
    part.lastPosition = part.previousPosition = localMatrix.Translation();
}

void MBulletEntity::UpdateFrame(float frameTime) {
    const cMatrix4& world = GetWorldMatrix();
    const cVector3 position = world.Translation();
    if (part.IsUnderWater()) {
        if (cEffect* waterTrail = part.WaterTrail()) {
            const cVector3& o = part.waterTrailOffset;
            const cVector3 offset = world.Axis(0) * o.x + world.Axis(1) * o.y + world.Axis(2) * o.z;
            cMatrix4 frame = FrameAlong(world.Axis(2), position + offset);
            waterTrail->SetLocalMatrix(frame);
            waterTrail->strength = part.GetSpeed();
        }
        return;
    }
    if (cEffect* trail = part.Trail()) {
        const cVector3 at = position + part.velocity * trailLead;
        const cVector3& v = part.velocity;
        if (v.x * v.x + v.z * v.z > 0.0005f)
            trail->SetLocalMatrix(FrameAlong(v, at));
        else
            trail->SetPosition(at);
        return;
    }
    if (tracer) part.StartTrail();
}

void MBulletEntity::OnRemoved() {
    part.ReleaseTrails(localMatrix.Translation());
    MBullet::OnRemoved();
}
