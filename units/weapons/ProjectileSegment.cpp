#include "units/weapons/ProjectileSegment.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3Checks.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "environment/WaterEnvironment.h"
#include "net/messages/WeaponMsgs.h"
#include "units/Bullet.h"
#include "units/BulletClass.h"
#include "units/FragileGridItem.h"
#include "units/air/Plane.h"
#include "units/net/NetEntity.h"
#include "units/traffic/TrafficManager.h"
#include "units/weapons/AreaBlast.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/SpatialGrid.h"
#include "world/entity/HitRecord.h"

#include <cmath>

namespace {

constexpr int32_t kSurfaceObjectType = 68;
// Dropped ordnance (bombs): the host decides where it ends.
constexpr int32_t kOrdnanceType = 42;
constexpr int32_t kRocketType = 51;

// Where dropped ordnance ends is the host's word (MT_KILL_BULLET): every body of kind 42, the
// bomb and those built on it (torpedoes, depth charges, mines, decoys). A rocket resolves its
// own strike on every machine.
bool EndsByHostWord(const MBullet& projectile) {
    return projectile.IsType(kOrdnanceType) && !projectile.IsType(kRocketType);
}

// Projectile classes of this kind do not hit the planes of their own squadron.
constexpr int32_t kSquadronSafeKind = 17;
constexpr int32_t kModeHost = 1;
constexpr int32_t kModeClient = 2;
// The blast goes off this much flight time short of the impact, outside the struck surface.
constexpr float kBlastSetBack = 0.05f;

void MoveTo(MBullet& projectile, const cVector3& point) {
    cMatrix4 at = projectile.localMatrix;
    at.SetTranslation(point);
    projectile.SetLocalMatrix(at);
}

void EndAt(MBullet& projectile, int32_t kind, const cVector3& point) {
    MoveTo(projectile, point);
    projectile.ended = true;
    projectile.impactKind = kind;
    projectile.impactPoint = point;
}

cVector3 Normalised(const cVector3& v) {
    const float length = v.Length();
    return length > 1e-6f ? v * (1.0f / length) : cVector3{};
}

// A unit hit is told apart as ground (a surface object) or a plane.
int32_t KindOfStrike(int32_t kind, const SEntity* struck) {
    if (kind != ProjectileImpactKind::kUnit || !struck) return kind;
    if (struck->IsType(kSurfaceObjectType)) return ProjectileImpactKind::kSurfaceObject;
    if (struck->IsType(EntityType::kPlane)) return ProjectileImpactKind::kPlane;
    return kind;
}

SEntity* LauncherOf(const MBullet& projectile) {
    return projectile.part.Owner();
}

} // namespace

ProjectileScene ProjectileScene::FromGame() {
    ProjectileScene scene;
    scene.grid = GetSpatialGrid();
    if (g_World) {
        scene.water = g_World->waterEnvironment.Get();
        scene.sessionMode = g_World->session.Mode();
    }
    return scene;
}

float ProjectileWaterHeight(const cWaterEnvironment* water, float x, float z) {
    return water ? water->GetWaterHeight(x, z) : 0.0f;
}

bool IsUnderWater(const cWaterEnvironment* water, const cVector3& point) {
    return !(point.y > ProjectileWaterHeight(water, point.x, point.z));
}

bool ClipSegmentToWater(const cWaterEnvironment* water, const cVector3& start, cVector3& end, bool endAbove) {
    const bool startAbove = !IsUnderWater(water, start);
    const bool endIsAbove = !IsUnderWater(water, end);
    if (endIsAbove != endAbove || startAbove == endIsAbove) return false;
    if (water) return water->IntersectSegment(start, end, &end);
    // Flat sea at height 0.
    const float t = start.y / (start.y - end.y);
    end = start + (end - start) * t;
    end.y = 0.0f;
    return true;
}

cEffectDef* ImpactEffectFor(int32_t kind, const MBulletClass* bulletClass, int32_t surface) {
    if (!bulletClass) return nullptr;
    const MBulletClass::ImpactEffects& e = bulletClass->impactEffects;
    switch (kind) {
    case ProjectileImpactKind::kUnit:
        return surface == 1 ? e.underWaterArmor : surface == 2 ? e.deepUnderWaterArmor : e.armor;
    case ProjectileImpactKind::kWater:
        return e.water;
    case ProjectileImpactKind::kSurfaceObject:
        return surface == 1 ? e.underWaterArmor : surface == 2 ? e.deepUnderWaterArmor : e.ground;
    case ProjectileImpactKind::kPlane:
        return e.lightArmor;
    default:
        return nullptr;
    }
}

void SpawnImpactEffect(cEffectDef* effect, const cVector3& point, const cVector3& direction) {
    if (!effect) return;
    cMatrix4 at;
    const cVector3 forward = Normalised(direction);
    if (forward.LengthSquared() > 0.0f) {
        // Any up that is not along the forward axis; the rows are made orthonormal from it.
        const cVector3 up = std::fabs(forward.y) < 0.99f ? cVector3{0.0f, 1.0f, 0.0f} : cVector3{1.0f, 0.0f, 0.0f};
        at.SetAxis(2, forward);
        at.SetAxis(1, up);
        MatrixOrthonormalizeForward(at);
    }
    at.SetTranslation(point);
    if (cEffect* started = CreateEffect(effect, at)) {
        started->autoRelease = true;
        started->Release();
    }
}

float DrawSegmentSpread(const MBulletClass* bulletClass) {
    if (!bulletClass) return 0.0f;
    if (!(bulletClass->spreadMax > bulletClass->spreadMin)) return bulletClass->spreadMin;
    return RandomFloat(1, bulletClass->spreadMin, bulletClass->spreadMax);
}

int32_t ProjectileImpact(ProjectileScene& scene, bool blast, MBullet& projectile, const HitRecord* hit, int32_t kind,
                         const cVector3& point, const cVector3& direction, float spread) {
    if (!IsFinite(point)) return ProjectileImpactKind::kNone;
    SEntity* struck = hit ? hit->hitEntity : nullptr;
    kind = KindOfStrike(kind, struck);
    MoveTo(projectile, point);
    projectile.impactEntity = struck;
    const int32_t surface = projectile.ImpactSurface();
    const cVector3 flight = Normalised(direction);
    if (scene.sessionMode == kModeHost && EndsByHostWord(projectile)) {
        MKillBulletMsg message;
        message.entityId = static_cast<uint16_t>(projectile.Id());
        message.first = static_cast<uint32_t>(kind);
        message.second = static_cast<uint32_t>(surface);
        message.position = point;
        message.vector = flight;
        // The host has its impact here and now; the observers take it from the message.
        if (scene.postKill)
            scene.postKill(projectile, message);
        else
            MNetEntity::PostMessage(&projectile, message, MNetEntity::kDeliverToObservers);
    }
    if (!projectile.bulletClass || projectile.bulletClass->showsImpactEffect)
        SpawnImpactEffect(ImpactEffectFor(kind, projectile.bulletClass, surface), point, direction);
    EndAt(projectile, kind, point);
    if (blast && struck) {
        // The record keeps the part the segment test found, so the struck unit takes the direct
        // damage on that part (a ship's hull section); setting the source draws the damage.
        HitRecord record = *hit;
        record.SetSource(&projectile);
        ImpactStamp{spread, LauncherOf(projectile), point, kind}.Apply(record);
        SEntity::QueueHit(record, flight);
    }
    if (blast) ProjectileImpactBlast(projectile, point, struck, flight, kind, spread);
    return kind;
}

int32_t ProjectileImpactBlast(MBullet& projectile, const cVector3& point, const SEntity* struck, const cVector3& flight,
                              int32_t kind, float spread) {
    const cVector3 at = point - projectile.part.velocity * kBlastSetBack;
    if (!IsFinite(at)) return 0;
    SEntity* launcher = LauncherOf(projectile);
    const ImpactStamp stamp{spread, launcher, point, kind};
    return ProjectileClassBlast(projectile.world, projectile.bulletClass, at, &projectile, launcher,
                                BlastPush{struck, flight}, &stamp);
}

int32_t ProjectileSegmentTest(ProjectileScene& scene, bool notify, bool blast, const cVector3& start,
                              const cVector3& end, MBullet& projectile, SEntity* owner) {
    MPlane* launcherPlane = MPlane::FromEntity(owner);
    const cVector3 d = end - start;
    // A segment that is not finite (a projectile flung by a broken step) can meet nothing.
    if (!(d.LengthSquared() > 1e-7f) || !IsFinite(start) || !IsFinite(end)) return ProjectileImpactKind::kNone;

    // A projectile in the water ends its segment where it comes out; one above it where it goes in.
    cVector3 cut = end;
    const bool clipped = ClipSegmentToWater(scene.water, start, cut, projectile.part.IsUnderWater());
    const MBulletClass* cls = projectile.bulletClass;
    const float spread = DrawSegmentSpread(cls);
    // Rounds kill the first landing soldier figure they pass close to.
    if (TrafficManager* traffic = GetTrafficManager()) {
        TrafficManager::HitSegments path;
        path.start[0] = start;
        path.end[0] = cut;
        path.count = 1;
        traffic->HitSoldiersAlongSegments(path);
    }

    HitRecord hit;
    bool hitStands = false;
    if (scene.grid) {
        // The launcher's own hull is no target: a shell leaving a gun on deck starts on it.
        const cSpatialGridItem* ignore = FragileGridItem(owner);
        hitStands = scene.grid->QuerySegment(start, cut, ignore, hit) && hit.hitEntity;
    }
    if (hitStands && launcherPlane && cls && cls->kind == kSquadronSafeKind) {
        const MPlane* hitPlane = MPlane::FromEntity(hit.hitEntity);
        if (hitPlane && launcherPlane->SquadronId() != 0 && hitPlane->SquadronId() == launcherPlane->SquadronId())
            hitStands = false;
    }
    // During a pass over its attack target the plane's rounds that strike it do not count.
    if (launcherPlane && launcherPlane->DropsTargetPassHit(hitStands ? hit.hitEntity : nullptr)) hitStands = false;
    // A client's dropped ordnance waits for the host's kill message; only a body that runs on
    // under the surface (a torpedo) still crosses it here, as the host's copy does.
    const bool waitsForHost = scene.sessionMode == kModeClient && EndsByHostWord(projectile);
    if (waitsForHost && !(clipped && (projectile.part.IsUnderWater() || (cls && cls->travelsUnderWater))))
        return ProjectileImpactKind::kNone;

    if (hitStands && !waitsForHost) {
        if (notify && !blast) {
            // The struck unit (or the first of its parents that accepts it) learns who shot at it;
            // the record has no damaged part and no blast, so it deals nothing.
            HitRecord notice;
            notice.hitEntity = hit.hitEntity;
            notice.sourceEntity = &projectile;
            ImpactStamp{spread, LauncherOf(projectile), hit.hitPoint,
                        KindOfStrike(ProjectileImpactKind::kUnit, hit.hitEntity)}
                .Apply(notice);
            SEntity::QueueHit(notice, Normalised(d));
        }
        return ProjectileImpact(scene, blast, projectile, &hit, ProjectileImpactKind::kUnit, hit.hitPoint, d, spread);
    }
    if (!clipped) return ProjectileImpactKind::kNone;
    const bool dropsIntoWater = cls && (cls->travelsUnderWater || cls->kind == ProjectileType::kTorpedo);
    if (launcherPlane && !waitsForHost && !dropsIntoWater) {
        // A plane's gun rounds simply end in the sea; its torpedoes go in and run on.
        EndAt(projectile, ProjectileImpactKind::kWater, cut);
        return ProjectileImpactKind::kWater;
    }
    if (projectile.part.IsUnderWater() || (cls && cls->travelsUnderWater)) {
        // Going in or coming out: the projectile's run goes on on the other side of the surface.
        if (projectile.part.IsUnderWater())
            projectile.part.LeaveWater();
        else
            projectile.OnWaterHit();
        MoveTo(projectile, cut);
        return ProjectileImpactKind::kNone;
    }
    return ProjectileImpact(scene, blast, projectile, nullptr, ProjectileImpactKind::kWater, cut, d, spread);
}

int32_t BodySegmentTest(ProjectileScene& scene, bool blast, const cVector3& start, const cVector3& end, SEntity& body,
                        const MBulletClass* strikeClass, const SEntity* skip, cVector3& contact) {
    const cVector3 d = end - start;
    if (!(d.LengthSquared() > 1e-7f) || !IsFinite(start) || !IsFinite(end)) return ProjectileImpactKind::kNone;
    cVector3 cut = end;
    const bool clipped = ClipSegmentToWater(scene.water, start, cut, false);
    HitRecord hit;
    bool hitStands = scene.grid && scene.grid->QuerySegment(start, cut, FragileGridItem(&body), hit) && hit.hitEntity;
    // The base the body stands on (a carrier's deck, an airfield) and what it carries hold it up.
    for (const SEntity* on = hitStands ? hit.hitEntity : nullptr; on && skip; on = on->parent)
        if (on == skip) hitStands = false;
    const MPlane* self = MPlane::FromEntity(&body);
    if (hitStands && self && strikeClass && strikeClass->kind == kSquadronSafeKind) {
        const MPlane* other = MPlane::FromEntity(hit.hitEntity);
        if (other && self->SquadronId() != 0 && other->SquadronId() == self->SquadronId()) hitStands = false;
    }
    if (!hitStands) {
        if (!clipped) return ProjectileImpactKind::kNone;
        contact = cut;
        return ProjectileImpactKind::kWater;
    }
    const int32_t kind = KindOfStrike(ProjectileImpactKind::kUnit, hit.hitEntity);
    contact = hit.hitPoint;
    if (!IsFinite(contact)) return ProjectileImpactKind::kNone;
    const cVector3 flight = Normalised(d);
    if (strikeClass && strikeClass->showsImpactEffect)
        SpawnImpactEffect(ImpactEffectFor(kind, strikeClass, 0), contact, d);
    if (blast && strikeClass) {
        const float spread = DrawSegmentSpread(strikeClass);
        const ImpactStamp stamp{spread, &body, contact, kind};
        HitRecord record = hit;
        record.sourceEntity = &body;
        record.damage = RandomFloat(1, strikeClass->damageMin, strikeClass->damageMax);
        stamp.Apply(record);
        SEntity::QueueHit(record, flight);
        cVector3 velocity;
        body.GetVelocity(velocity);
        const cVector3 at = contact - velocity * kBlastSetBack;
        if (IsFinite(at))
            ProjectileClassBlast(body.world, strikeClass, at, &body, &body, BlastPush{hit.hitEntity, flight}, &stamp);
    }
    return kind;
}

void ApplyKillBullet(MBullet& projectile, const MKillBulletMsg& message) {
    if (projectile.ended) return;
    const int32_t kind = static_cast<int32_t>(message.first);
    // Only armour, water, ground and light armour are impacts; another kind from a peer is noise.
    if (kind < ProjectileImpactKind::kUnit || kind > ProjectileImpactKind::kPlane) return;
    const cVector3 point = message.position;
    if (!IsFinite(point)) return;
    if (!projectile.bulletClass || projectile.bulletClass->showsImpactEffect)
        SpawnImpactEffect(ImpactEffectFor(kind, projectile.bulletClass, static_cast<int32_t>(message.second)), point,
                          message.vector);
    EndAt(projectile, kind, point);
}
