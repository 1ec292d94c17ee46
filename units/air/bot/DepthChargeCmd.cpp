#include "units/air/bot/DepthChargeCmd.h"

#include "ai/air/EvaluateAttackTarget.h"
#include "core/helpers/Interpolation.h"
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
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/air/squadron/SquadronStepRecord.h"
#include "units/classes/PlaneClass.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

using PilotCmdHelpers::kDegree;
// Plane kinds that bank less in the turn onto the run: bombers and large recon planes.
constexpr int32_t kBomberType = 16;
constexpr int32_t kLargeReconType = 22;
using PilotCmdHelpers::kKeepFormation;
using PilotCmdHelpers::kAttackRunMode;

using PilotCmdHelpers::Random;

const sPilotTuning::sDepthCharge& Tuning() {
    return GetPlaneGlobals()->pilot.depthCharge;
}

const sPilotTuning::sAutoStrafeAngle& Cones() {
    return GetPlaneGlobals()->pilot.autoStrafeAngle;
}

} // namespace

// --- Controller ---

DepthChargeController::DepthChargeController(MPlane* plane, SEntity* target)
    : PilotSteeringHelper(plane, Tuning().referenceSpeed), targetLock(target) {
    DrawValues();
    ComputeRunLength();
}

float DepthChargeController::FallTime(float height, float verticalSpeed) {
    if (height <= 0.0f) return 0.0f;
    const float v = verticalSpeed - kReleaseDownSpeed;
    return (std::sqrt(2.0f * kGravity * height + v * v) + v) / kGravity;
}

float DepthChargeController::ReleaseLead(float fallTime, float aimHeight) {
    return fallTime + kReleaseDelay + kSinkTimePerMetre * std::max(-aimHeight, 0.0f);
}

float DepthChargeController::RunLength(int32_t charges, float speed) {
    const float n = static_cast<float>(charges);
    return 0.4f * n < 0.5f ? 0.25f * speed : 0.2f * n * speed;
}

float DepthChargeController::LevelFlightSpeed() const {
    return GetPlaneGlobals()->dynamics.spd.levelFlight * (planeClass ? planeClass->stallSpd : 0.0f);
}

float DepthChargeController::ScaledTravelSpeed() const {
    return GetPlaneGlobals()->dynamics.spd.newTravelSpeedMul * (planeClass ? planeClass->travelSpeed : 0.0f);
}

void DepthChargeController::DrawValues() {
    const auto& t = Tuning();
    attackSpeed = LevelFlightSpeed() * Random(0.9f, 1.1f);
    altitudeOffset = Random(0.0f, t.aimAltRange[1] - t.aimAltRange[0]);
    manoeuvreAltitude = Random(t.maneuverAltRange[0], t.maneuverAltRange[1]);
    aimAltitude = t.aimAltRange[0];
    const float turnRadius = planeClass ? planeClass->turnCircleRadius : 0.0f;
    approachDistance = Random(1.1f, 1.3f) * turnRadius + t.flyAboveDist * speedFactor;
    nearRadius = 1.5f * approachDistance;
    referenceDistance = 1.5f * approachDistance;
    releasePoint = plane ? plane->GetWorldPosition() : cVector3{};
}

void DepthChargeController::NewAimOffset() {
    const float h = skill ? skill->depthChargeTargetHError : 0.0f;
    const float v = skill ? skill->depthChargeTargetVError : 0.0f;
    const float precision = skill ? skill->depthChargeTargetPointSelectPrec : 0.0f;
    targetLock.SetError({Random(-h, h), 0.0f, Random(-v, v)});
    targetLock.precision = {precision, precision, precision};
    targetLock.PickPoint();
    const float e = skill ? skill->depthChargeCalcTargetPosError : 0.0f;
    timingError = Random(-e, e);
}

int32_t DepthChargeController::ChargeCount() const {
    // The platforms count what is left of every load; only depth charges are carried here.
    return plane && plane->HasDepthCharges() ? plane->GetDropAmmo() : 0;
}

void DepthChargeController::ComputeRunLength() {
    runLength = RunLength(ChargeCount(), attackSpeed);
}

bool DepthChargeController::SquadronReloads() const {
    return squadron && squadron->reloadEnabled && MVehicle::deviceReloadEnabled;
}

void DepthChargeController::UpdateTarget(float dt) {
    if (!plane || !squadron) return;
    // 1.
    if (!squadron->StepRecord().AltitudeRandomEnabled()) {
        altitudeOffset = 0.0f;
        manoeuvreAltitude = Tuning().maneuverAltRange[0];
    }
    const float travelAltitude = squadron->StepRecord().TravelAltitude();
    aimAltitude = std::min(aimAltitude, travelAltitude);
    manoeuvreAltitude = std::min(manoeuvreAltitude, travelAltitude);
    // 2.
    hasCharges = plane->HasDepthCharges();
    const cVector3 own = plane->GetWorldPosition();
    SEntity* target = Target();
    // 3.
    if (!target) {
        near = false;
        releaseAngleError = 0.0f;
        timeSinceHit += dt;
        return;
    }
    // 4. The lost timer runs only near the target.
    MNetEntity* net = target->GetNetEntity();
    const int32_t party = squadron->party;
    const bool spotted =
        net && party >= 0 && party < MReconData::kPartyCount && net->GetReconState(party).EffectiveLevel() != 0;
    if (spotted) {
        targetLock.Update(dt);
        lostTimer = 0.0f;
    } else if (FlatDistance(own, targetLock.AimPoint()) < kLostRange) {
        lostTimer += dt;
        if (lostTimer > Tuning().targetLostTime) {
            targetLock.SetTarget(nullptr);
            near = false;
            releaseAngleError = 0.0f;
            timeSinceHit += dt;
            return;
        }
    }
    // 5.
    const cVector3 aim = targetLock.AimPoint();
    distance = FlatDistance(own, aim);
    targetHeading = HeadingFromVector(aim.x - own.x, aim.z - own.z);
    bearingError = AngleDiff(targetHeading, plane->heading);
    // 6.
    if (!near)
        near = distance < nearRadius + kNearMargin;
    else
        near = distance < nearRadius + kNearMargin || SquadronReloads();
    if (hasCharges) {
        // 7.
        cVector3 velocity;
        plane->GetVelocity(velocity);
        releaseLead = ReleaseLead(FallTime(own.y, velocity.y), aim.y);
        targetLock.projectionTime =
            std::clamp(std::min(20.0f, distance / std::max(plane->GetSpeed(), 1.0f)) + timingError, 0.0f, 30.0f);
        releasePoint = own + velocity * releaseLead;
        releasePoint.y = 0.0f;
        releaseAngleError =
            std::fabs(AngleDiff(plane->heading, HeadingFromVector(aim.x - releasePoint.x, aim.z - releasePoint.z)));
        const float d = FlatDistance(releasePoint, aim);
        if (std::max(60.0f, runLength) < d) {
            alongRun = distance;
            runExtension = 0.0f;
        } else {
            alongRun = std::cos(releaseAngleError) * d;
            if (alongRun < runLength) {
                alongRun = runLength - 1.0f;
                runExtension += 0.1f * runLength * dt;
            } else {
                runExtension = 0.0f;
            }
        }
    } else {
        // 8.
        targetLock.projectionTime = 0.0f;
        releasePoint = own;
        runLength = 0.0f;
        releaseAngleError = 0.0f;
        if (!SquadronReloads()) {
            MPlane* leader = squadron->Leader();
            const bool leaderNear = leader && FlatDistance(leader->GetWorldPosition(), aim) < nearRadius;
            near = (leader == plane || leaderNear) && distance < nearRadius;
        }
    }
    // 9.
    timeSinceHit += dt;
}

// --- States ---

// "DepthCharge/prepare" and "DepthCharge/done": formation flight, and a release sequence when the
// squadron asks for the charges.
class DepthChargeFollowState : public PilotFollowState {
public:
    explicit DepthChargeFollowState(DepthChargeCmd& command) : PilotFollowState(command, 100.0f), command(command) {}

    void OnEnter() override {
        releaseTimer = -1.0f;
        PilotFollowState::OnEnter();
        if (MPlaneSquadron* squadron = command.Squadron()) {
            squadron->StepRecord().RequestFormation(4, command.Plane());
        }
        SetFormationScale(1.0f);
    }
    void OnLeave() override {
        DepthChargeController& c = command.controller;
        if (releaseTimer >= 0.0f && command.Plane()) {
            command.Plane()->ForceRelease();
            --c.pendingReleases;
        }
        PilotFollowState::OnLeave();
    }
    void Arm() {
        ++releaseCount;
        if (releaseTimer <= 0.0f) releaseTimer = Random(1.5f, 3.0f);
    }
    void Update(float dt) override {
        PilotFollowState::Update(dt);
        DepthChargeController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!plane) return;
        if (releaseTimer > 0.0f) {
            c.avoidanceMask = 3;
            c.AimGunsAlongCourse(0.0f);
            c.releaseWindow = true;
            releaseTimer -= dt;
            if (c.alongRun > 400.0f) releaseTimer = -1.0f;
            if (releaseTimer > 0.0f && c.alongRun >= c.runExtension + c.runLength && c.releaseAngleError <= 1.5f) {
                command.controls.SetClimbAngle(0.0f);
                command.controls.SetHeading(plane->heading + std::clamp(c.bearingError, -0.3f, 0.3f));
                return;
            }
            plane->ForceRelease();
            --c.pendingReleases;
            if (--releaseCount < 1) releaseTimer = -1.0f;
            c.ComputeRunLength();
            if (releaseCount > 0) releaseTimer = 0.3f;
            return;
        }
        c.AimGunsAlongCourse(Cones().anglePrepare);
        MPlaneSquadron* squadron = command.Squadron();
        MPlane* leader = squadron ? squadron->Leader() : nullptr;
        if (!leader) return;
        c.releaseWindow = leader->aiBayDoorState == 2;
        const cVector3 at = leader->GetWorldPosition();
        if (at.y > 400.0f) {
            SetFormationScale(1.0f);
            return;
        }
        const cVector3 aim = c.targetLock.AimPoint();
        const float w = std::fabs(AngleDiff(leader->heading, HeadingFromVector(aim.x - at.x, aim.z - at.z)));
        const float d = FlatDistance(at, aim);
        const float turnRadius = c.planeClass ? c.planeClass->turnCircleRadius : 0.0f;
        const float s = (c.speedFactor * Tuning().flyAboveDist + turnRadius) * LerpClamped(0.5f, 1.0f, 1.5f, 0.2f, w);
        const float o = LerpClamped(250.0f, 1.0f, 400.0f, 0.01f, at.y);
        SetFormationScale(LerpClamped(1.1f, 1.0f, 0.4f, 0.0f, d / std::max(o * s, 1e-3f)));
    }

    float releaseTimer = -1.0f;
    int32_t releaseCount = 0;

private:
    DepthChargeCmd& command;
};

// The push of the squadron mates inside the box: sideways with its weight, forwards with its own.
struct Spacing {
    float side = 0.0f;
    float forward = 0.0f;
};

static Spacing SpacingPush(DepthChargeCmd& command, const cVector3& box, const cVector3& offset) {
    Spacing out;
    MPlaneSquadron* squadron = command.Squadron();
    if (!squadron || !command.Plane()) return out;
    cVector3 push, magnitude;
    squadron->GetSeparation(command.Plane(), box, offset, push, magnitude, true);
    out.side = push.x * magnitude.x;
    out.forward = push.z * magnitude.z;
    return out;
}

class DepthChargeAttackRunState : public BotState {
public:
    explicit DepthChargeAttackRunState(DepthChargeCmd& command) : command(command), countdown(-Random(0.0f, 1.0f)) {}
    void OnEnter() override {
        headingOffset = 0.0f;
        interval = 0.4f;
    }
    void Update(float dt) override {
        DepthChargeController& c = command.controller;
        if (countdown <= dt) {
            countdown += interval - dt;
            headingOffset = -SpacingPush(command, {80.0f, 60.0f, 120.0f}, {}).side * kPi / 6.0f;
        } else {
            countdown -= dt;
        }
        command.controls.SetHeading(c.targetHeading + headingOffset);
        c.HoldAltitudeAhead(c.aimAltitude + c.altitudeOffset, c.approachDistance, c.referenceDistance, 0.9f);
        command.controls.speedMode = 0;
        command.controls.SetPower(0.98f);
        command.controls.SetAirBrake(0.0f);
        c.AimGunsAlongCourse(Cones().angleMoveTo);
    }

private:
    DepthChargeCmd& command;
    float interval = 1.0f;
    float countdown;
    float headingOffset = 0.0f;
};

class DepthChargeTurnToState : public BotState {
public:
    explicit DepthChargeTurnToState(DepthChargeCmd& command) : command(command) {}
    void OnEnter() override {
        DepthChargeController& c = command.controller;
        MPlaneSquadron* squadron = command.Squadron();
        const int32_t kind = squadron ? squadron->unitTypeId : 0;
        const float turnRoll = c.planeClass ? c.planeClass->turnRoll : 0.0f;
        const float size = (kind == kBomberType || kind == kLargeReconType ? 1.1f : 1.3f) * turnRoll;
        rollTarget = c.bearingError > 0.0f ? -size : size;
    }
    void Update(float) override {
        DepthChargeController& c = command.controller;
        c.avoidanceMask = 3;
        command.controls.SetBank(rollTarget);
        command.controls.holdCurrent = false;
        command.controls.SetSpeed(c.ScaledTravelSpeed());
        c.HoldAltitudeAhead(c.manoeuvreAltitude, 1.4f * c.approachDistance, c.referenceDistance, 0.6f);
    }
    bool Aligned() const {
        const DepthChargeController& c = command.controller;
        return std::fabs(c.bearingError) < std::max(0.5f, std::fabs(command.controls.CurrentBankHeadingChange()));
    }
    bool TooClose() const { return command.controller.distance < 0.5f * command.controller.approachDistance; }

private:
    DepthChargeCmd& command;
    float rollTarget = 0.0f;
};

class DepthChargeAimState : public BotState {
public:
    explicit DepthChargeAimState(DepthChargeCmd& command) : command(command) {}
    void OnEnter() override {
        overshot = secondFlag = false;
        releaseTimer = 0.0f;
        command.controller.NewAimOffset();
        command.controller.ComputeRunLength();
    }
    void Update(float dt) override {
        DepthChargeController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!plane) return;
        const float a = c.alongRun;
        const float A = c.aimAltitude + c.altitudeOffset;
        const float height = plane->GetWorldPosition().y;
        // 1.
        releaseTimer -= dt;
        // 2.
        const float width = LerpClamped(80.0f, 0.8f, 300.0f, 2.0f, a) * 100.0f;
        const Spacing push = SpacingPush(command, {width, 150.0f, 250.0f}, {0.4f * width, 0.0f, 0.0f});
        float offset = 0.0f;
        float forward = 0.0f;
        if (std::fabs(push.side) > 0.05f) {
            const float g = -push.side;
            const float dead = g > 0.5f ? 2.0f * (g - 0.5f) : (g < -0.5f ? 2.0f * (g + 0.5f) : 0.0f);
            offset = dead * LerpClamped(100.0f, 0.25f, 350.0f, 1.0f, a) * kPi / 12.0f;
            forward = -push.forward;
        }
        // 3.
        const float limit = LerpClamped(50.0f, 20.0f * kDegree, 350.0f, 75.0f * kDegree, a);
        const float e = std::clamp(AngleDiff(c.targetHeading + offset, plane->heading), -limit, limit);
        command.controls.SetHeading(plane->heading + e);
        command.controls.turnScale = LerpClamped(250.0f, 0.2f, 500.0f, 1.2f, a);
        // 4.
        const float F = (height - (A - 30.0f)) / std::max(a - (c.runExtension + c.runLength + 150.0f), 1.0f);
        c.HoldAltitudeAhead(A, c.approachDistance, c.referenceDistance, LerpClamped(0.01f, 0.8f, 0.35f, 1.8f, F));
        // 5.
        const float base = LerpClamped(100.0f, c.attackSpeed, 450.0f, c.ScaledTravelSpeed(), a);
        const float k = LerpClamped(0.15f, 0.0f, 0.7f, 2.0f, F) * LerpClamped(450.0f, 1.2f, 1000.0f, 0.0f, a) *
                        LerpClamped(A + 80.0f, 0.0f, A + 180.0f, 1.0f, height);
        command.controls.holdCurrent = false;
        command.controls.SetSpeed(15.0f * forward + LerpClamped(0.0f, base, 1.0f, c.LevelFlightSpeed(), k));
        // 6.
        overshot = c.bearingError > 1.5f;
        // 7.
        if (a - (c.runExtension + c.runLength) < 200.0f) {
            c.releaseWindow = true;
            c.avoidanceMask = 3;
            SEntity* target = c.Target();
            if (target && !target->deadMeat && !target->killed && c.hasCharges && releaseTimer < 0.0f &&
                c.runExtension + c.runLength > a && height < A + 150.0f) {
                plane->ForceRelease();
                --c.pendingReleases;
                releaseTimer = Random(0.9f, 1.1f) * 0.4f;
            }
        } else {
            c.releaseWindow = false;
        }
    }

    bool overshot = false;
    bool secondFlag = false;
    float releaseTimer = 0.0f;

private:
    DepthChargeCmd& command;
};

class DepthChargeGoAwayState : public BotState {
public:
    explicit DepthChargeGoAwayState(DepthChargeCmd& command) : command(command) {}
    void OnEnter() override {
        DepthChargeController& c = command.controller;
        const int32_t step = g_World ? g_World->WorldStepCount() : 0;
        side = step % 2 == 0 ? 1 : -1;
        altitude = c.hasCharges ? c.manoeuvreAltitude
                   : c.squadron ? c.squadron->StepRecord().TravelAltitude()
                                : c.manoeuvreAltitude;
        c.releaseWindow = false;
        const float turnRadius = c.planeClass ? c.planeClass->turnCircleRadius : 0.0f;
        goAwayDistance = Random(200.0f, 400.0f) + turnRadius;
    }
    void Update(float) override {
        DepthChargeController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!plane) return;
        command.controls.speedMode = 0;
        command.controls.SetPower(1.0f);
        command.controls.SetAirBrake(0.0f);
        c.HoldAltitude(altitude, 1.0f);
        // Away from the aim point to the chosen side, nudged apart from the mates.
        const float away =
            EvaluateAttackTarget(threats, c.targetLock.AimPoint(), *plane, goAwayDistance, side, c.distance, 1.0f);
        const float p = -SpacingPush(command, {60.0f, 50.0f, 80.0f}, {}).side;
        float d = std::clamp(AngleDiff(away, plane->heading), -25.0f * kDegree, 25.0f * kDegree);
        if (d * p < 0.0f) d += p * kPi / 6.0f;
        command.controls.SetHeading(plane->heading + d);
        c.AimGunsAlongCourse(Cones().angleGoAway);
    }
    bool FarEnough() const {
        const DepthChargeController& c = command.controller;
        float x = goAwayDistance;
        if (c.SquadronReloads()) {
            if (!c.hasCharges) return false;
            x -= 200.0f;
        }
        return c.distance > x;
    }

    float altitude = 0.0f;
    float goAwayDistance = 0.0f;
    int32_t side = 1;
    PilotThreatList threats;

private:
    DepthChargeCmd& command;
};

class DepthChargeLeaveState : public BotState {
public:
    explicit DepthChargeLeaveState(DepthChargeCmd& command) : command(command) {}
    void OnEnter() override { timer = Random(4.0f, 7.0f); }
    void Update(float dt) override {
        DepthChargeController& c = command.controller;
        c.avoidanceMask = 3;
        timer -= dt;
        c.HoldAltitude(2000.0f, 1.5f);
        command.controls.SetBank(0.0f);
        command.controls.speedMode = 0;
        command.controls.SetPower(1.0f);
        command.controls.SetAirBrake(0.0f);
    }
    float timer = 5.0f;

private:
    DepthChargeCmd& command;
};

// --- Command ---

const char* const DepthChargeCmd::kStateNames[kStateCount] = {
    "moveto (DepthCharge)", "follow (DepthCharge)", "DepthCharge/done",  "DepthCharge/attackrun", "DepthCharge/goaway",
    "DepthCharge/aim",      "DepthCharge/prepare",  "DepthCharge/leave", "DepthCharge/turnto",
};

const PilotBotCmdFactory DepthChargeCmd::factory{"DepthCharge", &LoadPilotBotCmd<DepthChargeCmd>};

DepthChargeCmd::DepthChargeCmd(MPilotBot* bot, SEntity* submarine)
    : PilotBotCmd(bot, PilotCmdType::kDepthCharge), controller(plane, submarine) {
    controller.Bind(*this);
    controller.NewAimOffset();
    BuildStates();
    if (plane) Enter(IsSquadronLeader() ? kMoveTo : kFollow);
}

DepthChargeCmd::DepthChargeCmd(MPilotBot* bot, cPropertyVisitor& reader)
    : PilotBotCmd(bot, reader, PilotCmdType::kDepthCharge), controller(plane, nullptr) {
    controller.Bind(*this);
    if (reader.HasField("_targetLock")) {
        reader.EnterTable("_targetLock");
        controller.targetLock.Load(reader);
        reader.LeaveTable();
    }
    controller.NewAimOffset();
    BuildStates();
    moveTo->Load(reader);
    const int32_t index = ReadSavedStateIndex(reader, "stateIndex", states.size(), false);
    if (index >= 0 && plane) Enter(index);
}

DepthChargeCmd::~DepthChargeCmd() {
    PilotBotCmd::LeaveState();
}

void DepthChargeCmd::BuildStates() {
    DepthChargeController& c = controller;
    const float altitude = c.aimAltitude + c.altitudeOffset;
    auto move = std::make_unique<PilotMoveToState>(*this, c.Target(), altitude, altitude, c.approachDistance);
    moveTo = move.get();
    states[kMoveTo] = std::move(move);
    auto followState = std::make_unique<PilotFollowState>(*this, 100.0f);
    follow = followState.get();
    states[kFollow] = std::move(followState);
    states[kDone] = std::make_unique<DepthChargeFollowState>(*this);
    states[kAttackRun] = std::make_unique<DepthChargeAttackRunState>(*this);
    states[kGoAway] = std::make_unique<DepthChargeGoAwayState>(*this);
    states[kAim] = std::make_unique<DepthChargeAimState>(*this);
    states[kPrepare] = std::make_unique<DepthChargeFollowState>(*this);
    states[kLeave] = std::make_unique<DepthChargeLeaveState>(*this);
    states[kTurnTo] = std::make_unique<DepthChargeTurnToState>(*this);
}

void DepthChargeCmd::Enter(int32_t index) {
    if (index < 0 || index >= kStateCount) return;
    SetState(states[static_cast<size_t>(index)].get());
}

UnitOrderType* DepthChargeCmd::GetOrderType() const {
    return &g_orderKinds.depthcharge;
}

int32_t DepthChargeCmd::MatchesOrder() const {
    MPlaneSquadron* squadron = Squadron();
    MSquadronGameUnit* unit = squadron ? squadron->GameUnit() : nullptr;
    if (!unit) return 2;
    UnitOrderType* order = unit->GetCurrentOrder();
    if (order != &g_orderKinds.depthcharge && order != &g_orderKinds.attackmove) return 0;
    SEntity* target = controller.Target();
    return !target || unit->GetCurrentTarget().GetEntity() == target ? 1 : 0;
}

bool DepthChargeCmd::GetTargetPosition(cVector3& out) const {
    out = controller.targetLock.AimPoint();
    return true;
}

float DepthChargeCmd::GetFormationReadiness() const {
    const int32_t index = StateIndex();
    if (index == kFollow) return follow->GetReadiness();
    if (index == kPrepare) return static_cast<const PilotFollowState*>(states[kPrepare].get())->GetReadiness();
    return -1.0f;
}

int32_t DepthChargeCmd::GetBayDoorRequest() const {
    const int32_t index = StateIndex();
    if (index == kMoveTo || index == kFollow) return 1;
    return controller.releaseWindow ? 2 : 0;
}

bool DepthChargeCmd::IsAttackState() const {
    const int32_t index = StateIndex();
    return index >= kDone;
}

bool DepthChargeCmd::CanAttack() const {
    if (!PilotBotCmd::CanAttack()) return false;
    SEntity* target = controller.Target();
    if (!target || target->deadMeat || target->killed) return true;
    if (!controller.SquadronReloads() && !(IsAttackState() && controller.hasCharges) && plane)
        return (controller.targetLock.AimPoint() - plane->GetWorldPosition()).Length() >=
               Tuning().safeDist * controller.speedFactor;
    return false;
}

bool DepthChargeCmd::IsValid() const {
    SEntity* target = controller.Target();
    const float cancel = controller.skill ? controller.skill->depthChargeCancelTargetDist : 0.0f;
    return !target || !controller.hasCharges || controller.alongRun >= cancel;
}

bool DepthChargeCmd::DropOrdnance() {
    if (controller.hasCharges && plane && plane->HasDepthCharges()) {
        ++controller.pendingReleases;
        if (StateIndex() == kPrepare) static_cast<DepthChargeFollowState*>(states[kPrepare].get())->Arm();
    }
    return true;
}

bool DepthChargeCmd::OnHit(const HitRecord&) {
    controller.timeSinceHit = 0.0f;
    return true;
}

void DepthChargeCmd::OnActivate() {
    MPlaneSquadron* squadron = Squadron();
    if (IsSquadronLeader() && squadron) {
        const auto& t = Tuning();
        if (!squadron->travelAltHold && squadron->travelAltTimer < 0.0f && !squadron->newTravelAlt) {
            squadron->travelAltitude = t.cruisingAlt;
            squadron->enableAltRandom = true;
        }
        squadron->newTravelAlt = false;
        if (!squadron->attackAltHold && squadron->attackAltTimer < 0.0f && !squadron->newAttackAlt) {
            squadron->attackAltitude = t.aimAltRange[1];
            squadron->enableAltRandom = true;
        }
        squadron->newAttackAlt = false;
    }
    controller.nearRadius = std::max(controller.nearRadius, Tuning().attackDist * controller.speedFactor);
    controller.UpdateTarget(0.0f);
}

void DepthChargeCmd::LeaveState() {
    if (plane && plane->HasDepthCharges())
        for (; controller.pendingReleases > 0; --controller.pendingReleases)
            plane->ForceRelease();
    controller.pendingReleases = 0;
    PilotBotCmd::LeaveState();
}

void DepthChargeCmd::Save(cPropertySink& writer) const {
    PilotBotCmd::Save(writer);
    writer.BeginTable("_targetLock");
    controller.targetLock.Save(writer);
    writer.EndTable();
    moveTo->Save(writer);
    writer.WriteField("stateIndex", cTypedValue::Int(StateIndex()));
}

bool DepthChargeCmd::IsLoadedSound() const {
    const PilotTargetTracker& lock = controller.targetLock;
    return PilotBotCmd::IsLoadedSound() && IsFinite(lock.precision) && IsFinite(lock.Error()) &&
           IsFinite(lock.bulletHint) && std::isfinite(lock.projectionTime) && std::isfinite(moveTo->MinAlt()) &&
           std::isfinite(moveTo->DiffAlt()) && std::isfinite(moveTo->RefDist());
}

const char* DepthChargeCmd::GetStateName() const {
    const int32_t index = StateIndex();
    return index >= 0 ? kStateNames[index] : nullptr;
}

std::string DepthChargeCmd::GetDebugText() const {
    std::string text = PilotBotCmd::GetDebugText();
    if (const char* name = GetStateName()) text += name;
    return text;
}

void DepthChargeCmd::DebugDraw() {}

bool DepthChargeCmd::SquadronKeepsFormation() const {
    return Squadron() && Squadron()->AttackMode() == kKeepFormation;
}

bool DepthChargeCmd::Engaged() const {
    return controller.near || (Squadron() && Squadron()->AttackMode() == kAttackRunMode && controller.Target());
}

void DepthChargeCmd::StartAttack() {
    if (SquadronKeepsFormation())
        Enter(kPrepare);
    else if (controller.hasCharges)
        Enter(controller.near ? kTurnTo : kAttackRun);
    else
        Enter(kDone);
}

void DepthChargeCmd::ChooseState() {
    const int32_t index = StateIndex();
    const int32_t approach = IsSquadronLeader() ? kMoveTo : kFollow;
    const bool engaged = Engaged();
    if (index < kDone) {
        if (engaged)
            StartAttack();
        else
            Enter(approach);
        return;
    }
    if (!engaged) {
        Enter(approach);
    } else if (SquadronKeepsFormation()) {
        Enter(kPrepare);
    } else if (index == kDone) {
    } else if (CanAttack()) {
        Enter(kDone);
    } else if (index == kPrepare) {
        StartAttack();
    } else if (index == kAttackRun) {
        if (controller.near) Enter(kTurnTo);
    } else if (index == kAim) {
        if (!controller.hasCharges)
            Enter(kLeave);
        else if (static_cast<DepthChargeAimState*>(states[kAim].get())->overshot)
            Enter(kGoAway);
    } else if (index == kLeave) {
        if (static_cast<DepthChargeLeaveState*>(states[kLeave].get())->timer < 0.0f) Enter(kGoAway);
    } else if (index == kTurnTo) {
        const auto* turn = static_cast<DepthChargeTurnToState*>(states[kTurnTo].get());
        if (turn->Aligned())
            Enter(kAim);
        else if (turn->TooClose())
            Enter(kGoAway);
    } else if (index == kGoAway) {
        if (static_cast<DepthChargeGoAwayState*>(states[kGoAway].get())->FarEnough())
            Enter(controller.hasCharges ? kTurnTo : kDone);
    }
}

void DepthChargeCmd::Update(float dt) {
    if (!plane) return;
    controller.avoidanceMask = 255;
    controller.UpdateTarget(dt);
    const float altitude = controller.aimAltitude + controller.altitudeOffset;
    moveTo->SetAltitudes(altitude, altitude, controller.approachDistance);
    ChooseState();
    if (currentState) currentState->Update(dt);
    avoidFlags = controller.avoidanceMask;
    const int32_t index = StateIndex();
    if (controller.pendingReleases > 0 && plane->HasDepthCharges() && index != kAim && index != kAttackRun &&
        index != kTurnTo && index != kPrepare) {
        plane->ForceRelease();
        --controller.pendingReleases;
    }
}
