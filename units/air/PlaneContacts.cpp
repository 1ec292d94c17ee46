// A plane's contacts with what it flies into: its contact points swept over one step and tested as
// its kamikaze charge would be, and the late step's collision that ends a plane which struck a
// ship, a building, the ground, another plane or the sea.
#include "core/LockGuard.h"
#include "core/math/Matrix4.h"
#include "net/messages/PlaneMsgs.h"
#include "script/ScriptLock.h"
#include "script/ScriptValue.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSession.h"
#include "units/bases/AirBaseRunway.h"
#include "units/classes/PlaneClass.h"
#include "units/net/NetEntity.h"
#include "units/weapons/ProjectileSegment.h"
#include "world/GameWorld.h"
#include "world/ScoringEvents.h"
#include "world/WorldParams.h"

#include <vector>

namespace {

// A point deeper than this at both ends of the step is under water; the sweep ends this deep.
constexpr float kSubmergedDepth = -1.0f;
constexpr float kSweepFloor = -2.0f;
// On the ground the wing points are drawn in: the wheels' track is narrower than the span.
constexpr float kGroundTrack = 0.75f;

struct Sweep {
    cVector3 from;
    cVector3 to;
};

} // namespace

int32_t MPlane::TestContacts(ProjectileScene& scene, bool blast, float dt, cVector3& contact) {
    if (touchdownGraceTime > 0.0f || externallyDriven) {
        touchdownGraceTime -= dt;
        return ProjectileImpactKind::kNone;
    }
    const bool flying = flight.planestate == PlaneState::kFlying;
    // A floatplane sitting on the water floats on what the sweep would call under water.
    const bool floating = planeClass && planeClass->minWaterSpd == 0.0f && flight.planestate == PlaneState::kWater;
    const cMatrix4& before = flight.previousMatrix;
    const cMatrix4& now = GetWorldMatrix();
    std::vector<Sweep> sweeps;
    sweeps.reserve(collisionParts.size());
    for (cVector3 point : collisionParts) {
        if (!flying) point.x *= kGroundTrack;
        Sweep sweep;
        TransformPoint(sweep.from, point, before);
        TransformPoint(sweep.to, point, now);
        if (!floating) {
            if (sweep.from.y < kSubmergedDepth && sweep.to.y < kSubmergedDepth) return ProjectileImpactKind::kWater;
            if (sweep.to.y < kSweepFloor && sweep.from.y > sweep.to.y) {
                const float t = (sweep.from.y - kSweepFloor) / (sweep.from.y - sweep.to.y);
                sweep.to = sweep.from + (sweep.to - sweep.from) * t;
            }
        }
        sweeps.push_back(sweep);
    }
    const SEntity* base = baseEntity ? baseEntity->BaseEntity() : nullptr;
    for (const Sweep& sweep : sweeps) {
        const int32_t kind = BodySegmentTest(scene, blast, sweep.from, sweep.to, *this, kamikazeBullet, base, contact);
        if (kind != ProjectileImpactKind::kNone) return kind;
    }
    return ProjectileImpactKind::kNone;
}

int32_t MPlane::CollisionStep(ProjectileScene& scene, float dt) {
    if (!PlaneDecides() || !active || formationFlight || !(dt > 0.0f) || !CanTakeContactDamage()) return 0;
    // A scene may name a party whose computer planes fly as dummies, through everything.
    const WorldParams* params = g_World ? g_World->currentScene : nullptr;
    if (!deadMeat && params && params->dummyAiEnabled == party) return 0;
    const bool wasAlive = !deadMeat;
    cVector3 contact;
    const int32_t code = TestContacts(scene, true, dt, contact);
    if (code == ProjectileImpactKind::kNone) return code;
    if (replayingSync && (code == ProjectileImpactKind::kUnit || code == ProjectileImpactKind::kPlane)) return code;
    // In the water already and out of its simulation, the sea can do no more to it.
    if (!(code == ProjectileImpactKind::kWater && sunk)) {
        MPlaneHitMsg hit;
        hit.entityId = Id();
        hit.kind = static_cast<uint32_t>(code);
        hit.point = GetWorldMatrix().Translation();
        hit.direction = contact;
        MNetEntity::PostMessage(this, hit, MNetEntity::kDeliverLocal | MNetEntity::kDeliverToObservers);
    }
    // The contact ends it (its own hit message destroys it or lets it fall dead, in this step or,
    // queued, in the next): the mission's scripts learn that it collided.
    {
        cLockGuard guard(GetScriptLock());
        const cScriptValue table = GetScriptTable();
        if (table.IsTable()) table.SetFieldBool("Collided", true);
    }
    // A collision is its pilot's loss; a plane shot down before it hit was someone's kill.
    if (cScoringEvents* scoring = g_World ? g_World->Scoring() : nullptr; scoring && wasAlive)
        scoring->OnUnitLost(this);
    if (code == ProjectileImpactKind::kUnit) groundHit = true;
    return code;
}
