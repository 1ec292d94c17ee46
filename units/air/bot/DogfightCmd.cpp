#include "units/air/bot/DogfightCmd.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "core/math/Vector3Checks.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/HeadingFromVector.h"
#include "units/air/bot/PilotBotParams.h"
#include "units/air/bot/PilotCmdHelpers.h"
#include "units/air/bot/PilotFollowState.h"
#include "units/air/bot/PilotMoveToState.h"
#include "units/air/squadron/PlaneAwareness.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/air/squadron/SquadronStepRecord.h"
#include "units/classes/PlaneClass.h"
#include "world/GameWorld.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

using PilotCmdHelpers::kDegree;
using PilotCmdHelpers::kKeepFormation;
using PilotCmdHelpers::kAttackRunMode;

using PilotCmdHelpers::Random;

cVector3 ToLocal(SEntity& frame, const cVector3& point) {
    cVector3 out;
    TransformPoint(out, point, frame.GetInverseWorldMatrix());
    return out;
}

bool IsFlying(MPlane* plane) {
    return plane && !plane->IsDead() && !plane->deadMeat && !plane->killed && plane->IsInMotionState();
}

bool InBorderZone(const cVector3& point) {
    return g_World && g_World->IsInBorderZone(point);
}

using PilotCmdHelpers::Pilot;

float SkillValue(const PilotBotParams* skill, float PilotBotParams::*field) {
    return skill ? skill->*field : 0.0f;
}

} // namespace

// --- Controller ---

DogfightController::DogfightController(MPlane* plane, SEntity* target)
    : PilotSteeringHelper(plane, Pilot().dogfight.referenceSpeed) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(target);
    if (!squadron && target && target->IsType(EntityType::kPlane))
        if (auto* enemy = dynamic_cast<MPlane*>(target)) squadron = MPlaneSquadron::FromEntity(enemy->Squadron());
    if (squadron) {
        targetSquadron = std::make_unique<cClearingEntityLink>(squadron);
        if (MPlane* first = squadron->Leader()) targetLock.SetTarget(first);
    }
}

DogfightController::~DogfightController() = default;

SEntity* DogfightController::TargetPlane() const {
    return targetPlane ? targetPlane->Target() : nullptr;
}

MPlaneSquadron* DogfightController::TargetSquadron() const {
    return targetSquadron ? MPlaneSquadron::FromEntity(targetSquadron->Target()) : nullptr;
}

float DogfightController::AimShootDistance() const {
    return SkillValue(skill, &PilotBotParams::aimShootDistance);
}

float DogfightController::CandidateScore(float d, const cVector3& local, float aimShootDistance, int32_t crowd,
                                         float sticky) {
    const float r = 0.8f * aimShootDistance;
    const float distanceFactor =
        d < r ? LerpClamped(100.0f, 0.5f, 0.8f * r, 1.0f, d) : LerpClamped(1.2f * r, 1.0f, 3.0f * r, 0.25f, d);
    const float behind = local.z < 0.0f ? 0.1f : 1.0f;
    const float z = std::max(local.z, 1.0f);
    const float t = std::sqrt((local.x / z) * (local.x / z) + (local.y / z) * (local.y / z));
    const float angle = LerpClamped(0.25f, 1.0f, 1.5f, 0.2f, t);
    return distanceFactor * behind * angle * std::pow(kCrowding, static_cast<float>(crowd)) * sticky;
}

bool DogfightController::InAttackRange(float d, float range, bool wasIn) {
    return d < range + (wasIn ? kRangeHysteresis : 0.0f);
}

void DogfightController::SetTarget(SEntity* entity) {
    if (entity != TargetPlane()) {
        targetPlane.reset();
        if (entity) targetPlane = std::make_unique<cClearingEntityLink>(entity);
    }
    targetLock.SetTarget(entity);
    targetLock.ResetOffset();
    // The point moves onto the new plane now: the distance of this very step is measured to it,
    // not to where the lock pointed before (the enemy squadron's own place at the start).
    targetLock.Update(0.0f);
    if (rocketAttack) rocketAttack->SetTarget(entity);
}

void DogfightController::PickTarget() {
    MPlaneSquadron* enemy = TargetSquadron();
    if (!enemy || !plane) return;
    repickTimer = Random(1.0f, 3.0f);
    if (enemy->Count() < 2) {
        SetTarget(enemy->Leader());
        return;
    }
    SEntity* current = TargetPlane();
    MPlane* best = nullptr;
    float bestScore = 0.0f;
    const cVector3 own = plane->GetWorldPosition();
    for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place) {
        MPlane* candidate = enemy->PlaneAt(place);
        if (!IsFlying(candidate) || InBorderZone(candidate->GetWorldPosition())) continue;
        int32_t crowd = 0;
        for (int32_t mate = 0; squadron && mate < MPlaneSquadron::kPlaces; ++mate) {
            MPlane* other = squadron->PlaneAt(mate);
            MPilotBot* bot = other && other != plane ? other->PilotBot() : nullptr;
            if (bot && bot->GetEngagedEntity() == candidate) ++crowd;
        }
        const float sticky = candidate == current ? 1.0f : Random(0.8f, 1.0f);
        const cVector3 at = candidate->GetWorldPosition();
        const float score = CandidateScore((at - own).Length(), ToLocal(*plane, at), AimShootDistance(), crowd, sticky);
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    SetTarget(best ? best : enemy->Leader());
}

void DogfightController::UpdateTarget(float dt) {
    // 1.
    if (!TargetSquadron() || !plane) {
        inAttackRange = false;
        distance = kNoDistance;
        return;
    }
    // 2.
    repickTimer -= dt;
    timeSinceHit += dt;
    // 3.
    auto* target = dynamic_cast<MPlane*>(TargetPlane());
    if (!IsFlying(target) || (distance > AimShootDistance() + 200.0f && repickTimer < 0.0f)) PickTarget();
    // 4.
    const cVector3 aim = targetLock.AimPoint();
    const cVector3 own = plane->GetWorldPosition();
    const cVector3 d = aim - own;
    distance = d.Length();
    horizontalDistance = std::sqrt(d.x * d.x + d.z * d.z);
    // 5.
    if (TargetPlane()) {
        inAttackRange = InAttackRange(distance, Pilot().dogfight.attackDist * speedFactor, inAttackRange);
        const float muzzle = plane->GetSlowestBulletSpeed();
        targetLock.projectionTime = inAttackRange && muzzle > 0.0f ? std::clamp(distance / muzzle, 0.0f, 30.0f) : 0.0f;
    } else {
        inAttackRange = false;
        targetLock.projectionTime = 0.0f;
    }
    // 6.
    targetLock.Update(dt);
    // 7.
    localTarget = ToLocal(*plane, targetLock.AimPoint());
    offAxisX = localTarget.x / std::max(localTarget.z, 1.0f);
    offAxisY = localTarget.y / std::max(localTarget.z, 1.0f);
}

// --- States ---

class DogfightAttackRunState : public BotState {
public:
    explicit DogfightAttackRunState(DogfightCmd& command) : command(command), countdown(-Random(0.0f, 1.0f)) {}
    void OnEnter() override {
        headingOffset = 0.0f;
        interval = 0.4f;
    }
    void Update(float dt) override {
        DogfightController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!plane) return;
        const cVector3 aim = c.targetLock.AimPoint();
        const cVector3 own = plane->GetWorldPosition();
        countdown -= dt;
        if (countdown <= dt) {
            countdown += interval;
            headingOffset = 0.0f;
            if (MPlaneSquadron* squadron = command.Squadron()) {
                cVector3 push, magnitude;
                squadron->GetSeparation(plane, {100.0f, 60.0f, 120.0f}, {}, push, magnitude, false);
                headingOffset = -push.x * magnitude.x * kPi / 6.0f;
            }
        }
        command.controls.SetHeading(HeadingFromVector(aim.x - own.x, aim.z - own.z) + headingOffset);
        const float d = std::min(c.horizontalDistance, 2000.0f);
        const float h = std::max(1400.0f - own.y, 50.0f);
        const float travel = c.squadron ? c.squadron->StepRecord().TravelAltitude() : own.y;
        c.HoldAltitude(travel, LerpClamped(0.1f, 0.35f, 0.4f, 1.0f, h / std::max(d, 1.0f)));
        command.controls.speedMode = 0;
        command.controls.SetPower(0.98f);
        command.controls.SetAirBrake(0.0f);
        c.AimGunsAlongCourse(Pilot().autoStrafeAngle.angleMoveTo);
        c.threatSearchAngle = 1.0f;
        c.threatSearchWeight = 0.1f;
    }

private:
    DogfightCmd& command;
    float interval = 1.0f;
    float countdown;
    float headingOffset = 0.0f;
};

class DogfightAimState : public BotState {
public:
    explicit DogfightAimState(DogfightCmd& command) : command(command) {}
    void OnEnter() override {
        const DogfightController& c = command.controller;
        boredom = 0.0f;
        boredomLimit = Random(0.8f, 1.4f) * SkillValue(c.skill, &PilotBotParams::dogfightBoringTime);
        breakOffDistance =
            c.speedFactor * Random(0.5f, 0.8f) * SkillValue(c.skill, &PilotBotParams::dogfightFollowDist);
        breakOff = headOn = false;
    }
    void Update(float dt) override {
        DogfightController& c = command.controller;
        MPlane* plane = command.Plane();
        auto* target = dynamic_cast<MPlane*>(c.TargetPlane());
        if (!plane || !target) return;
        const float shootDistance = c.AimShootDistance();
        // 1.
        const bool ahead = c.localTarget.z > 1.0f;
        headOn = ahead && cVector3::Dot(plane->GetWorldMatrix().Axis(2), target->GetWorldMatrix().Axis(2)) < 0.0f;
        if (ahead) c.avoidanceMask &= ~PilotBotCmd::kAvoidGun;
        // 2.
        if (headOn && c.distance < breakOffDistance) breakOff = true;
        // 3.
        const float offAxis = std::sqrt(c.offAxisX * c.offAxisX + c.offAxisY * c.offAxisY);
        float rate = 0.0f;
        if (command.gunAim.WantFire())
            rate = -4.0f;
        else if (c.distance < shootDistance)
            rate = LerpClamped(0.25f, -1.0f, 2.0f, 2.0f, offAxis);
        boredom = std::max(0.0f, boredom + rate * dt);
        // 4.
        const cVector3 aim = c.targetLock.AimPoint();
        c.TurnToPosition(aim);
        const cVector3 own = plane->GetWorldPosition();
        c.SetClimbAngle(aim.y - own.y, std::max(c.horizontalDistance, 1.0f));
        // 5.
        if (!headOn) {
            // Held exactly: the chase keeps its distance behind the target.
            command.controls.SetSpeed(
                c.distance - SkillValue(c.skill, &PilotBotParams::dogfightFollowDist) + target->GetSpeed(), true);
        } else {
            command.controls.speedMode = 0;
            command.controls.SetThrottle(LerpClamped(breakOffDistance, 0.3f, shootDistance, 1.0f, c.distance));
        }
        // 6.
        c.AimGunsAlongCourse(Pilot().autoStrafeAngle.angleStrafe);
        c.threatSearchAngle = 0.0f;
        c.threatSearchWeight = 1.0f;
        // 7.
        SEntity* inLine = command.gunAim.GunTarget();
        MPlaneSquadron* enemy = c.TargetSquadron();
        if (inLine && inLine != target && enemy && enemy->IndexOfPlane(inLine) >= 0) c.SetTarget(inLine);
    }
    bool Bored() const { return boredom > boredomLimit; }

    float boredom = 0.0f;
    float boredomLimit = 0.0f;
    float breakOffDistance = 0.0f;
    bool breakOff = false;
    bool headOn = false;

private:
    DogfightCmd& command;
};

class DogfightManeuverState : public BotState {
public:
    explicit DogfightManeuverState(DogfightCmd& command) : checkCountdown(-Random(0.0f, 1.0f)), command(command) {}

    void SetFollowMode() {
        phase = 0;
        turnBackDistance = Random(0.3f, 1.1f) * command.controller.AimShootDistance();
    }
    void ChooseMode() {
        const DogfightController& c = command.controller;
        phase = 0;
        float r = Random(0.0f, 1.0f);
        if (TargetThreatens()) r *= 2.0f;
        const float chance = SkillValue(c.skill, &PilotBotParams::dogfightTurnAfterChance);
        if (!(chance > r))
            SetFollowMode();
        else
            turnBackDistance = LerpClamped(0.0f, 0.25f, 0.4f, -0.1f, chance - r) *
                               SkillValue(c.skill, &PilotBotParams::dogfightFollowDist) * c.speedFactor;
    }
    bool CanAim() const {
        const DogfightController& c = command.controller;
        return c.localTarget.z > 1.0f && std::sqrt(c.offAxisX * c.offAxisX + c.offAxisY * c.offAxisY) < 0.8f;
    }
    void OnEnter() override {
        DogfightController& c = command.controller;
        MPlane* plane = command.Plane();
        followFlag = false;
        if (!plane) return;
        float base = plane->heading;
        if (SEntity* target = c.TargetPlane()) {
            const cVector3 own = plane->GetWorldPosition();
            const cVector3 at = target->GetWorldPosition();
            base = TargetThreatens() ? HeadingFromVector(at.x - own.x, at.z - own.z) + Random(-0.5f, 0.5f)
                                     : HeadingFromVector(own.x - at.x, own.z - at.z);
        }
        const float course = base + Random(-0.8f, 0.8f);
        // Compass heading h points along (sin h, cos h) in (x, z).
        dirX = std::sin(course);
        dirZ = std::cos(course);
        const float climb = c.planeClass ? c.planeClass->reducedClimbAngle : 0.0f;
        const float drop = c.planeClass ? c.planeClass->dropAngle : 0.0f;
        pitchTarget = Random(LerpClamped(200.0f, 0.0f, 600.0f, -drop, plane->flight.heightAboveSurface),
                             LerpClamped(100.0f, 0.0f, 500.0f, 0.6f * climb,
                                         GetPlaneGlobals()->dynamics.ceiling - plane->GetWorldPosition().y));
        replanCountdown = Random(0.8f, 1.3f) * SkillValue(c.skill, &PilotBotParams::dogfightManeuverChangeTime);
    }
    void Update(float dt) override {
        DogfightController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!plane) return;
        // 1.
        replanCountdown -= dt;
        if (replanCountdown < 0.0f) {
            ChooseMode();
            OnEnter();
        }
        // 2.
        const cVector3 own = plane->GetWorldPosition();
        const bool border = InBorderZone(own);
        if (followFlag || c.distance > turnBackDistance || border) {
            checkCountdown -= dt;
            bool newCourse = !followFlag || border;
            if (checkCountdown <= dt) {
                checkCountdown += 1.0f;
                newCourse = newCourse || phase != 2;
            }
            if (newCourse) TakeCourse(own, border);
        }
        // 3.
        if (!followFlag && command.controls.IsAvoidingGuns()) replanCountdown *= 0.6f;
        // 4.
        const float desired = HeadingFromVector(dirX, dirZ);
        const float e = AngleDiff(desired, plane->heading);
        const float size = std::fabs(e);
        PilotControls& s = command.controls;
        // 5.
        if (phase == 0) {
            if (size < 50.0f * kDegree) {
                s.SetHeading(desired);
                s.SetClimbAngle(pitchTarget);
            } else if (size < 125.0f * kDegree) {
                phase = 1;
                rollTarget = e < 0.0f ? -1.3f : 1.3f;
            } else {
                const float g = own.y - plane->flight.heightAboveSurface;
                const float stall = c.planeClass ? c.planeClass->stallSpd : 1.0f;
                const float low =
                    std::max(LerpClamped(400.0f, 0.2f, 900.0f, 1.45f, g),
                             LerpClamped(1.0f, 1.45f, 1.8f, 0.2f, plane->GetSpeed() / std::max(stall, 1.0f)));
                const float roll = Random(low, LerpClamped(300.0f, 1.5f, 700.0f, 2.0f, g));
                phase = 1;
                rollTarget = e < 0.0f ? -roll : roll;
            }
        }
        // 6.
        if (phase == 1) {
            c.avoidanceMask &= ~PilotBotCmd::kAvoidGun;
            if (std::fabs(AngleDiff(plane->roll, rollTarget)) < 25.0f * kDegree) {
                phase = 2;
                rollTarget = std::fabs(rollTarget) - 1.5f < 0.5f ? 1.0f : -1.0f;
            } else {
                s.SetBank(rollTarget);
                s.SetClimbAngle(pitchTarget);
            }
        }
        // 7.
        if (phase == 2) {
            c.avoidanceMask &= ~PilotBotCmd::kAvoidGun;
            s.verticalMode = 0;
            s.SetPitch(1.0f);
            if (rollTarget > 0.0f) {
                s.SetBank(plane->roll < 0.0f ? -1.5f : 1.5f);
                if (size <= 30.0f * kDegree) phase = 0;
            } else {
                s.SetBank(std::fabs(plane->roll) < 0.5f * kPi ? 0.0f : kPi);
                if (size < 60.0f * kDegree && std::fabs(AngleDiff(plane->pitch, pitchTarget)) <= 30.0f * kDegree)
                    phase = 0;
            }
        }
        // 8.
        s.speedMode = 0;
        s.SetPower(1.0f);
        s.SetAirBrake(0.0f);
        c.threatSearchAngle = 1.5f;
        c.threatSearchWeight = 0.1f;
    }

    int32_t phase = 0;
    float rollTarget = 0.0f;
    float dirX = 0.0f;
    float dirZ = 1.0f;
    float checkCountdown;
    float pitchTarget = 0.0f;
    float turnBackDistance = 0.0f;
    float replanCountdown = 0.0f;
    bool followFlag = false;

private:
    // The target plane's pilot is after the own plane, and the own plane can answer or the target
    // carries nothing to fear.
    bool TargetThreatens() const {
        auto* target = dynamic_cast<MPlane*>(command.controller.TargetPlane());
        MPilotBot* bot = target ? target->PilotBot() : nullptr;
        MPlane* plane = command.Plane();
        return bot && plane && bot->GetEngagedEntity() == plane && (!target->hasPilotGuns || plane->hasPilotGuns);
    }
    void TakeCourse(const cVector3& own, bool border) {
        DogfightController& c = command.controller;
        const cVector3 aim = c.targetLock.AimPoint();
        cVector3 v = border ? cVector3{-own.x, own.y, -own.z} : aim - own;
        float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
        float vertical = v.y;
        if (horizontal > 3.0f * c.AimShootDistance() && !border) {
            vertical = std::min(GetPlaneGlobals()->dynamics.ceiling - (own.y + 50.0f), 300.0f);
            horizontal = 500.0f;
        }
        pitchTarget = std::atan2(vertical, horizontal);
        const float length = std::sqrt(v.x * v.x + v.z * v.z);
        if (length > 1e-5f) {
            dirX = v.x / length;
            dirZ = v.z / length;
        }
        followFlag = true;
        turnBackDistance = 0.0f;
        replanCountdown = border ? 16.0f : 10.0f;
    }

    DogfightCmd& command;
};

class DogfightAvoidState : public BotState {
public:
    explicit DogfightAvoidState(DogfightCmd& command) : command(command) {}
    void OnEnter() override {
        evading = false;
        timeLeft = Random(0.75f, 1.5f) * SkillValue(command.controller.skill, &PilotBotParams::dogfightAvoidTime);
        pullStrength = 0.0f;
        rollValue = 0.0f;
    }
    // The common part; false when the update ends there.
    bool CommonUpdate(float dt) {
        DogfightController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!plane) return false;
        // 1.
        timeLeft -= dt;
        if (timeLeft > 0.0f) {
            const cVector3& l = c.localTarget;
            bool over = l.z / std::max(std::max(std::fabs(l.x), std::fabs(l.y)), 1e-6f) < 0.1f;
            if (SEntity* target = c.TargetPlane()) {
                const cVector3 seen = ToLocal(*target, plane->GetWorldPosition());
                over = over || seen.z <= 0.1f ||
                       seen.z / std::max(std::max(std::fabs(seen.x), std::fabs(seen.y)), 1e-6f) < 0.1f;
            }
            if (over) timeLeft = -0.1f;
        }
        // 2.
        command.controls.speedMode = 0;
        command.controls.SetThrottle(LerpClamped(-15.0f * kDegree, 1.0f, -45.0f * kDegree, -1.0f, plane->pitch));
        // 3.
        if (!evading) {
            c.avoidanceMask &= ~PilotBotCmd::kAvoidGun;
            evading = !c.TargetPlane() || c.localTarget.z < -5.0f;
            if (!evading) {
                c.threatSearchAngle = 0.0f;
                c.threatSearchWeight = 1.0f;
                return true;
            }
        }
        // 4.
        c.threatSearchAngle = 1.0f;
        c.threatSearchWeight = 0.5f;
        if (timeLeft > 2.0f) timeLeft = Random(1.0f, 2.0f);
        return true;
    }

    float timeLeft = 0.0f;
    float rollValue = 0.0f;
    float pullStrength = 0.0f;
    bool evading = false;

protected:
    DogfightCmd& command;
};

class DogfightAvoidRollState : public DogfightAvoidState {
public:
    using DogfightAvoidState::DogfightAvoidState;
    void OnEnter() override {
        DogfightAvoidState::OnEnter();
        MPlane* plane = command.Plane();
        rollValue = plane && plane->roll > 0.0f ? Random(0.8f, 1.0f) : Random(-1.0f, -0.8f);
    }
    void Update(float dt) override {
        if (!CommonUpdate(dt)) return;
        PilotControls& s = command.controls;
        s.lateralMode = 0;
        s.SetRoll(rollValue);
        if (evading) {
            s.SetClimbAngle(0.5f);
        } else {
            const DogfightController& c = command.controller;
            s.yawMode = 0;
            s.SetYaw(c.offAxisX > 0.0f ? -1.0f : (c.offAxisX < 0.0f ? 1.0f : 0.0f));
            s.verticalMode = 0;
            s.SetPitch(c.offAxisY > 0.0f ? -1.0f : (c.offAxisY < 0.0f ? 1.0f : 0.0f));
        }
    }
};

class DogfightAvoidTurnState : public DogfightAvoidState {
public:
    using DogfightAvoidState::DogfightAvoidState;
    void OnEnter() override {
        DogfightAvoidState::OnEnter();
        MPlane* plane = command.Plane();
        pullStrength = Random(0.75f, 1.0f);
        const float size = Random(1.2217305f, 1.7453293f);
        rollValue = plane && plane->roll < 0.0f ? -size : size;
    }
    void Update(float dt) override {
        if (!CommonUpdate(dt)) return;
        PilotControls& s = command.controls;
        MPlane* plane = command.Plane();
        s.verticalMode = 0;
        if (evading) {
            if (pullStrength > 0.1f) pullStrength -= 0.5f * dt;
            rollValue *= 1.0f - dt;
            s.SetBank(rollValue);
            s.SetPitch(LerpClamped(20.0f * kDegree, 0.1f, 50.0f * kDegree, pullStrength, std::fabs(plane->roll)));
            return;
        }
        const float ox = command.controller.offAxisX;
        const float oy = command.controller.offAxisY;
        s.lateralMode = 0;
        if (oy >= 0.3f) {
            s.SetPitch(-1.0f);
            s.SetRoll(LerpClamped(0.5f, 1.0f, -0.5f, -1.0f, ox / oy));
        } else if (oy >= 0.0f) {
            s.SetPitch(1.0f);
            s.SetRoll(LerpClamped(0.01f, -1.0f, -0.01f, 1.0f, ox / std::max(oy, 0.001f)));
        } else {
            s.SetPitch(1.0f);
            s.SetRoll(LerpClamped(0.8f, 1.0f, -0.8f, -1.0f, ox / oy));
        }
    }
};

float DogfightCmd::RollAvoidWeight(float pitch, float heightAboveGround) {
    return LerpClamped(-40.0f * kDegree, 0.0f, 10.0f * kDegree, 1.0f, pitch) *
           LerpClamped(100.0f, 0.2f, 300.0f, 1.0f, heightAboveGround);
}

float DogfightCmd::TurnAvoidWeight(float heightAboveGround, float roll) {
    const float wrapped = AngleDiff(roll, 0.0f);
    return LerpClamped(100.0f, 0.0f, 300.0f, 1.0f, heightAboveGround) *
           LerpClamped(40.0f * kDegree, 1.0f, 70.0f * kDegree, 0.4f, std::fabs(0.5f * kPi - std::fabs(wrapped)));
}

int32_t DogfightCmd::ChooseAvoidState(float rollWeight, float turnWeight, float draw) {
    return rollWeight >= draw ? kAvoidRoll : kAvoidTurn;
}

// --- Command ---

const char* const DogfightCmd::kStateNames[kStateCount] = {
    "moveto (dogfight)", "follow (dogfight)",  "dogfight/aim",        "dogfight/prepare",
    "dogfight/maneuver", "dogfight/attackrun", "dogfight/avoid_roll", "dogfight/avoid_turn",
};

const PilotBotCmdFactory DogfightCmd::factory{"Dogfight", &LoadPilotBotCmd<DogfightCmd>};

DogfightCmd::DogfightCmd(MPilotBot* bot, SEntity* target)
    : PilotBotCmd(bot, PilotCmdType::kDogfight), controller(plane, target) {
    controller.Bind(*this);
    BuildStates();
    if (plane) Enter(IsSquadronLeader() ? kMoveTo : kFollow);
}

DogfightCmd::DogfightCmd(MPilotBot* bot, cPropertyVisitor& reader)
    : PilotBotCmd(bot, reader, PilotCmdType::kDogfight), controller(plane, nullptr) {
    controller.Bind(*this);
    if (reader.HasField("_targetLock")) {
        reader.EnterTable("_targetLock");
        controller.targetLock.Load(reader);
        reader.LeaveTable();
    }
    void* squadron = nullptr;
    reader.ReadOr("squadName", cTypedRef::Entity(&squadron), cTypedValue::Entity(nullptr));
    if (MPlaneSquadron* enemy = MPlaneSquadron::FromEntity(static_cast<SEntity*>(squadron)))
        controller.targetSquadron = std::make_unique<cClearingEntityLink>(enemy);
    reader.ReadOr("inattackrange", cTypedRef::Bool(&controller.inAttackRange), cTypedValue::Bool(false));
    reader.ReadOr("targetfindangle", cTypedRef::Float(&controller.threatSearchAngle), cTypedValue::Float(0.0f));
    reader.ReadOr("targetfindweight", cTypedRef::Float(&controller.threatSearchWeight), cTypedValue::Float(1.0f));
    reader.ReadOr("washittimer", cTypedRef::Float(&controller.timeSinceHit), cTypedValue::Float(99.0f));
    BuildStates();
    moveTo->Load(reader);
    const int32_t index = ReadSavedStateIndex(reader, "stateIndex", states.size(), false);
    if (index >= 0 && plane) Enter(index);
}

DogfightCmd::~DogfightCmd() {
    PilotBotCmd::LeaveState();
}

void DogfightCmd::BuildStates() {
    auto move = std::make_unique<PilotMoveToState>(*this, controller.TargetSquadron(), 500.0f, 100.0f, 1000.0f);
    moveTo = move.get();
    states[kMoveTo] = std::move(move);
    auto followState = std::make_unique<PilotFollowState>(*this, 100.0f);
    follow = followState.get();
    states[kFollow] = std::move(followState);
    states[kAim] = std::make_unique<DogfightAimState>(*this);
    states[kPrepare] = std::make_unique<PilotFollowState>(*this, 100.0f);
    states[kManeuver] = std::make_unique<DogfightManeuverState>(*this);
    states[kAttackRun] = std::make_unique<DogfightAttackRunState>(*this);
    states[kAvoidRoll] = std::make_unique<DogfightAvoidRollState>(*this);
    states[kAvoidTurn] = std::make_unique<DogfightAvoidTurnState>(*this);
}

DogfightManeuverState& DogfightCmd::Maneuver() {
    return *static_cast<DogfightManeuverState*>(states[kManeuver].get());
}

void DogfightCmd::Enter(int32_t index) {
    if (index < 0 || index >= kStateCount) return;
    SetState(states[static_cast<size_t>(index)].get());
}

UnitOrderType* DogfightCmd::GetOrderType() const {
    return &g_orderKinds.dogfight;
}

int32_t DogfightCmd::MatchesOrder() const {
    return MatchesAttackOrder(g_orderKinds.dogfight, {controller.TargetSquadron(), controller.TargetPlane()}, false);
}

bool DogfightCmd::GetTargetPosition(cVector3& out) const {
    if (SEntity* target = controller.TargetPlane()) {
        out = target->GetWorldPosition();
        return true;
    }
    if (MPlaneSquadron* squadron = controller.TargetSquadron()) {
        out = squadron->GetWorldPosition();
        return true;
    }
    return false;
}

float DogfightCmd::GetFormationReadiness() const {
    return StateIndex() == kFollow ? follow->GetReadiness() : -1.0f;
}

bool DogfightCmd::OnHit(const HitRecord&) {
    controller.timeSinceHit = 0.0f;
    return true;
}

void DogfightCmd::OnActivate() {
    MPlaneSquadron* squadron = Squadron();
    if (IsSquadronLeader() && squadron) {
        if (!squadron->travelAltHold && squadron->travelAltTimer < 0.0f && !squadron->newTravelAlt) {
            squadron->travelAltitude = Pilot().dogfight.cruisingAlt;
            squadron->enableAltRandom = true;
        }
        squadron->newTravelAlt = false;
    }
    controller.UpdateTarget(0.0f);
}

void DogfightCmd::LeaveState() {
    PilotBotCmd::LeaveState();
    rocketAttack.SetTarget(nullptr);
}

void DogfightCmd::Save(cPropertySink& writer) const {
    PilotBotCmd::Save(writer);
    writer.BeginTable("_targetLock");
    controller.targetLock.Save(writer);
    writer.EndTable();
    writer.WriteField("squadName", cTypedValue::Entity(controller.TargetSquadron()));
    writer.WriteField("inattackrange", cTypedValue::Bool(controller.inAttackRange));
    writer.WriteField("targetfindangle", cTypedValue::Float(controller.threatSearchAngle));
    writer.WriteField("targetfindweight", cTypedValue::Float(controller.threatSearchWeight));
    writer.WriteField("washittimer", cTypedValue::Float(controller.timeSinceHit));
    moveTo->Save(writer);
    writer.WriteField("stateIndex", cTypedValue::Int(StateIndex()));
}

bool DogfightCmd::IsLoadedSound() const {
    const DogfightController& c = controller;
    const PilotTargetTracker& lock = c.targetLock;
    return PilotBotCmd::IsLoadedSound() && IsFinite(lock.precision) && IsFinite(lock.Error()) &&
           IsFinite(lock.bulletHint) && std::isfinite(lock.projectionTime) && std::isfinite(c.threatSearchAngle) &&
           std::isfinite(c.threatSearchWeight) && std::isfinite(c.timeSinceHit) && std::isfinite(moveTo->MinAlt()) &&
           std::isfinite(moveTo->DiffAlt()) && std::isfinite(moveTo->RefDist());
}

const char* DogfightCmd::GetStateName() const {
    const int32_t index = StateIndex();
    return index >= 0 ? kStateNames[index] : nullptr;
}

std::string DogfightCmd::GetDebugText() const {
    std::string text = PilotBotCmd::GetDebugText();
    if (const char* name = GetStateName()) text += name;
    if (StateIndex() == kManeuver)
        text += static_cast<const DogfightManeuverState*>(states[kManeuver].get())->followFlag ? "_follow" : "_goaway";
    return text;
}

float DogfightCmd::ThreatClimbLimit() const {
    const auto& speeds = GetPlaneGlobals()->dynamics.spd;
    const float stall = controller.planeClass ? controller.planeClass->stallSpd : 0.0f;
    const float speed = plane ? plane->GetSpeed() : 0.0f;
    return LerpClamped(speeds.stallRangeMax * stall, 0.0f, speeds.levelFlight * stall, 1.6f, speed);
}

bool DogfightCmd::CheckThreat() {
    MPilotBot* pilot = Bot();
    const DogfightController& c = controller;
    if (c.threatSearchAngle <= 0.0f || c.threatSearchWeight >= 1.0f) {
        if (pilot) pilot->Awareness().DropTarget();
        return false;
    }
    MPlaneSquadron* enemy = c.TargetSquadron();
    if (!pilot || !enemy || !plane) return false;
    const float distort = c.skill ? c.skill->aimDistortAngle[0] : 0.0f;
    const float follow = SkillValue(c.skill, &PilotBotParams::dogfightFollowDist);
    SEntity* found = pilot->Awareness().ChooseTarget(c.threatSearchAngle, distort, gunAim.searchRange, follow,
                                                     c.threatSearchWeight, enemy, kThreatNoise);
    if (!found) return false;
    const cVector3 d = found->GetWorldPosition() - plane->GetWorldPosition();
    const float above = std::asin(std::clamp(d.y / std::max(d.Length(), 1.0f), -1.0f, 1.0f));
    if (d.y > 0.0f && above >= ThreatClimbLimit()) return false;
    controller.SetTarget(found);
    return true;
}

void DogfightCmd::StartAttack() {
    MPlaneSquadron* squadron = Squadron();
    if (squadron && squadron->AttackMode() == kKeepFormation) {
        Enter(kPrepare);
        return;
    }
    if (!controller.inAttackRange) {
        Enter(kAttackRun);
        return;
    }
    Maneuver().phase = 0;
    Maneuver().turnBackDistance = 0.0f;
    Enter(kManeuver);
}

void DogfightCmd::ChooseState() {
    MPlaneSquadron* squadron = Squadron();
    const int32_t mode = squadron ? squadron->AttackMode() : 1;
    const bool engaged = controller.inAttackRange || (mode == kAttackRunMode && controller.TargetSquadron());
    const int32_t approach = IsSquadronLeader() ? kMoveTo : kFollow;
    const int32_t index = StateIndex();
    if (index == kMoveTo || index == kFollow || index < 0) {
        if (engaged)
            StartAttack();
        else
            Enter(approach);
        return;
    }
    if (!engaged) {
        Enter(approach);
    } else if (mode == kKeepFormation) {
        Enter(kPrepare);
    } else if (index == kPrepare) {
        StartAttack();
    } else if (index != kAim && CheckThreat()) {
        Enter(kAim);
    } else if (index == kAttackRun) {
        if (controller.inAttackRange) {
            Maneuver().phase = 0;
            Maneuver().turnBackDistance = 0.0f;
            Enter(kManeuver);
        }
    } else if (index == kAim) {
        const auto* aim = static_cast<const DogfightAimState*>(states[kAim].get());
        MPlane* own = plane;
        if (aim->breakOff) {
            Enter(ChooseAvoidState(RollAvoidWeight(own->pitch, own->flight.heightAboveSurface),
                                   TurnAvoidWeight(own->flight.heightAboveSurface, own->roll),
                                   Random(0.0f, RollAvoidWeight(own->pitch, own->flight.heightAboveSurface) +
                                                    TurnAvoidWeight(own->flight.heightAboveSurface, own->roll))));
        } else if (aim->Bored()) {
            Maneuver().SetFollowMode();
            Enter(kManeuver);
        }
    } else if (index == kManeuver) {
        if (Maneuver().CanAim()) Enter(kAim);
    } else if (index == kAvoidRoll || index == kAvoidTurn) {
        if (static_cast<const DogfightAvoidState*>(states[static_cast<size_t>(index)].get())->timeLeft < 0.0f) {
            Maneuver().ChooseMode();
            Enter(kManeuver);
        }
    }
}

void DogfightCmd::Update(float dt) {
    if (!plane) return;
    controller.avoidanceMask = 255;
    controller.UpdateTarget(dt);
    ChooseState();
    if (currentState) currentState->Update(dt);
    avoidFlags = controller.avoidanceMask;
}
