#include "units/weapons/Rocket.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3Checks.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "units/PartyRecon.h"
#include "units/weapons/AreaBlast.h"
#include "units/weapons/ProjectileSegment.h"
#include "units/weapons/RocketClass.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"

#include <algorithm>
#include <cmath>

MRocket::MRocket() : MBullet(EntityType::kRocket, true) {}

MRocket::~MRocket() {
    if (trail) ReleaseTrail(localMatrix.Translation());
}

const MRocketClass* MRocket::RocketClass() const {
    return dynamic_cast<const MRocketClass*>(bulletClass);
}

void MRocket::SetTarget(SEntity* entity, const cVector3& offset, float strength) {
    if (entity && entity->IsType(EntityType::kVehicle)) {
        if (!target || target->Target() != entity) target = std::make_unique<cClearingEntityLink>(entity);
        targetOffset = offset;
        targetStrength = strength;
        return;
    }
    target.reset();
    targetOffset = cVector3{};
    targetStrength = 0.0f;
}

float MRocket::TimeToDistance(float x, float s0, float vMax, float acceleration) {
    if (vMax <= s0) return s0 > 0.0f ? x / s0 : -1.0f;
    // Without a motor the rocket keeps its speed.
    if (!(acceleration > 0.0f)) return s0 > 0.0f ? x / s0 : -1.0f;
    const float toTopSpeed = (vMax * vMax - s0 * s0) / (2.0f * acceleration);
    if (toTopSpeed < x) return (x - toTopSpeed) / vMax + (vMax - s0) / acceleration;
    const float r = s0 / acceleration;
    return std::sqrt(r * r + 2.0f * x / acceleration) - r;
}

float MRocket::GetIgnitionDrop() const {
    const MRocketClass* rocketClass = RocketClass();
    return rocketClass ? rocketClass->GetDropHeight() : 0.0f;
}

float MRocket::GetTimeToDistance(float x) {
    const MRocketClass* rocketClass = RocketClass();
    if (!rocketClass) return -1.0f;
    const float s0 = parent ? parent->GetSpeed() : part.velocity.Length();
    return TimeToDistance(x, s0, rocketClass->vMax, rocketClass->acceleration);
}

void MRocket::StepIgnition(float dt) {
    const MRocketClass* rocketClass = RocketClass();
    const float delay = rocketClass ? rocketClass->ignitionDelay : 0.0f;
    float pre = 0.0f;
    float q = 0.0f;
    if (!ignited) {
        const float left = delay - fallTime;
        pre = std::min(left, dt);
        q = std::min(fallTime, dt - pre);
        // The motor fires in the step that reaches the delay (at once without one).
        if (q != 0.0f || pre == 0.0f) {
            ignited = true;
            StartTrail();
        }
    } else {
        q = std::min(fallTime, dt);
    }
    fallTime += pre - q;
    part.velocity.y += kGravity * (q - pre);
}

void MRocket::StepThrust(float dt) {
    const MRocketClass* rocketClass = RocketClass();
    if (!ignited || !rocketClass) return;
    const cVector3 forward = localMatrix.Axis(2);
    const float u = cVector3::Dot(part.velocity, forward);
    if (rocketClass->vMax > u) {
        const float faster = std::min(u + dt * rocketClass->acceleration, rocketClass->vMax);
        part.velocity = part.velocity + forward * (faster - u);
    }
}

void MRocket::StepGuidance() {
    SEntity* entity = TargetEntity();
    const MRocketClass* rocketClass = RocketClass();
    if (!ignited || !entity || !(targetStrength > 0.0f) || !rocketClass) return;
    cVector3 aim;
    TransformPoint(aim, targetOffset, entity->GetWorldMatrix());
    const cMatrix4& toLocal = GetInverseWorldMatrix();
    cVector3 local;
    TransformPoint(local, aim, toLocal);
    if (!(local.z > kGuidanceMinAhead)) return;
    // Lead the target by the time the rocket needs to get there.
    const float time = GetTimeToDistance(local.z);
    if (time > 0.0f) {
        cVector3 targetVelocity;
        entity->GetVelocity(targetVelocity);
        TransformPoint(local, aim + targetVelocity * time, toLocal);
    }
    if (!(local.z > kGuidanceMinAhead)) return;
    const float scale = 0.5f * std::max(local.z, rocketClass->vMax);
    const float limit = targetStrength * 0.05f;
    const float turnX = std::clamp(local.x / scale, -limit, limit);
    const float turnY = std::clamp(local.y / scale, -limit, limit);
    const cVector3 forwardBefore = localMatrix.Axis(2);
    const float u = cVector3::Dot(part.velocity, forwardBefore);
    cMatrix4 frame = localMatrix;
    frame.SetAxis(2, forwardBefore + localMatrix.Axis(0) * turnX + localMatrix.Axis(1) * turnY);
    MatrixOrthonormalizeForward(frame);
    SetLocalMatrix(frame);
    InvalidateWorldMatrix();
    // The sideways part of the velocity goes with the turn.
    part.velocity = frame.Axis(2) * u;
}

bool MRocket::StepFuse(float dt, const std::vector<SEntity*>& planes) {
    const MRocketClass* rocketClass = RocketClass();
    if (!rocketClass) return false;
    const cVector3 position = localMatrix.Translation();
    float nearest = INFINITY;
    float nearestTime = 0.0f;
    for (SEntity* plane : planes) {
        if (!plane || !plane->IsType(EntityType::kPlane)) continue;
        cVector3 planeVelocity;
        plane->GetVelocity(planeVelocity);
        const cVector3 d0 = position - plane->GetWorldPosition();
        const cVector3 vr = part.velocity - planeVelocity;
        const float vr2 = vr.LengthSquared();
        float tau = vr2 > 0.0f ? -cVector3::Dot(vr, d0) / vr2 : 0.0f;
        tau = std::clamp(tau, 0.0f, dt);
        const float distance2 = (d0 + vr * tau).LengthSquared();
        if (distance2 < nearest) {
            nearest = distance2;
            nearestTime = tau;
        }
    }
    if (!(rocketClass->blastRange * rocketClass->blastRange > nearest) || !(nearestTime < dt)) return false;
    if (nearestTime != 0.0f) {
        cMatrix4 frame = localMatrix;
        frame.SetTranslation(position + part.velocity * nearestTime);
        SetLocalMatrix(frame);
    }
    Burst();
    return true;
}

void MRocket::Burst() {
    if (burst) return;
    burst = true;
    ended = true;
    const cVector3 at = localMatrix.Translation();
    impactPoint = at;
    SEntity* launcher = part.Owner();
    ProjectileClassBlast(world, bulletClass, at, this, launcher);
    if (bulletClass) SpawnImpactEffect(bulletClass->airEffect, at, part.velocity);
    if (trail) ReleaseTrail(at);
    Remove(KillReason::kHarm);
}

bool MRocket::StepTimeOut(float dt) {
    if (ended || !bulletClass) return false;
    part.flyTime += dt;
    if (!(part.flyTime > bulletClass->flyTime)) return false;
    ended = true;
    const cVector3 at = localMatrix.Translation();
    impactPoint = at;
    SpawnImpactEffect(bulletClass->timeOutEffect, at, localMatrix.Axis(2));
    if (trail) ReleaseTrail(at);
    Remove(KillReason::kSoft);
    return true;
}

void MRocket::StartTrail() {
    if (!bulletClass || !bulletClass->travelEffect || trail) return;
    trail.Attach(CreateEffect(bulletClass->travelEffect, GetWorldMatrix()));
    if (!trail) return;
    // Once let go the smoke plays out by itself.
    trail->keepAlive = false;
    trail->Update(0.0f);
}

void MRocket::PlaceTrail() {
    if (trail) trail->SetLocalMatrix(GetWorldMatrix());
}

void MRocket::ReleaseTrail(const cVector3& at) {
    trail->SetPosition(at);
    trail->Stop();
    trail->autoRelease = true;
    trail.Reset();
}

void MRocket::Step(float dt, const std::vector<SEntity*>& fuseCandidates, bool client) {
    if (parent || removalPending || burst || ended) return;
    StepIgnition(dt);
    StepThrust(dt);
    StepGuidance();
    PlaceTrail();
    const MRocketClass* rocketClass = RocketClass();
    // On a client the host ends the rocket.
    if (!client && StepTimeOut(dt)) return;
    if (!rocketClass || client || !part.Owner()) return;
    const bool anyTarget = g_World && g_World->rocketTypesAnyTarget;
    if (rocketClass->antiAir || anyTarget) StepFuse(dt, fuseCandidates);
}

void MRocket::Move(float dt) {
    if (parent || removalPending || burst || ended || !(dt > 0.0f)) return;
    const cVector3 position = part.lastPosition + part.velocity * dt;
    if (!IsFinite(position)) return;
    cMatrix4 frame = localMatrix;
    frame.SetTranslation(position);
    SetLocalMatrix(frame);
    PlaceTrail();
}

void MRocket::Advance(float dt) {
    ProjectileScene scene = ProjectileScene::FromGame();
    AdvanceIn(dt, scene);
}

void MRocket::AdvanceIn(float dt, ProjectileScene& scene) {
    if (parent || removalPending || burst || ended || !(dt > 0.0f)) return;
    // The rocket's own launcher becomes hittable once the owner time has run out.
    if (part.ownerTime > 0.0f) {
        part.ownerTime -= dt;
        if (part.ownerTime < 0.0f) part.ClearCollisionOwner();
    }
    Step(dt);
    if (burst || ended || removalPending) return;
    SEntity* launcher = part.Owner();
    // A client shows the strike; the damage is the host's.
    const bool blast = scene.sessionMode != 2;
    const int32_t kind =
        ProjectileSegmentTest(scene, false, blast, part.previousPosition, GetWorldPosition(), *this, launcher);
    if (kind == ProjectileImpactKind::kNone && !ended) return;
    // The segment test moved the rocket to where it struck (or met the sea).
    ended = true;
    part.hitAnything = true;
    if (trail) ReleaseTrail(localMatrix.Translation());
    Remove(KillReason::kHarm);
}

void MRocket::Step(float dt) {
    std::vector<SEntity*> planes;
    SEntity* launcher = part.Owner();
    if (PartyRecon* recon = launcher ? GetPartyRecon(launcher->party) : nullptr) {
        for (int32_t id : recon->allList) {
            SEntity* entity = GetObjectById(static_cast<uint16_t>(id));
            if (entity && entity->IsType(EntityType::kPlane)) planes.push_back(entity);
        }
    }
    // A client follows the host: its rockets never burst by themselves.
    const bool client = g_World && g_World->session.Mode() == 2;
    Step(dt, planes, client);
}
