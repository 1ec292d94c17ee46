#include "units/air/bot/DiveBombCmd.h"

#include "ai/air/EvaluateAttackTarget.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "core/math/Vector3Checks.h"
#include "core/random/RandomThreads.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/UnitTypeId.h"
#include "units/Vehicle.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneWanderer.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/HeadingFromVector.h"
#include "units/air/bot/PilotBotParams.h"
#include "units/air/bot/PilotCmdHelpers.h"
#include "units/air/bot/PilotFollowState.h"
#include "units/air/bot/PilotMoveToState.h"
#include "units/air/squadron/SquadronStepRecord.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/VehicleClass.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegrees10 = 0.17453294f;
constexpr float kDegrees20 = 0.34906587f;
constexpr float kDegrees30 = 0.5235988f;
constexpr float kDegrees40 = 0.6981317f;
constexpr float kDegrees60 = 1.0471976f;
constexpr float kDegrees70 = 1.2217306f;
constexpr float kDegrees135 = 2.3561945f;
constexpr float kDegrees150 = 2.617994f;
constexpr float kDegrees25 = 0.43633232f;

using PilotCmdHelpers::Random;
using PilotCmdHelpers::Alive;
using PilotCmdHelpers::Pilot;

const sPilotTuning::sDiveBomb& DiveBombTuning() {
    return GetPlaneGlobals()->pilot.diveBomb;
}

float HeadingTo(const cVector3& from, const cVector3& to) {
    return HeadingFromVector(to.x - from.x, to.z - from.z);
}

float MaxClimbPitch(const MPlaneClass* cls) {
    return cls ? cls->climbAngleAtLevelFlight : 0.5f;
}

// The two linear maps the states write as "linear a at x0 to b at x1".
float Lerp(float x0, float y0, float x1, float y1, float x) {
    return LerpClamped(x0, y0, x1, y1, x);
}

} // namespace

// --- Context ---

DiveBombContext::DiveBombContext(MPlane* plane, SEntity* target)
    : PilotSteeringHelper(plane, DiveBombTuning().referenceSpeed), tracker(target) {
    const auto& t = DiveBombTuning();
    const auto range = skill ? skill->diveBombReleaseAlt : std::array<float, 2>{400.0f, 600.0f};
    releaseAlt = Random(std::min(range[0], range[1]), std::max(range[0], range[1]));
    attackAlt = t.beginAltRange[0];
    altRange = t.beginAltRange[1] - t.beginAltRange[0];
    const float turnRadius = planeClass ? planeClass->turnCircleRadius : 300.0f;
    goAwayBase = Random(0.6f, 0.8f) * turnRadius;
    attackSpeed = 0.95f * (planeClass ? planeClass->maxSpd : 100.0f);
    attackRange = Random(1.6f, 1.8f) * turnRadius;
    targetDistance = attackRange;
    diveStartAlt = std::max(releaseAlt + 250.0f, 0.5f * (releaseAlt + attackAlt));
    impactPoint = plane ? plane->GetWorldPosition() : cVector3{};
    Reaim();
}

void DiveBombContext::Reaim() {
    const float h = skill ? skill->diveBombTargetHError : 0.0f;
    const float v = skill ? skill->diveBombTargetVError : 0.0f;
    const float precision = skill ? skill->diveBombTargetPointSelectPrec : 0.9f;
    tracker.SetError({Random(-h, h), 0.0f, Random(-v, v)});
    tracker.precision = {precision, precision, precision};
    tracker.selector = skill ? skill->diveBombSectionDamageChance : -1.0f;
    if (skill) {
        tracker.weights[0] = skill->diveBombEngineRoomWeight;
        tracker.weights[1] = skill->diveBombMagazineWeight;
        tracker.weights[2] = skill->diveBombFueltankWeight;
    }
    tracker.PickPoint();
    const float e = skill ? skill->diveBombCalcTargetPosError : 0.0f;
    aimTimeError = Random(-e, e);
}

bool DiveBombContext::SquadronReloading() const {
    return squadron && squadron->reloadEnabled && MVehicle::deviceReloadEnabled;
}

int32_t DiveBombContext::BombCount() const {
    return plane ? plane->GetDropAmmo() : 0;
}

float DiveBombContext::GlideReleaseHeight() const {
    return (skill ? skill->diveBombNewReleaseMul : 0.6f) * releaseAlt;
}

void DiveBombContext::Refresh(float dt, bool steep) {
    if (!plane) return;
    // 1.
    elapsed += dt;
    tracker.Update(dt);
    // 2. The squadron's cap (9999 unless a script chose one) lowers the pilot's release altitude,
    // and keeps it a twentieth of itself below the cap.
    if (squadron) {
        attackAlt = squadron->attackAltitude > 0.0f ? squadron->attackAltitude : attackAlt;
        releaseAlt = std::min(releaseAlt, squadron->MaxReleaseAltitude() - 0.05f * releaseAlt);
    }
    // 3.
    hasOrdnance = plane->HasPlainBombs();
    const cVector3 own = plane->GetWorldPosition();
    if (!tracker.HasTarget() || !tracker.Target()) {
        inRange = false;
        impactPoint = own;
        tracker.projectionTime = 0.0f;
        return;
    }
    // 4.
    const cVector3 aim = tracker.AimPoint();
    targetDistance = FlatDistance(own, aim);
    targetBearing = HeadingTo(own, aim);
    // 5.
    if (!inRange)
        inRange = targetDistance < attackRange;
    else
        inRange = targetDistance < attackRange + 100.0f || SquadronReloading();
    // 6. A wingman without bombs stays with the attack only round its leader.
    const bool leader = !squadron || squadron->Leader() == plane;
    if (!hasOrdnance && !SquadronReloading() && !leader) {
        MPlane* lead = squadron->Leader();
        inRange = inRange && lead && FlatDistance(lead->GetWorldPosition(), aim) < attackRange;
    }
    // 7.
    if (steep || inRange) {
        const float fall = plane->GetBombFallTime(own.y - aim.y) + 0.1f;
        cVector3 velocity;
        plane->GetVelocity(velocity);
        impactPoint = {own.x + velocity.x * fall, aim.y, own.z + velocity.z * fall};
        tracker.projectionTime = std::clamp(fall + aimTimeError, 0.0f, 30.0f);
    } else {
        impactPoint = {own.x, aim.y, own.z};
        tracker.projectionTime = 0.0f;
    }
}

// --- States ---

// "DiveBomb/prepare" and "DiveBomb/done": the formation. A release request in prepare gives the
// plane 5 s to let its bomb go where it is.
class DiveBombFollowState : public PilotFollowState {
public:
    explicit DiveBombFollowState(DiveBombCmd& command) : PilotFollowState(command, 100.0f), command(command) {}
    void OnEnter() override {
        timer = -1.0f;
        flag = false;
        PilotFollowState::OnEnter();
    }
    void Update(float dt) override {
        PilotFollowState::Update(dt);
        if (timer < 0.0f) return;
        timer -= dt;
        if (timer < 0.0f && command.ReleaseOne()) --command.context.releaseRequests;
    }
    float timer = -1.0f;
    bool flag = false;

private:
    DiveBombCmd& command;
};

// The approach at attack altitude, nudged aside from the wingmen.
class DiveBombAttackRunState : public BotState {
public:
    explicit DiveBombAttackRunState(DiveBombCmd& command) : command(command) {}
    void OnEnter() override {
        correction = 0.0f;
        timer = -Random(0.0f, 1.0f);
    }
    void Update(float dt) override {
        DiveBombContext& c = command.context;
        MPlane* plane = command.Plane();
        if (!plane) return;
        timer -= dt;
        if (timer < 0.0f) {
            timer += kInterval;
            correction = command.CrowdingTerm({80.0f, 60.0f, 120.0f}, {}) * kDegrees30;
        }
        command.controls.SetHeading(WrapTwoPi(c.targetBearing + correction));
        const float d = std::max(std::min(c.targetDistance, 2000.0f), 1.0f);
        const float m = std::max(1400.0f - plane->GetWorldPosition().y, 50.0f);
        const float rate = Lerp(0.1f, 0.4f, 0.35f, 1.0f, m / d);
        c.HoldAltitudeAhead(c.attackAlt + c.tracker.AimPoint().y, c.goAwayBase, c.targetDistance, rate);
        command.controls.SetPower(1.0f);
        command.controls.SetAirBrake(0.0f);
        c.AimGunsAlongCourse(Pilot().autoStrafeAngle.angleMoveTo);
    }
    static constexpr float kInterval = 0.4f;
    float correction = 0.0f;
    float timer = 0.0f;

private:
    static float WrapTwoPi(float a) {
        a = std::fmod(a, kTwoPi);
        return a < 0.0f ? a + kTwoPi : a;
    }
    DiveBombCmd& command;
};

// Over the target at attack altitude, then the choice: a dive from overhead, or a glide.
class DiveBombFlyAboveState : public BotState {
public:
    explicit DiveBombFlyAboveState(DiveBombCmd& command) : command(command) {}
    void OnEnter() override {
        command.context.Reaim();
        if (MPlane* plane = command.Plane()) plane->Wanderer().enabled = false;
        overhead = diveReady = committed = overshot = closePass = false;
        noOrdnance = !command.context.hasOrdnance;
        turnSide = 0;
    }
    void OnLeave() override {
        if (MPlane* plane = command.Plane()) plane->Wanderer().enabled = true;
    }
    void Update(float) override {
        DiveBombContext& c = command.context;
        MPlane* plane = command.Plane();
        if (!plane) return;
        PilotControls& s = command.controls;
        const cVector3 own = plane->GetWorldPosition();
        const cVector3 target = c.tracker.AimPoint();
        // 1. The point the plane closes on, led by the relative velocity.
        cVector3 velocity;
        plane->GetVelocity(velocity);
        cVector3 targetVelocity;
        if (SEntity* entity = c.Target()) entity->GetVelocity(targetVelocity);
        const cVector3 closing{target.x - 3.0f * (velocity.x - targetVelocity.x), target.y,
                               target.z - 3.0f * (velocity.z - targetVelocity.z)};
        const float e = FlatDistance(own, closing);
        const float headingError = AngleDiff(HeadingTo(own, closing), plane->heading);
        const float a = std::fabs(headingError);
        const float h = own.y - target.y;
        float v = kDegrees10;
        float w = 0.0f;
        float turnGain = 1.0f;
        // 2.
        MPlaneSquadron* squadron = command.Squadron();
        float A = squadron ? squadron->StepRecord().TravelAltitude() : c.attackAlt + target.y;
        const bool divePossible =
            !plane->IsType(UnitType::kReconPlane) && A >= c.diveStartAlt && !(e < c.goAwayBase && h < c.diveStartAlt);
        const bool readyAtStart = diveReady;
        const bool oldStyle = squadron && squadron->oldStyleBombing;
        bool toFive = false;
        // 3.
        if (committed && !divePossible) {
            toFive = true;
        } else if (!committed) {
            bool overshotNow = false;
            if (!oldStyle || !divePossible) {
                const float g = c.GlideReleaseHeight();
                if (A > 1.1f * g) A = g;
                overhead = false;
                v = kHalfPi;
                const float M = std::max(h, 100.0f) * 0.7f + 200.0f;
                const float J = std::max(e - M, 0.0f);
                const float allowed = Lerp(0.0f, kDegrees20, 0.8f * c.goAwayBase - M, kPi, J);
                w = Lerp(0.0f, kDegrees30, 200.0f, 0.0f, J);
                if (e < 700.0f * c.speedFactor) {
                    c.avoidMask = 3;
                    s.bankLimit = Lerp(400.0f, 0.2f, 600.0f, 1.2f, e);
                }
                if (a > allowed) {
                    overshotNow = !overshot;
                    overshot = true;
                    diveReady = false;
                } else {
                    overshot = false;
                    const float impactError = std::fabs(AngleDiff(HeadingTo(c.impactPoint, target), plane->heading));
                    if (impactError > 1.6f || J <= 0.0f) diveReady = true;
                }
                if (!divePossible) toFive = true;
            }
            // 4.
            if (!toFive && (oldStyle || overshotNow)) {
                overhead = h > c.diveStartAlt;
                committed = oldStyle;
                overshot = false;
                diveReady = readyAtStart;
                v = kHalfPi;
                turnGain = 1.4f;
                const float K = 1.4f * (c.planeClass ? c.planeClass->turnCircleRadius : 300.0f);
                if (!closePass) {
                    if ((std::sin(a) * 0.5f + 0.5f) * e > K) {
                        diveReady = false;
                        w = 0.0f;
                    } else {
                        c.avoidMask = 3;
                        if (std::cos(a) * e - 120.0f > 0.0f) {
                            diveReady = false;
                            w = Lerp(0.0f, 1.7453293f, K / 1.4f, kDegrees10, e);
                        } else {
                            closePass = true;
                        }
                    }
                }
                if (closePass) {
                    c.avoidMask = 0;
                    const float f = Lerp(40.0f, 0.0f, 120.0f, 1.0f, e) * Lerp(kDegrees30, 0.0f, kDegrees70, 1.0f, a);
                    s.SetBank(0.0f);
                    s.SetYaw((headingError >= 0.0f ? 1.0f : -1.0f) * f);
                    if (a > kHalfPi && std::cos(a) * e < -20.0f) diveReady = overhead;
                }
            }
        }
        // 5.
        float error = headingError;
        if (w > 0.0f) error = error > 0.0f ? std::max(error - w, 0.0f) : std::min(error + w, 0.0f);
        // 6.
        float offset = 0.0f;
        float speedTerm = 0.0f;
        cVector3 balance, peak;
        command.CrowdingTerm(overhead ? cVector3{60.0f, 70.0f, 90.0f} : cVector3{80.0f, 70.0f, 140.0f},
                             {30.0f, 0.0f, 0.0f}, &balance, &peak);
        if (std::fabs(balance.x) > 0.05f) {
            float lateral = -balance.x * peak.y * peak.z;
            lateral = lateral > 0.5f ? (lateral - 0.5f) * 2.0f : (lateral < -0.5f ? (lateral + 0.5f) * 2.0f : 0.0f);
            if (!overhead) lateral *= 0.5f;
            const float n = Lerp(150.0f, 0.2f, 350.0f, 1.0f, e);
            offset = lateral * kDegrees25 * n * (overhead ? n : Lerp(500.0f, 0.0f, 800.0f, 1.0f, e));
            speedTerm = 1.2f * peak.y * (-balance.z * peak.x) - (overhead ? 0.2f : 0.0f);
            if (diveReady && overhead && turnSide == 0) {
                if (std::fabs(std::fabs(balance.x) - peak.x) > 0.01f)
                    diveReady = false;
                else
                    turnSide = balance.x >= 0.0f ? -1 : 1;
            }
        }
        // 7.
        if (!closePass) s.SetHeading(plane->heading + std::clamp(error + offset, -v, v));
        s.turnScale = overhead ? turnGain : 1.5f;
        // 8.
        const float d = h - std::min(c.attackAlt, A);
        const float K = std::min(A, c.attackAlt + target.y);
        if (d < 0.0f)
            c.HoldAltitude(K, std::min(-3.0f * d / std::max(e, 1.0f), 1.0f));
        else if (d > std::min(0.15f * A, c.altRange))
            c.HoldAltitude(K, std::min(2.0f * d / std::max(e, 1.0f), 0.8f));
        else
            s.SetClimbAngle(0.0f);
        // 9.
        const float slow = GetPlaneGlobals()->dynamics.spd.levelFlight * (c.planeClass ? c.planeClass->stallSpd : 0.0f);
        s.SetSpeed(c.attackSpeed + (speedTerm > 0.0f ? 40.0f * speedTerm : (c.attackSpeed - slow) * speedTerm));
        // 10.
        if (e > (overhead ? 200.0f : 700.0f))
            c.AimGunsAlongCourse(Pilot().autoStrafeAngle.anglePrepare);
        else
            c.AimGunsAlongCourse(0.0f);
    }

    bool overhead = false;
    bool diveReady = false;
    bool committed = false;
    bool overshot = false;
    bool closePass = false;
    bool noOrdnance = false;
    int32_t turnSide = 0;

private:
    DiveBombCmd& command;
};

// The half roll onto the back that starts the dive.
class DiveBombTurnDownState : public BotState {
public:
    explicit DiveBombTurnDownState(DiveBombCmd& command) : command(command) {}
    void OnEnter() override {
        MPlane* plane = command.Plane();
        if (plane) plane->Wanderer().enabled = false;
        rolled = false;
        float s = static_cast<float>(chosenSide);
        if (s == 0.0f) {
            const float roll = plane ? plane->roll : 0.0f;
            if (std::fabs(roll) > kDegrees20)
                s = roll > 0.0f ? 1.0f : -1.0f;
            else
                s = Random(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
        }
        side = s * Random(0.8f, 1.0f);
    }
    void OnLeave() override {
        if (MPlane* plane = command.Plane()) plane->Wanderer().enabled = true;
    }
    void Update(float) override {
        DiveBombContext& c = command.context;
        MPlane* plane = command.Plane();
        if (!plane) return;
        PilotControls& s = command.controls;
        c.avoidMask = 0;
        s.SetSpeed(GetPlaneGlobals()->dynamics.spd.levelFlight * (c.planeClass ? c.planeClass->stallSpd : 0.0f));
        const float r = std::fabs(AngleDiff(plane->roll, 0.0f));
        Steer(s, r, plane->pitch);
    }
    // The roll and pull for a plane at |roll| r and the pitch.
    void Steer(PilotControls& s, float r, float pitch) {
        const float g = kPi - r;
        if (rolled) {
            s.SetBank(kPi);
            s.SetPitch(Lerp(0.5236f, 0.0f, 0.05236f, 1.0f, g));
            return;
        }
        if (r < 0.8f)
            s.SetRoll(side);
        else
            s.SetBank(kPi);
        if (r > kDegrees150) rolled = true;
        if (std::fabs(pitch) < kDegrees20)
            s.SetPitch(0.0f);
        else
            s.SetClimbAngle(0.0f);
    }
    // The side flyabove chose (0 for none), handed over before the state is entered.
    int32_t chosenSide = 0;
    float side = 1.0f;
    bool rolled = false;

private:
    DiveBombCmd& command;
};

// The dive: nose on the target, brakes out, the bombs released below the release altitude.
class DiveBombAimDiveState : public BotState {
public:
    explicit DiveBombAimDiveState(DiveBombCmd& command) : command(command) {}
    void OnEnter() override {
        releaseTimer = 0.0f;
        finished = !command.context.hasOrdnance;
        diving = true;
        if (MPlane* plane = command.Plane()) plane->Wanderer().enabled = false;
    }
    void OnLeave() override {
        if (MPlane* plane = command.Plane()) plane->Wanderer().enabled = true;
    }
    void Update(float dt) override {
        DiveBombContext& c = command.context;
        MPlane* plane = command.Plane();
        if (!plane) return;
        PilotControls& s = command.controls;
        const cMatrix4& m = plane->GetWorldMatrix();
        const cVector3 own = plane->GetWorldPosition();
        const cVector3 target = c.tracker.AimPoint();
        // 1.
        c.avoidMask = 0;
        diving = true;
        if (releaseTimer >= 0.0f) releaseTimer -= dt;
        // 2.
        const cVector3 up = m.Axis(1);
        const float H =
            DiveBombCmd::EffectiveHeading(plane->heading, HeadingFromVector(up.x, up.z), plane->pitch, plane->roll);
        const float dT = FlatDistance(own, target);
        const float dI = FlatDistance(c.impactPoint, target);
        const float h = own.y - target.y;
        const float q = AngleDiff(H, HeadingTo(own, target));
        const float B = AngleDiff(H, HeadingTo(c.impactPoint, target));
        // 3.
        if (c.diveStartAlt + target.y > h && plane->pitch > -kDegrees60 && dT < 0.3f * h + 150.0f) {
            diving = false;
            finished = false;
            return;
        }
        // 4.
        const PilotBotParams* p = c.skill;
        float x = dI;
        float stick = -1.0f;
        if (plane->pitch <= -kDegrees30) {
            const float top = c.attackAlt + target.y;
            x = (std::cos(B) * dI - Lerp(c.releaseAlt + 100.0f, 0.0f, top, p ? p->diveBombAimPrecDist : 0.0f, h)) *
                Lerp(c.releaseAlt + 100.0f, 1.0f, top, p ? p->diveBombAimPrecMul : 1.0f, h);
            stick = x > 0.0f ? std::min(x * (p ? p->diveBombAimPrecPullPlus : 0.05f), 1.0f)
                             : std::max(x * (p ? p->diveBombAimPrecPullMinus : 0.05f), -1.0f);
        }
        s.SetPitch(stick);
        // 5.
        if (x > 0.0f && std::fabs(plane->roll) < kDegrees60)
            s.SetRoll(Lerp(-0.5f, 1.0f, 0.5f, -1.0f, B));
        else
            s.SetRoll(Lerp(-0.4f, 1.0f, 0.4f, -1.0f, q));
        // 6.
        const cVector3 offset = target - own;
        const float side = offset.x * m.Axis(0).x + offset.y * m.Axis(0).y + offset.z * m.Axis(0).z;
        const float ahead = offset.x * m.Axis(2).x + offset.y * m.Axis(2).y + offset.z * m.Axis(2).z;
        s.SetYaw(std::clamp(8.0f * side / std::max(std::fabs(ahead), 1.0f), -1.0f, 1.0f));
        // 7.
        if (c.releaseAlt > h) {
            s.SetPower(0.05f);
            s.SetAirBrake(1.0f);
        } else {
            const float y = (p ? p->diveBombAimPitchRatio : 0.5f) * std::fabs(stick);
            float pullOut = 0.0f;
            if (plane->pitch < 0.0f) {
                const float angle = std::fabs(plane->roll) > kHalfPi ? kPi + plane->pitch : -plane->pitch;
                const float pitchSpd = c.planeClass && c.planeClass->pitchSpd > 0.0f ? c.planeClass->pitchSpd : 1.0f;
                pullOut = plane->GetSpeed() * (angle / pitchSpd) * (1.0f - std::cos(angle)) + 50.0f;
            }
            const float k = std::clamp((h - pullOut) / 120.0f, 0.01f, 1.0f);
            s.SetPower(std::min(
                Lerp(0.0f, p ? p->diveBombMaxPowerCtrl : 0.6f, 1.0f, p ? p->diveBombMinPowerCtrl : 0.1f, y), k));
            s.SetAirBrake(std::max(
                Lerp(0.0f, p ? p->diveBombMinBrakeCtrl : 0.3f, 1.0f, p ? p->diveBombMaxBrakeCtrl : 1.0f, y), 1.0f - k));
        }
        // 8.
        if (DiveBombCmd::DiveReleaseDue(c.releaseAlt, own.y, releaseTimer, x) && command.ReleaseOne()) {
            --c.releaseRequests;
            releaseTimer = Random(0.5f, 1.0f);
        }
        // 9.
        if (own.y < 0.5f * c.releaseAlt) finished = true;
    }
    float releaseTimer = 0.0f;
    bool diving = true;
    bool finished = false;

private:
    DiveBombCmd& command;
};

// The shallow glide: the bombs go in a stick, at most two at a time.
class DiveBombAimGlideState : public BotState {
public:
    explicit DiveBombAimGlideState(DiveBombCmd& command) : command(command) {}
    void OnEnter() override {
        DiveBombContext& c = command.context;
        finished = false;
        releaseTimer = 0.0f;
        spacing = std::max(5.0f, c.attackSpeed * static_cast<float>(c.BombCount() - 1) * 0.07f);
    }
    void Update(float dt) override {
        DiveBombContext& c = command.context;
        MPlane* plane = command.Plane();
        if (!plane) return;
        PilotControls& s = command.controls;
        const cVector3 own = plane->GetWorldPosition();
        const cVector3 target = c.tracker.AimPoint();
        // 1.
        if (releaseTimer >= 0.0f) releaseTimer -= dt;
        const cVector3 up = plane->GetWorldMatrix().Axis(1);
        const float H =
            DiveBombCmd::EffectiveHeading(plane->heading, HeadingFromVector(up.x, up.z), plane->pitch, plane->roll);
        const float dT = FlatDistance(own, target);
        const float dI = FlatDistance(own, c.impactPoint);
        const float miss = FlatDistance(c.impactPoint, target);
        const float B = HeadingTo(own, target);
        const float E = AngleDiff(B, H);
        const float ratio = dT / std::max(dI, 1.0f);
        const float h = own.y - target.y;
        // 2.
        if (miss < 140.0f) {
            c.avoidMask = 3;
            s.SetBank(0.0f);
            s.SetYaw(std::clamp(8.0f * E, -1.0f, 1.0f));
        } else {
            s.SetHeading(B);
            s.turnScale = Lerp(100.0f, 1.0f, 250.0f, 1.5f, miss);
        }
        // 3.
        const float G = c.GlideReleaseHeight();
        const float slope =
            std::min(std::atan((G - h) / std::max(std::fabs(dT - dI), 1.0f)), MaxClimbPitch(c.planeClass));
        const float ratioPitch = Lerp(0.75f, -1.0f, 1.15f, slope, ratio);
        const float heightPitch = Lerp(0.7f * G, 0.0f, 1.1f * G, -1.0f, h);
        s.SetClimbAngle(std::max(ratioPitch, heightPitch));
        // 4.
        const PilotBotParams* p = c.skill;
        s.SetThrottle(Lerp(0.8f, p ? p->diveBombMinPowerCtrl : 0.1f, 1.3f, p ? p->diveBombMaxPowerCtrl : 0.6f, ratio));
        // 5.
        if (releaseTimer < 0.0f && DiveBombCmd::GlideReleaseDue(E, h, G, dT, dI, spacing)) {
            const int32_t n = std::min(c.BombCount(), 2);
            for (int32_t i = 0; i < n; ++i)
                if (command.ReleaseOne()) --c.releaseRequests;
            releaseTimer = Random(0.2f, 0.5f);
            spacing += 0.35f * c.attackSpeed;
        }
        // 6.
        finished = std::fabs(E) > 1.5f || (ratio < 0.6f && plane->pitch < 0.0f && heightPitch > ratioPitch);
    }
    bool finished = false;
    float releaseTimer = 0.0f;
    float spacing = 5.0f;

private:
    DiveBombCmd& command;
};

// The climb away, weaving while still near the target, then back for another pass or home.
class DiveBombGoAwayState : public BotState {
public:
    explicit DiveBombGoAwayState(DiveBombCmd& command) : command(command) {}
    void OnEnter() override {
        DiveBombContext& c = command.context;
        side = (g_World ? g_World->WorldStepCount() : 0) % 2 == 0 ? 1 : -1;
        weaveTimer = 15.0f;
        weaveClock = 0.0f;
        weaveLength = 0.0f;
        // Clear of a large target before turning back to it.
        distance = 2.0f * c.goAwayBase;
        SEntity* target = c.tracker.Target();
        auto* vehicle = target && target->IsType(EntityType::kVehicle) ? dynamic_cast<MVehicle*>(target) : nullptr;
        if (const MVehicleClass* cls = vehicle ? vehicle->VehicleClass() : nullptr)
            distance = std::max(distance, std::max({cls->width, cls->length, cls->height}));
        distance *= Random(1.0f, 1.25f);
        if (c.SquadronReloading()) distance *= 1.5f;
    }
    void Update(float dt) override {
        DiveBombContext& c = command.context;
        MPlane* plane = command.Plane();
        if (!plane) return;
        PilotControls& s = command.controls;
        const float altitude = plane->GetWorldPosition().y;
        const float targetHeight = c.tracker.AimPoint().y;
        // 1.
        if (distance - 100.0f > c.targetDistance) weaveTimer -= dt;
        weaveClock += dt;
        if (c.elapsed < 1.0f && weaveClock > weaveLength + 6.0f) weaveTimer = -1.0f;
        // 2.
        const MPlaneSquadron* squadron = command.Squadron();
        const float climb = MaxClimbPitch(c.planeClass);
        const float reference =
            std::min(squadron ? squadron->StepRecord().TravelAltitude() : c.attackAlt + targetHeight,
                     c.attackAlt + targetHeight);
        s.SetNosePitch(std::max(Lerp(reference + 50.0f, 0.0f, reference - 300.0f, climb, altitude),
                                Lerp(60.0f, climb, 300.0f, 0.0f, altitude)));
        // 3.
        // Nose below the horizon (still coming out of the dive): wings level first.
        if (plane->pitch < -0.08726647f) {
            s.SetBank(0.0f);
            s.SetThrottle(Lerp(-0.5f, -1.0f, 0.0f, 1.0f, plane->pitch));
            return;
        }
        s.SetPower(1.0f);
        s.SetAirBrake(0.0f);
        if (weaveTimer < 0.0f) {
            weaveLength = Random(3.0f, 6.0f);
            weaveTimer = (Random(12.0f, 15.0f) + weaveLength) * Lerp(100.0f, 1.0f, 400.0f, 1.5f, altitude);
            weaveClock = -0.5f * weaveLength;
        }
        if (weaveLength > weaveClock) {
            s.SetBank(std::clamp(2.0f * weaveClock * static_cast<float>(side), -1.2f, 1.2f));
            return;
        }
        const float away =
            EvaluateAttackTarget(threats, c.tracker.AimPoint(), *plane, distance, side, c.targetDistance, 1.0f);
        float turn = std::clamp(AngleDiff(away, plane->heading), -kDegrees30, kDegrees30);
        const float f = command.CrowdingTerm({80.0f, 50.0f, 100.0f}, {});
        if (turn * f < 0.0f) turn += kDegrees40 * f;
        s.SetHeading(plane->heading + turn);
        c.AimGunsAlongCourse(Pilot().autoStrafeAngle.angleGoAway);
    }
    // Far enough out and climbed back: the pass is over.
    bool Done() const {
        const DiveBombContext& c = command.context;
        const bool reloading = c.SquadronReloading();
        if (reloading && !c.hasOrdnance) return false;
        if (c.targetDistance <= (reloading ? 0.81f : 0.9f) * distance) return false;
        MPlane* plane = command.Plane();
        const MPlaneSquadron* squadron = command.Squadron();
        const float targetHeight = c.tracker.AimPoint().y;
        const float top = std::min(squadron ? squadron->attackAltitude : c.attackAlt, c.attackAlt + targetHeight);
        return plane && plane->GetWorldPosition().y > top - 100.0f;
    }
    int32_t side = 1;
    float distance = 0.0f;
    float weaveTimer = 15.0f;
    float weaveClock = 0.0f;
    float weaveLength = 0.0f;

private:
    DiveBombCmd& command;
    PilotThreatList threats;
};

// --- Command ---

const char* const DiveBombCmd::kStateNames[kStateCount] = {
    "moveto (DiveBomb)", "follow (DiveBomb)", "DiveBomb/prepare", "DiveBomb/done",     "DiveBomb/attackrun",
    "DiveBomb/flyabove", "DiveBomb/turndown", "DiveBomb/aimdive", "DiveBomb/aimglide", "DiveBomb/goaway",
};

DiveBombCmd::DiveBombCmd(MPilotBot* bot, SEntity* target)
    : PilotBotCmd(bot, PilotCmdType::kDiveBomb), context(plane, target) {
    context.Bind(*this);
    BuildStates();
    if (plane) EnterApproach();
}

DiveBombCmd::~DiveBombCmd() {
    // The states read the context: they are left while it is still there.
    PilotBotCmd::LeaveState();
}

void DiveBombCmd::BuildStates() {
    DiveBombContext& c = context;
    auto move =
        std::make_unique<PilotMoveToState>(*this, c.Target(), c.releaseAlt - 100.0f, c.releaseAlt, c.goAwayBase);
    moveTo = move.get();
    states[kMoveTo] = std::move(move);
    auto followState = std::make_unique<PilotFollowState>(*this, 100.0f);
    follow = followState.get();
    states[kFollow] = std::move(followState);
    states[kPrepare] = std::make_unique<DiveBombFollowState>(*this);
    states[kDone] = std::make_unique<DiveBombFollowState>(*this);
    states[kAttackRun] = std::make_unique<DiveBombAttackRunState>(*this);
    states[kFlyAbove] = std::make_unique<DiveBombFlyAboveState>(*this);
    states[kTurnDown] = std::make_unique<DiveBombTurnDownState>(*this);
    states[kAimDive] = std::make_unique<DiveBombAimDiveState>(*this);
    states[kAimGlide] = std::make_unique<DiveBombAimGlideState>(*this);
    states[kGoAway] = std::make_unique<DiveBombGoAwayState>(*this);
}

bool DiveBombCmd::GlideReleaseDue(float headingError, float height, float glideHeight, float targetDistance,
                                  float impactDistance, float spacing) {
    if (std::fabs(headingError) >= kDegrees30 || height >= glideHeight + 50.0f ||
        std::fabs(impactDistance - targetDistance) >= 120.0f)
        return false;
    const float y = targetDistance - impactDistance * std::cos(headingError) + spacing + 5.0f;
    return spacing > y && y > -3.0f * spacing;
}

bool DiveBombCmd::DiveReleaseDue(float releaseAlt, float altitude, float timer, float alongTrack) {
    return releaseAlt > altitude && timer <= 0.0f && std::fabs(alongTrack) < 25.0f;
}

float DiveBombCmd::EffectiveHeading(float noseHeading, float upHeading, float pitch, float roll) {
    float nose = noseHeading;
    if (std::fabs(roll) > kHalfPi) nose += kPi;
    if (pitch > -kDegrees40) return nose;
    if (pitch < -kDegrees60) return upHeading;
    const float g = Lerp(-kDegrees60, 0.0f, -kDegrees40, 1.0f, pitch);
    return upHeading - g * AngleDiff(upHeading, nose);
}

void DiveBombCmd::Enter(int32_t index) {
    if (index < 0 || index >= kStateCount) return;
    SetState(states[static_cast<size_t>(index)].get());
}

void DiveBombCmd::EnterApproach() {
    Enter(IsSquadronLeader() ? kMoveTo : kFollow);
}

UnitOrderType* DiveBombCmd::GetOrderType() const {
    return &g_orderKinds.divebomb;
}

int32_t DiveBombCmd::MatchesOrder() const {
    return MatchesAttackOrder(g_orderKinds.divebomb, {context.Target()});
}

bool DiveBombCmd::GetTargetPosition(cVector3& out) const {
    out = context.tracker.AimPoint();
    return true;
}

float DiveBombCmd::GetFormationReadiness() const {
    const int32_t index = StateIndex();
    if (index == kFollow) return follow->GetReadiness();
    if (index == kPrepare) return static_cast<const PilotFollowState*>(states[kPrepare].get())->GetReadiness();
    return -1.0f;
}

bool DiveBombCmd::IsAttackState() const {
    return StateIndex() >= kPrepare;
}

int32_t DiveBombCmd::AttackMode() const {
    const MPlaneSquadron* squadron = Squadron();
    return squadron ? squadron->AttackMode() : kAttackRunMode;
}

bool DiveBombCmd::CanEnd() const {
    if (!Alive(context.Target())) return true;
    if (context.SquadronReloading()) return false;
    if (IsAttackState() && context.hasOrdnance) return false;
    if (!plane) return true;
    const cVector3 d = context.tracker.AimPoint() - plane->GetWorldPosition();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >= DiveBombTuning().safeDist * context.speedFactor;
}

bool DiveBombCmd::DropOrdnance() {
    if (context.hasOrdnance && plane && plane->flight.planestate == PlaneState::kFlying) {
        ++context.releaseRequests;
        if (StateIndex() == kPrepare) static_cast<DiveBombFollowState*>(states[kPrepare].get())->timer = 5.0f;
    }
    return true;
}

bool DiveBombCmd::ReleaseOne() {
    if (!plane || plane->IsDead() || plane->flight.planestate != PlaneState::kFlying) return false;
    plane->ForceRelease();
    return true;
}

float DiveBombCmd::GoAwayDistance() const {
    return static_cast<const DiveBombGoAwayState*>(states[kGoAway].get())->distance;
}

void DiveBombCmd::OnActivate() {
    MPlaneSquadron* squadron = Squadron();
    if (squadron && IsSquadronLeader()) {
        const auto& t = DiveBombTuning();
        if (!squadron->travelAltHold && squadron->travelAltTimer < 0.0f && !squadron->newTravelAlt)
            squadron->travelAltitude = t.cruisingAlt;
        squadron->newTravelAlt = false;
        if (!squadron->attackAltHold && squadron->attackAltTimer < 0.0f && !squadron->newAttackAlt)
            squadron->attackAltitude = t.beginAltRange[0] + Random(0.0f, 15.0f);
        squadron->newAttackAlt = false;
        if (squadron->ReleaseAltitudeFree()) squadron->releaseAltitude = 9999.0f;
        squadron->newReleaseAlt = false;
    }
    context.attackRange = std::max(context.attackRange, DiveBombTuning().attackDist * context.speedFactor);
    context.elapsed = 3600.0f;
    context.Refresh(0.0f, false);
}

void DiveBombCmd::LeaveState() {
    if (plane && plane->flight.planestate == PlaneState::kFlying)
        for (; context.releaseRequests > 0; --context.releaseRequests)
            plane->ForceRelease();
    context.releaseRequests = 0;
    PilotBotCmd::LeaveState();
}

const char* DiveBombCmd::GetStateName() const {
    const int32_t index = StateIndex();
    return index >= 0 ? kStateNames[index] : nullptr;
}

std::string DiveBombCmd::GetDebugText() const {
    std::string text = PilotBotCmd::GetDebugText();
    if (const char* name = GetStateName()) text += name;
    return text;
}

float DiveBombCmd::CrowdingTerm(const cVector3& box, const cVector3& gains, cVector3* balanceOut,
                                cVector3* peakOut) const {
    cVector3 balance, peak;
    const MPlaneSquadron* squadron = Squadron();
    if (squadron && plane) squadron->GetSeparation(plane, box, gains, balance, peak, true);
    if (balanceOut) *balanceOut = balance;
    if (peakOut) *peakOut = peak;
    return -balance.x * peak.y * peak.z;
}

bool DiveBombCmd::Attacking() const {
    return context.inRange || (AttackMode() == kAttackRunMode && context.tracker.HasTarget() && context.Target());
}

void DiveBombCmd::StartAttack() {
    if (AttackMode() == kKeepFormation)
        Enter(kPrepare);
    else if (!context.hasOrdnance && !context.SquadronReloading())
        Enter(kDone);
    else
        Enter(context.inRange ? kFlyAbove : kAttackRun);
}

void DiveBombCmd::SelectState() {
    const bool attacking = Attacking();
    if (!IsAttackState()) {
        if (attacking)
            StartAttack();
        else
            EnterApproach();
        return;
    }
    if (!attacking) {
        EnterApproach();
        return;
    }
    const int32_t index = StateIndex();
    if (AttackMode() == kKeepFormation) {
        Enter(kPrepare);
        return;
    }
    if (index == kDone) return;
    if (CanEnd()) {
        Enter(kDone);
        return;
    }
    switch (index) {
    case kPrepare:
        StartAttack();
        break;
    case kAttackRun:
        if (context.inRange) Enter(kFlyAbove);
        break;
    case kFlyAbove: {
        const auto* above = static_cast<const DiveBombFlyAboveState*>(states[kFlyAbove].get());
        if (above->diveReady) {
            if (above->overhead) {
                static_cast<DiveBombTurnDownState*>(states[kTurnDown].get())->chosenSide = above->turnSide;
                Enter(kTurnDown);
            } else {
                Enter(kAimGlide);
            }
        } else if (above->noOrdnance) {
            Enter(kGoAway);
        }
        break;
    }
    case kTurnDown:
        if (plane->pitch < -1.3f || (plane->pitch < -1.0f && std::fabs(plane->roll) > kDegrees135)) Enter(kAimDive);
        break;
    case kAimDive: {
        const auto* dive = static_cast<const DiveBombAimDiveState*>(states[kAimDive].get());
        if (!dive->diving)
            Enter(kAimGlide);
        else if (!context.hasOrdnance || dive->finished)
            Enter(kGoAway);
        break;
    }
    case kAimGlide:
        if (!context.hasOrdnance || static_cast<const DiveBombAimGlideState*>(states[kAimGlide].get())->finished)
            Enter(kGoAway);
        break;
    case kGoAway:
        if (static_cast<const DiveBombGoAwayState*>(states[kGoAway].get())->Done())
            Enter(context.hasOrdnance ? kFlyAbove : kDone);
        break;
    default:
        break;
    }
}

void DiveBombCmd::Update(float dt) {
    if (!plane) return;
    // 1.
    context.avoidMask = 255;
    const int32_t index = StateIndex();
    const bool steep = index == kAimDive || index == kAimGlide || index == kFlyAbove || index == kTurnDown;
    context.Refresh(dt, steep);
    // 2.
    moveTo->SetAltitudes(context.attackAlt - 100.0f, context.attackAlt, context.goAwayBase);
    // 3., 4.
    SelectState();
    if (currentState) currentState->Update(dt);
    // 5.
    avoidFlags = context.avoidMask;
    const int32_t now = StateIndex();
    if (context.releaseRequests > 0 && now != kAimDive && now != kAimGlide && now != kAttackRun && now != kFlyAbove &&
        now != kTurnDown && now != kPrepare && ReleaseOne())
        --context.releaseRequests;
}
