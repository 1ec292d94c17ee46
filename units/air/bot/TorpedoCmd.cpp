#include "units/air/bot/TorpedoCmd.h"

#include "ai/air/EvaluateAttackTarget.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "units/GameUnit.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/UnitTypeId.h"
#include "units/Vehicle.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneMath.h"
#include "units/air/bot/PilotBotParams.h"
#include "units/air/bot/PilotCmdHelpers.h"
#include "units/air/bot/PilotFollowState.h"
#include "units/air/bot/PilotMoveToState.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/air/squadron/SquadronStepRecord.h"
#include "units/classes/PlaneClass.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTorpedoDegrees15 = 0.2617994f;
constexpr float kTorpedoDegrees30 = 0.5235988f;
constexpr float kTorpedoDegrees40 = 0.69813174f;
constexpr float kTorpedoDegrees50 = 0.8726646f;
constexpr float kTorpedoDegrees60 = 1.0471976f;
constexpr float kTorpedoDegrees80 = 1.3962635f;

using PilotCmdHelpers::Random;
using PilotCmdHelpers::Alive;

const sPilotTuning& Tuning() {
    return GetPlaneGlobals()->pilot;
}

bool LargePlane(MPlane* plane) {
    return plane && (plane->IsType(UnitType::kLevelBomber) || plane->IsType(UnitType::kLargeReconPlane));
}

} // namespace

// The formation with a release countdown: "torpedo/prepare" holds the squadron together until the
// attack, "torpedo/done" brings the plane home with it. A release request in prepare starts a 4 s
// countdown in which the plane lines up and lets go when it can.
class TorpedoFormationState : public PilotFollowState {
public:
    explicit TorpedoFormationState(TorpedoCmd& command)
        : PilotFollowState(command, TorpedoCmd::kFollowDistance), command(command) {}
    void OnEnter() override {
        countdown = -1.0f;
        PilotFollowState::OnEnter();
    }
    void OnLeave() override {
        if (countdown >= 0.0f) {
            command.ReleaseOne();
            command.context.pendingReleases = std::max(command.context.pendingReleases - 1, 0);
        }
        PilotFollowState::OnLeave();
    }
    void Update(float dt) override {
        PilotFollowState::Update(dt);
        if (countdown < 0.0f) return;
        TorpedoContext& c = command.context;
        PilotControls& s = command.controls;
        c.avoidMask = 3;
        s.SetSpeed(0.3f * command.TravelSpeed());
        c.RecomputeReleaseTime();
        const float e = std::fabs(AngleDiff(c.bearing, command.PlaneHeading()));
        const float dr = c.Ratio();
        countdown -= dt;
        const bool forced = countdown <= 0.0f;
        const float roll = command.Plane() ? PlaneRoll(command.Plane()->GetWorldMatrix()) : 0.0f;
        if (dr > 2.5f || e > kTorpedoDegrees80 ||
            (dr < 1.5f && e < LerpClamped(0.5f, kTorpedoDegrees60, 1.2f, kTorpedoDegrees15, dr) && std::fabs(roll) < kTorpedoDegrees30) ||
            forced) {
            command.ReleaseOne();
            c.pendingReleases = std::max(c.pendingReleases - 1, 0);
            countdown = -1.0f;
            return;
        }
        s.SetClimbAngle(0.0f);
        if (countdown < 1.0f)
            s.SetBank(0.0f);
        else
            s.SetHeading(c.bearing);
    }
    void StartCountdown() { countdown = 4.0f; }
    float countdown = -1.0f;

private:
    TorpedoCmd& command;
};

// The run-in at altitude, swinging towards the clear side of the target.
class TorpedoAttackRunState : public BotState {
public:
    explicit TorpedoAttackRunState(TorpedoCmd& command) : command(command) {}
    void OnEnter() override {
        correction = 0.0f;
        timer = -Random(0.0f, 1.0f);
    }
    void Update(float dt) override {
        TorpedoContext& c = command.context;
        timer -= dt;
        if (timer < 0.0f) {
            timer += kInterval;
            const float f =
                LerpClamped(3.0f, 0.0f, 0.5f, 3.0f, c.attackRange > 0.0f ? c.distance / c.attackRange : 0.0f);
            const float e = command.CrowdingTerm({80.0f, 60.0f, 120.0f}) * kTorpedoDegrees30;
            correction = AngleSum(e, std::clamp(f * c.steps.correction, -1.2f, 1.2f));
        }
        c.headingOut = AngleSum(c.bearing, correction);
        command.controls.SetHeading(c.headingOut);
        MPlane* plane = command.Plane();
        const float height = plane ? plane->GetWorldPosition().y : 0.0f;
        const float f = std::clamp(1400.0f - height, 50.0f, 400.0f);
        const float g = std::max(std::min(c.distance, 2000.0f), 1.0f);
        const float rate = LerpClamped(0.1f, 0.35f, 0.4f, 0.8f, f / g);
        c.HoldAltitudeAhead(c.ReleaseAltitude(), c.RelevantReleaseDistance(), c.distance, rate);
        command.controls.SetSpeed(command.TravelSpeed());
        c.AimGunsAlongCourse(Tuning().autoStrafeAngle.angleMoveTo);
    }
    static constexpr float kInterval = 0.4f;
    float correction = 0.0f;
    float timer = 0.0f;

private:
    TorpedoCmd& command;
};

// Lines up and releases: low over the water, nose on the target, the torpedoes one after the other
// from the release repeater once the window opens.
class TorpedoAimState : public BotState {
public:
    explicit TorpedoAimState(TorpedoCmd& command) : command(command) {}
    void OnEnter() override {
        command.context.Reaim();
        command.context.aiming = true;
        finished = false;
        linedUp = false;
        repeaterActive = false;
        repeaterDone = false;
        repeaterTimer = 0.0f;
    }
    void OnLeave() override { command.context.aiming = false; }
    void Update(float dt) override {
        TorpedoContext& c = command.context;
        MPlane* plane = command.Plane();
        if (!plane) return;
        PilotControls& s = command.controls;
        const cVector3 at = plane->GetWorldPosition();
        const float groundHere = c.GroundAt(at.x, at.z);
        const float minAltitude = std::max({c.ReleaseAltitude(), c.blocked ? 30.0f : 5.0f, groundHere + 5.0f});
        const float heading = command.PlaneHeading();
        float e = AngleDiff(c.bearing, heading);
        float distance = c.distance;
        float dr = c.Ratio();
        if (LargePlane(plane)) {
            distance *= 0.9f;
            dr *= 0.9f;
        }
        if (c.steps.correction != 0.0f) {
            const float k = std::clamp(LerpClamped(1.8f, 3.0f, 5.0f, 0.8f, dr) * c.steps.correction, -1.2f, 1.2f);
            e = std::clamp(AngleSum(e, LerpClamped(1.35f, 0.0f, 1.6f, 1.0f, dr) * k), -1.4f, 1.4f);
        }
        const float relevant = c.RelevantReleaseDistance();
        const MPlaneClass* cls = plane->Class();
        const float turnRadius = cls ? std::max(cls->turnCircleRadius, cls->turnRadius) : 300.0f;
        if (distance < relevant + 200.0f + std::sin(std::min(std::fabs(e), 1.2f)) * turnRadius) {
            c.RecomputeReleaseTime();
        } else if (c.steps.clear && std::fabs(e) < LerpClamped(1.5f, kTorpedoDegrees50, 3.0f, 0.3490659f, dr)) {
            // Still far out and lined up: spread sideways from the planes beside it, so that the
            // squadron's torpedoes run in side by side.
            const float cross =
                command.CrowdingTerm({72.0f * dr, std::min(50.4f * dr, 150.0f), 108.0f * dr});
            e += TorpedoCmd::AimFormationTurn(cross, dr);
        }
        c.headingOut = AngleSum(heading, e);
        s.SetHeading(c.headingOut);
        s.turnScale = 1.4f;
        const cMatrix4& m = plane->GetWorldMatrix();
        const float pitch = PlanePitch(m);
        const float roll = PlaneRoll(m);
        if (cls) s.bankLimit = TorpedoCmd::AimBankLimit(dr, cls->turnRoll, pitch, at.y, cls->width);
        const float x = std::max(at.y - minAltitude, -0.5f) * std::max(1.0f - 1.6f * std::fabs(e), 0.1f);
        float k = 3.0f;
        if (pitch < 0.0f && cls && cls->pitchSpd > 0.0f)
            k += (-pitch / cls->pitchSpd) * (LargePlane(plane) ? 2.5f : 1.5f);
        const float maxSpeed = cls ? cls->maxSpd : 100.0f;
        const float l = std::max(maxSpeed * k, distance - 1200.0f);
        s.SetClimbAngle(std::clamp(-x / std::max(l, 1.0f), -kTorpedoDegrees80, 0.87266463f));
        if (c.hasTorpedo && dr < 1.5f) s.SetThrottle(LerpClamped(1.0f, 1.0f, 1.5f, 0.0f, dr));
        // The window: the nearer the target's course runs along the plane's, the closer it lets go.
        float targetHeading = heading;
        if (SEntity* target = c.tracker.Target()) {
            const cVector3 forward = target->GetWorldMatrix().Axis(2);
            targetHeading = std::atan2(forward.x, forward.z);
        }
        const float alongness = std::fabs(std::cos(AngleDiff(targetHeading, heading)));
        const float zone = LerpClamped(0.5f, 1.0f, 1.0f, c.dropCloserFactor, alongness) * relevant;
        c.inReleaseZone = zone + 200.0f > distance;
        StepRepeater(dt);
        const float angleLimit = AngleLimit(dr);
        if (!repeaterActive && !repeaterDone && zone > distance && distance + 80.0f > c.dropDistance &&
            at.y < LerpClamped(0.4f, 40.0f, 1.0f, 25.0f, dr) && std::fabs(roll) < 0.8f &&
            pitch > std::min(0.006f * distance - 0.8f, -0.1f) && std::fabs(e) < angleLimit &&
            groundHere < TorpedoContext::kOpenWater) {
            repeaterActive = true;
            repeaterTimer = 0.0f;
        }
        if (std::fabs(e) < angleLimit && dr < 3.0f) {
            c.AimGunsAlongCourse(0.0f);
            c.avoidMask = dr < 2.0f ? 3 : 255;
        }
        // A heading error beyond the distance ratio means the plane has flown past or turned off the
        // line, but only once it was on it: back from the go-away leg it still points away and
        // turns round first (finishing at once there sent it straight back to the go-away leg).
        linedUp = linedUp || std::fabs(e) <= dr;
        finished = finished || x > distance - LerpClamped(0.0f, 0.0f, 1.0f, 0.5f * relevant, dr) ||
                   (linedUp && std::fabs(e) > dr);
    }
    // The heading error within which the plane may let go, by the distance ratio.
    static float AngleLimit(float dr) {
        if (dr < 0.8f) return LerpClamped(0.3f, 1.3962635f, 0.8f, kTorpedoDegrees50, dr);
        return LerpClamped(0.8f, kTorpedoDegrees50, 1.6f, kTorpedoDegrees15, dr);
    }
    bool finished = false;
    // The heading error has been within the distance ratio during this pass.
    bool linedUp = false;
    bool repeaterActive = false;
    bool repeaterDone = false;
    float repeaterTimer = 0.0f;

private:
    void StepRepeater(float dt) {
        if (!repeaterActive) return;
        MPlane* plane = command.Plane();
        repeaterTimer -= dt;
        if (repeaterTimer < 0.0f && command.ReleaseOne()) repeaterTimer = Random(0.5f, 1.0f);
        if (plane && (!plane->ReadHudFlags().armed || plane->GetDropAmmo() <= 0)) {
            repeaterActive = false;
            repeaterDone = true;
        }
    }

    TorpedoCmd& command;
};

// The turn away, weaving while the plane is still within reach of the target's guns.
class TorpedoGoAwayState : public BotState {
public:
    explicit TorpedoGoAwayState(TorpedoCmd& command) : command(command) {}
    void OnEnter() override {
        TorpedoContext& c = command.context;
        side = (g_World ? g_World->WorldStepCount() : 0) % 2 == 0 ? 1 : -1;
        // Out of the reach of the target's guns, when that is further than the safe distance.
        goAwayDistance = Tuning().torpedo.safeDist;
        SEntity* target = c.tracker.Target();
        if (const auto* vehicle = target ? dynamic_cast<const MVehicle*>(target) : nullptr)
            goAwayDistance = std::max(goAwayDistance, vehicle->maxGunRange);
        goAwayDistance *= Random(1.0f, 1.15f);
        threats = PilotThreatList{};
        ComputeHeading();
        holdAltitude = c.hasTorpedo ? c.ReleaseAltitude() + Random(50.0f, 100.0f) : AttackAltitude();
        const auto times = c.skill ? c.skill->torpFlikFlakTime : std::array<float, 2>{2.0f, 4.0f};
        weaveTimer = Random(std::min(times[0], times[1]), std::max(times[0], times[1]));
        weaveClock = 0.0f;
        weaveLength = 0.0f;
        minWeaveHeight = std::min(c.ReleaseAltitude() + 30.0f, 50.0f);
    }
    void Update(float dt) override {
        TorpedoContext& c = command.context;
        MPlane* plane = command.Plane();
        if (!plane) return;
        ComputeHeading();
        if (c.distance < goAwayDistance - 100.0f) weaveTimer -= dt;
        weaveClock += dt;
        if (c.elapsed < 1.0f && weaveClock > weaveLength + 6.0f) weaveTimer = -1.0f;
        const float height = plane->GetWorldPosition().y;
        if (weaveTimer < 0.0f && height > minWeaveHeight) {
            weaveLength = Random(3.0f, 6.0f);
            const auto times = c.skill ? c.skill->torpFlikFlakTime : std::array<float, 2>{2.0f, 4.0f};
            weaveTimer = weaveLength + Random(std::min(times[0], times[1]), std::max(times[0], times[1]));
            weaveClock = -weaveLength * 0.5f;
        }
        PilotControls& s = command.controls;
        if (weaveLength > weaveClock) {
            if (height > 20.0f) {
                c.HoldAltitude(holdAltitude, 1.0f);
                s.SetBank(std::clamp(static_cast<float>(side) * weaveClock * 2.0f, -1.2f, 1.2f));
            } else {
                c.HoldAltitude(1000.0f, 1.0f);
                s.SetHeading(heading);
            }
            c.AimGunsAlongCourse(Tuning().autoStrafeAngle.angleGoAway);
        } else {
            c.HoldAltitude(holdAltitude, 1.0f);
            if (height <= minWeaveHeight) {
                s.SetBank(0.0f);
            } else {
                s.SetHeading(heading);
                c.AimGunsAlongCourse(Tuning().autoStrafeAngle.angleMoveTo);
            }
        }
    }
    float goAwayDistance = 0.0f;
    float heading = 0.0f;
    int32_t side = 1;

private:
    void ComputeHeading() {
        TorpedoContext& c = command.context;
        MPlane* plane = command.Plane();
        if (!plane) return;
        const float own = command.PlaneHeading();
        const float h =
            EvaluateAttackTarget(threats, c.tracker.AimPoint(), *plane, goAwayDistance, side, c.distance, 0.8f);
        float d = std::clamp(AngleDiff(h, own), -kTorpedoDegrees30, kTorpedoDegrees30);
        const float e = command.CrowdingTerm({60.0f, 50.0f, 90.0f});
        if (e * d < 0.0f) d += kTorpedoDegrees40 * e;
        heading = AngleSum(own, d);
    }
    float AttackAltitude() const {
        const MPlaneSquadron* squadron = command.Squadron();
        return squadron && squadron->attackAltitude > 0.0f ? squadron->attackAltitude : Tuning().torpedo.cruisingAlt;
    }

    TorpedoCmd& command;
    PilotThreatList threats;
    float holdAltitude = 0.0f;
    float weaveTimer = 0.0f;
    float weaveClock = 0.0f;
    float weaveLength = 0.0f;
    float minWeaveHeight = 50.0f;
};

TorpedoCmd::TorpedoCmd(MPilotBot* bot, SEntity* target)
    : AttackCmd(PilotCmdType::kTorpedo, bot ? bot->Plane() : nullptr, bot ? bot->Squadron() : nullptr, target,
                kStateNames),
      context(bot ? bot->Plane() : nullptr, target) {
    SetBot(bot);
    context.Bind(*this);
    SetUpStates(target, context.ReleaseAltitude(), context.ReleaseAltitude(), context.RelevantReleaseDistance(),
                kFollowDistance,
                {std::make_unique<TorpedoFormationState>(*this), std::make_unique<TorpedoAimState>(*this),
                 std::make_unique<TorpedoGoAwayState>(*this), std::make_unique<TorpedoAttackRunState>(*this)});
    // Prepare is the formation with the release countdown as well.
    states[kPrepare] = std::make_unique<TorpedoFormationState>(*this);
    EnterStartState();
}

TorpedoCmd::~TorpedoCmd() {
    // The states read the context: they are left while it is still there.
    LeaveState();
}

float TorpedoCmd::GoAwayDistance() const {
    return static_cast<const TorpedoGoAwayState*>(states.at(kGoAway).get())->goAwayDistance;
}

float TorpedoCmd::AimBankLimit(float dr, float turnRoll, float pitch, float height, float width) {
    const float byRatio = LerpClamped(1.5f, 0.1f, 2.0f, 1.0f, dr);
    const float byPitch = LerpClamped(-1.0f, 2.2f, -0.2f, 1.0f, pitch);
    const float byHeight = width > 0.0f ? LerpClamped(width, 0.1f, 3.0f * width, 1.6f, height) : 1.6f;
    return std::min(byRatio * 1.2f * turnRoll * byPitch * byHeight, 1.2f);
}

float TorpedoCmd::AimFormationTurn(float cross, float dr) {
    if (std::fabs(cross) <= 0.03f) return 0.0f;
    const float banded = (cross - (cross > 0.0f ? 0.03f : -0.03f)) / 0.97f;
    return banded * kTorpedoDegrees80 * LerpClamped(1.5f, 1.0f, 2.5f, 0.25f, dr);
}

float TorpedoCmd::CrowdingTerm(const cVector3& box) const {
    const MPlaneSquadron* squadron = Squadron();
    if (!squadron || !plane) return 0.0f;
    cVector3 balance, peak;
    squadron->GetSeparation(plane, box, {}, balance, peak, false);
    return -balance.x * peak.y * peak.z;
}

float TorpedoCmd::PlaneHeading() const {
    if (!plane) return 0.0f;
    const cVector3 forward = plane->GetWorldMatrix().Axis(2);
    float h = std::atan2(forward.x, forward.z);
    if (h < 0.0f) h += kTwoPi;
    return h;
}

UnitOrderType* TorpedoCmd::GetOrderType() const {
    return &g_orderKinds.torpedo;
}

int32_t TorpedoCmd::MatchesOrder() const {
    return MatchesAttackOrder(g_orderKinds.torpedo, {Target()});
}

bool TorpedoCmd::GetTargetPosition(cVector3& out) const {
    if (!context.tracker.HasTarget()) return false;
    out = context.tracker.AimPoint();
    return true;
}

std::string TorpedoCmd::GetDebugText() const {
    std::string text = AttackCmd::GetDebugText();
    if (currentState) text += currentName;
    return text + context.DebugLine();
}

void TorpedoCmd::OnActivate() {
    MPlaneSquadron* squadron = Squadron();
    if (squadron && IsSquadronLeader() && squadron->torpedoReleaseAltitude < 0.0f) {
        squadron->attackAltitude = Tuning().torpedo.cruisingAlt;
        squadron->torpedoReleaseAltitude = std::max(context.skill ? context.skill->torpReleaseAlt : 0.0f, 5.0f);
        squadron->torpedoFarDistanceCap = 9999.0f;
    }
    // The leader reads the altitude it may just have chosen, the others the one published before
    // the batch.
    const float release = !squadron            ? -1.0f
                          : IsSquadronLeader() ? squadron->torpedoReleaseAltitude
                                               : squadron->StepRecord().TorpedoReleaseAltitude();
    if (release >= 0.0f) context.baseReleaseAltitude = release;
    context.engageDistance = std::max(context.engageDistance, Tuning().torpedo.attackDist * context.speedFactor);
    context.scanTimer = -1e-3f;
    context.scanPosition = {999999.0f, 0.0f, 999999.0f};
    TorpedoContext::ClearSectors(context.sectorFlags);
    context.clearSectors = TorpedoContext::kSectors;
    context.steps = {};
    context.Refresh(0.0f, context.aiming);
}

bool TorpedoCmd::CanEnd() const {
    if (!Alive(Target())) return true;
    if (context.SquadronReloading()) return false;
    if (IsAttackState() && context.hasTorpedo) return false;
    return context.distance >= Tuning().torpedo.safeDist * context.speedFactor;
}

bool TorpedoCmd::Engaged() const {
    if (context.inRange) return true;
    if (!context.tracker.HasTarget()) return false;
    const MPlaneSquadron* squadron = Squadron();
    const int32_t mode = squadron ? squadron->AttackMode() : 2;
    return mode == 2 || (IsSquadronLeader() && 2.2f * context.engageDistance > context.distance);
}

void TorpedoCmd::EnterAttack() {
    const MPlaneSquadron* squadron = Squadron();
    const int32_t mode = squadron ? squadron->AttackMode() : 2;
    if (mode == 0)
        SwitchState(kPrepare);
    else if (!context.hasTorpedo && !context.SquadronReloading())
        SwitchState(kDone);
    else if (context.inRange)
        SwitchState(kAim);
    else
        SwitchState(kAttackRun);
}

void TorpedoCmd::SelectState() {
    if (!Engaged()) {
        EnterStartState();
        return;
    }
    if (!IsAttackState()) {
        EnterAttack();
        return;
    }
    const MPlaneSquadron* squadron = Squadron();
    const int32_t mode = squadron ? squadron->AttackMode() : 2;
    if (mode == 0 || InState(kDone)) return;
    if (CanEnd()) {
        SwitchState(kDone);
        return;
    }
    if (InState(kPrepare)) {
        EnterAttack();
    } else if (InState(kAttackRun)) {
        if (context.inRange) SwitchState(kAim);
    } else if (InState(kAim)) {
        const auto* aim = static_cast<const TorpedoAimState*>(currentState);
        if (!context.hasTorpedo || aim->finished) SwitchState(kGoAway);
    } else if (InState(kGoAway)) {
        const auto* away = static_cast<const TorpedoGoAwayState*>(currentState);
        const bool reloading = context.SquadronReloading();
        if (reloading && !context.hasTorpedo) return;
        const float needed = (reloading ? 0.4f : 1.0f) * away->goAwayDistance;
        if (context.distance > needed) SwitchState(context.hasTorpedo ? kAim : kDone);
    }
}

bool TorpedoCmd::ReleaseOne() {
    // The dive rule of the release attitude does not apply: a torpedo leaves in level flight.
    if (!plane || plane->IsDead() || plane->flight.planestate != PlaneState::kFlying) return false;
    plane->ForceRelease();
    return true;
}

void TorpedoCmd::Update(float dt) {
    if (!plane) return;
    context.avoidMask = 255;
    context.Refresh(dt, context.aiming);
    moveTo->SetAltitudes(context.ReleaseAltitude(), context.ReleaseAltitude(), context.RelevantReleaseDistance());
    SelectState();
    if (currentState) currentState->Update(dt);
    avoidFlags = context.avoidMask;
    if (context.pendingReleases > 0 && !InState(kAim) && !InState(kAttackRun) && !InState(kPrepare) && ReleaseOne())
        --context.pendingReleases;
}
