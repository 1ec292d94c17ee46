#include "units/air/bot/LevelBombCmd.h"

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
#include "units/Vehicle.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/HeadingFromVector.h"
#include "units/air/bot/PilotBotParams.h"
#include "units/air/bot/PilotCmdHelpers.h"
#include "units/air/bot/PilotFollowState.h"
#include "units/air/bot/PilotMoveToState.h"
#include "units/air/squadron/SquadronSpacing.h"
#include "units/air/squadron/SquadronStepRecord.h"
#include "units/classes/PlaneClass.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

using PilotCmdHelpers::kDegree;

using PilotCmdHelpers::Random;

const sPilotTuning::sLevelBomb& Tuning() {
    return GetPlaneGlobals()->pilot.levelBomb;
}

float HeadingTo(const cVector3& from, const cVector3& to) {
    return HeadingFromVector(to.x - from.x, to.z - from.z);
}

bool Flying(const MPlane* plane) {
    return plane && !plane->IsDead() && plane->flight.planestate == PlaneState::kFlying;
}

// The push of the squadron mates inside the box round the plane: -e.x f.y f.z, and e and f.
float Crowding(LevelBombCmd& command, const cVector3& box, const cVector3& gains, cVector3* push = nullptr,
               cVector3* strength = nullptr) {
    cVector3 e, f;
    if (MPlaneSquadron* squadron = command.Squadron(); squadron && command.Plane())
        squadron->GetSeparation(command.Plane(), box, gains, e, f, true);
    if (push) *push = e;
    if (strength) *strength = f;
    return -e.x * f.y * f.z;
}

} // namespace

// --- Controller ---

LevelBombController::LevelBombController(MPlane* plane, SEntity* target)
    : PilotSteeringHelper(plane, Tuning().referenceSpeed), targetLock(target) {
    maxSpeed = planeClass ? planeClass->maxSpd : 0.0f;
    startDist = Random(1.6f, 1.8f) * (planeClass ? planeClass->turnCircleRadius : 0.0f);
    attackDist = 1.4f * startDist;
    calcHitPos = plane ? plane->GetWorldPosition() : cVector3{};
}

void LevelBombController::RerollAimError() {
    const float h = skill ? skill->levelBombTargetHError : 0.0f;
    const float v = skill ? skill->levelBombTargetVError : 0.0f;
    const float precision = skill ? skill->levelBombTargetPointSelectPrec : 0.9f;
    targetLock.SetError({Random(-h, h), 0.0f, Random(-v, v)});
    targetLock.precision = {precision, precision, precision};
    targetLock.PickPoint();
    const float e = skill ? skill->levelBombCalcTargetPosError : 0.0f;
    releaseError = Random(-e, e);
}

bool LevelBombController::SquadronReloads() const {
    return squadron && squadron->reloadEnabled && MVehicle::deviceReloadEnabled;
}

float LevelBombController::StallSpeed() const {
    return planeClass ? planeClass->stallSpd : 0.0f;
}

void LevelBombController::Tick(float dt) {
    // 1.
    targetLock.Update(dt);
    // 2.
    bayDoorState = false;
    if (squadron) attackAlt = squadron->attackAltitude;
    if (!plane) return;
    // 3.
    armed = plane->bombing || plane->forcedDrop.load() > 0 || plane->HasPlainBombs() || plane->HasParatroopers();
    // 4.
    if (!Target()) {
        insideAttackRange = false;
        return;
    }
    // 5.
    const cVector3 own = plane->GetWorldPosition();
    const cVector3 aim = AimPoint();
    fallTime = plane->GetBombFallTime(own.y - aim.y) + kReleaseDelay;
    // 6.
    cVector3 velocity;
    plane->GetVelocity(velocity);
    if (plane->HasParatroopers())
        calcHitPos = plane->EstimateImpactPoint() + velocity * releaseTime;
    else
        calcHitPos = own + velocity * (releaseTime + fallTime);
    calcHitPos.y = aim.y;
    // 7.
    targetDist = FlatDistance(calcHitPos, aim);
    targetHdg = HeadingTo(calcHitPos, aim);
    // 8.
    if (!insideAttackRange)
        insideAttackRange = attackDist > targetDist;
    else
        insideAttackRange = SquadronReloads() || targetDist < 1.1f * attackDist;
    // 9.
    if (armed) {
        targetLock.projectionTime = std::clamp(releaseTime + fallTime + releaseError - 2.0f, 0.0f, 30.0f);
        return;
    }
    // 10.
    if (SquadronReloads()) return;
    MPlane* leader = squadron ? squadron->Leader() : plane;
    if (leader != plane)
        insideAttackRange = insideAttackRange && leader && FlatDistance(leader->GetWorldPosition(), aim) < attackDist;
}

// --- States ---

// "LevelBomb/prepare": the wingmen's formation, closing up as the leader nears the aim point, and
// a release on the squadron's request.
class LevelBombPrepareState : public PilotFollowState {
public:
    explicit LevelBombPrepareState(LevelBombCmd& command) : PilotFollowState(command, 100.0f), command(command) {}
    void OnEnter() override {
        released = false;
        countdown = -1.0f;
        PilotFollowState::OnEnter();
        if (MPlaneSquadron* squadron = command.Squadron()) {
            squadron->StepRecord().RequestFormation(3, command.Plane());
        }
        SetFormationScale(1.0f);
        speedTarget = 0.9f * command.controller.maxSpeed;
    }
    void StartCountdown() {
        MPlane* plane = command.Plane();
        countdown = 5.0f;
        speedTarget = std::max(plane ? plane->GetSpeed() : 0.0f, command.controller.StallSpeed());
        command.controller.releaseTime = plane ? 0.85f * plane->GetReleaseDuration() : 0.0f;
    }
    void Update(float dt) override {
        if (released) return;
        LevelBombController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!plane) return;
        PilotControls& s = command.controls;
        if (countdown > 0.0f) {
            // 1.
            c.currentAvoidFlag = 1;
            countdown -= dt;
            if (countdown <= 0.0f) {
                Release();
            } else {
                s.SetBank(0.0f);
                const float d = FlatDistance(c.calcHitPos, c.AimPoint());
                const float g = std::fabs(AngleDiff(HeadingTo(c.calcHitPos, c.AimPoint()), plane->heading));
                if (g > 70.0f * kDegree)
                    Release();
                else if (d < 200.0f)
                    countdown = std::max(countdown, 1.0f);
            }
            s.SetSpeed(speedTarget);
            s.SetClimbAngle(std::max(std::min(plane->pitch, 0.0f), -0.3f));
            return;
        }
        // 2.
        MPlaneSquadron* squadron = command.Squadron();
        MPlane* leader = squadron ? squadron->Leader() : nullptr;
        if (leader) {
            c.bayDoorState = leader->aiBayDoorState == 2;
            const cVector3 at = leader->GetWorldPosition();
            const float f = FlatDistance(at, c.AimPoint()) / std::max(c.startDist, 1.0f);
            const float e = std::fabs(AngleDiff(HeadingTo(at, c.AimPoint()), leader->heading));
            float o;
            if (f < 0.8f) {
                c.currentAvoidFlag = 3;
                o = LerpClamped(0.2f, 80.0f * kDegree, 0.8f, 30.0f * kDegree, f);
            } else {
                o = LerpClamped(0.8f, 30.0f * kDegree, 1.4f, 10.0f * kDegree, f);
            }
            const float k = std::min(1.0f, std::max(0.0f, (1.2f - e / o) * 5.0f));
            SetFormationScale(1.0f + k * (LerpClamped(1.4f, 1.0f, 0.5f, 0.0f, f) - 1.0f));
        } else {
            SetFormationScale(1.0f);
        }
        PilotFollowState::Update(dt);
        c.AimGunsAlongCourse(0.0f);
        if (FlatDistance(c.calcHitPos, c.AimPoint()) < 300.0f) {
            s.SetClimbAngle(std::max(std::min(plane->pitch, 0.0f), -0.3f));
            s.SetSpeed(std::min(c.maxSpeed, plane->GetSpeed()));
        }
    }
    float countdown = -1.0f;
    float speedTarget = 0.0f;
    bool released = false;

private:
    void Release() {
        released = true;
        if (command.ReleaseOne()) --command.controller.pendingReleases;
    }
    LevelBombCmd& command;
};

namespace {

// The gaps to the other squadrons of the party bombing the same point.
SquadronGaps ScanGaps(LevelBombCmd& command) {
    MPlaneSquadron* squadron = command.Squadron();
    return squadron ? ScanSquadronGaps(*squadron, command.controller.AimPoint()) : SquadronGaps{};
}

} // namespace

// The approach, slowed down behind another squadron bound for the same point.
class LevelBombMoveToState : public PilotMoveToState {
public:
    LevelBombMoveToState(LevelBombCmd& command, SEntity* target, float minAlt, float diffAlt, float refDist)
        : PilotMoveToState(command, target, minAlt, diffAlt, refDist), bomber(command) {}
    void OnEnter() override {
        PilotMoveToState::OnEnter();
        slowdown = 0.0f;
        threshold = 1.0f;
        interval = Random(0.4f, 0.7f);
        timer = 0.0f;
    }
    void Update(float dt) override {
        PilotMoveToState::Update(dt);
        LevelBombController& c = bomber.controller;
        MPlane* plane = bomber.Plane();
        if (!plane) return;
        const float now = LerpClamped(1.05f * c.maxSpeed, 0.0f, c.StallSpeed(), 1.05f, plane->GetSpeed());
        timer -= dt;
        if (timer < 0.0f) {
            timer += interval;
            const SquadronGaps gaps = ScanGaps(bomber);
            slowdown = gaps.Slowdown();
            if (gaps.hasAhead) threshold = LerpClamped(250.0f, 0.0f, 500.0f, 1.2f, gaps.ahead);
            if (gaps.hasBehind) threshold = std::min(threshold, LerpClamped(250.0f, 0.0f, 500.0f, 1.2f, gaps.behind));
        }
        if (std::fabs(slowdown - now) > threshold) bomber.controls.SetSpeed(bomber.SlowdownSpeed(slowdown));
    }
    float slowdown = 0.0f;
    float threshold = 1.0f;
    float interval = 0.5f;
    float timer = 0.0f;

private:
    LevelBombCmd& bomber;
};

class LevelBombAttackRunState : public BotState {
public:
    explicit LevelBombAttackRunState(LevelBombCmd& command) : command(command) {}
    void OnEnter() override {
        timer = 0.0f;
        interval = Random(0.4f, 0.7f);
        slowdown = 0.0f;
    }
    void Update(float dt) override {
        LevelBombController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!plane) return;
        // 1.
        timer -= dt;
        if (timer < 0.0f) {
            timer += interval;
            headingOffset = Crowding(command, {100.0f, 60.0f, 120.0f}, {}) * 0.5235988f;
            slowdown = ScanGaps(command).Slowdown();
        }
        // 2.
        command.controls.SetHeading(c.targetHdg + headingOffset);
        // 3.
        const float h = std::max(std::min(c.targetDist, 2000.0f), 1.0f);
        const float m = std::max(1400.0f - plane->GetWorldPosition().y, 50.0f);
        c.HoldAltitudeAhead(c.AimPoint().y + c.attackAlt, c.startDist, c.targetDist,
                            LerpClamped(0.1f, 0.4f, 0.35f, 1.0f, m / h));
        // 4.
        command.controls.SetSpeed(command.SlowdownSpeed(slowdown));
    }
    float interval = 0.5f;
    float timer = 0.0f;
    float headingOffset = 0.0f;
    float slowdown = 0.0f;

private:
    LevelBombCmd& command;
};

class LevelBombAimState : public BotState {
public:
    explicit LevelBombAimState(LevelBombCmd& command) : command(command) {}
    void OnEnter() override {
        command.controller.RerollAimError();
        passed = goAround = false;
    }
    void Update(float) override {
        LevelBombController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!plane) return;
        PilotControls& s = command.controls;
        const cVector3 aim = c.AimPoint();
        const float N = AngleDiff(c.targetHdg, plane->heading);
        const float d = AngleDiff(HeadingTo(c.calcHitPos, aim), plane->heading);
        const float t = FlatDistance(c.calcHitPos, aim);
        const float turnRadius =
            c.planeClass && c.planeClass->turnCircleRadius > 0.0f ? c.planeClass->turnCircleRadius : 1.0f;
        const float v = t / turnRadius;
        const MPlaneSquadron* squadron = command.Squadron();
        const bool forceRelease = squadron && squadron->forceRelease;
        // 1.
        if (v < 1.4f && std::fabs(N) > LerpClamped(0.1f, 30.0f * kDegree, 2.0f, 150.0f * kDegree, v) && c.armed) {
            if (forceRelease) {
                goAround = false;
                if (std::fabs(N) > 1.5f) passed = true;
            } else {
                goAround = true;
            }
        }
        // 2.
        float correction = 0.0f;
        float b = 0.0f;
        float heightOffset = 0.0f;
        if (!goAround) {
            const float w = LerpClamped(0.1f, 120.0f, 0.6f, 300.0f, v);
            cVector3 e, f;
            Crowding(command, {w, 400.0f, 400.0f}, {0.5f * w, 0.0f, 0.0f}, &e, &f);
            if (std::fabs(e.x) > 0.05f) {
                const float a = -e.x * f.y * f.z;
                b = std::clamp(-3.0f * e.z, -1.0f, 1.0f);
                const float dead = a > 0.5f ? (a - 0.5f) * 2.0f : (a < -0.5f ? (a + 0.5f) * 2.0f : 0.0f);
                correction = dead * 0.2617994f * LerpClamped(150.0f, 0.15f, 350.0f, 1.0f, t);
            }
            heightOffset = std::clamp(600.0f * e.y, -80.0f, 80.0f);
            const float limit = LerpClamped(0.3f, 5.0f * kDegree, 1.5f, 80.0f * kDegree, v);
            const float turn = std::clamp(AngleDiff(c.targetHdg + correction, plane->heading), -limit, limit);
            s.SetHeading(plane->heading + turn);
            s.bankLimit = LerpClamped(0.1f, 0.2f, 0.8f, 1.2f, v);
        }
        // 3.
        if (t < 240.0f) {
            s.SetClimbAngle(0.0f);
        } else {
            const float height = aim.y + c.attackAlt + heightOffset;
            const float gain = LerpClamped(
                0.05f, 0.1f, 0.35f, 1.0f, std::fabs(plane->GetWorldPosition().y - height) / std::max(t - 299.0f, 1.0f));
            c.HoldAltitudeAhead(height, 200.0f, t, gain);
        }
        // 4.
        s.SetSpeed(c.maxSpeed + b * LerpClamped(0.0f, 0.4f, 0.3f, 1.0f, v) * (c.maxSpeed - c.StallSpeed()));
        // 5.
        c.bayDoorState = t < 650.0f;
        // 6.
        if (passed || t < 300.0f) {
            if (std::fabs(d) > 1.4835298f) passed = true;
        } else {
            passed = false;
            if (std::fabs(d) > 2.0943952f && v < 1.0f && !forceRelease) goAround = true;
        }
        // 7.
        c.currentAvoidFlag = !passed && t >= 0.5f * c.startDist ? 3 : 1;
    }
    bool passed = false;
    bool goAround = false;

private:
    LevelBombCmd& command;
};

class LevelBombReleaseState : public BotState {
public:
    explicit LevelBombReleaseState(LevelBombCmd& command) : command(command) {}
    void OnEnter() override {
        MPlane* plane = command.Plane();
        released = plane && plane->bombing;
        timer = 5.0f;
        speedTarget = std::max(plane ? plane->GetSpeed() : 0.0f, command.controller.StallSpeed());
        levelRoll = plane && std::fabs(plane->roll) > 0.2617994f;
        levelPitch = plane && std::fabs(plane->pitch) > 0.2617994f;
    }
    void Update(float dt) override {
        LevelBombController& c = command.controller;
        MPlane* plane = command.Plane();
        PilotControls& s = command.controls;
        // 1.
        c.bayDoorState = true;
        c.currentAvoidFlag = 1;
        // 2.
        if (!released) {
            released = true;
            if (command.ReleaseOne()) --c.pendingReleases;
        }
        // 3., 4.
        if (levelRoll)
            s.SetBank(0.0f);
        else
            s.SetRoll(0.0f);
        if (levelPitch)
            s.SetClimbAngle(0.0f);
        else
            s.SetPitch(0.0f);
        // 5.
        s.SetSpeed(speedTarget);
        // 6.
        if (plane && plane->bombing)
            timer = 5.0f;
        else
            timer -= dt;
    }
    bool released = false;
    bool levelRoll = false;
    bool levelPitch = false;
    float timer = 5.0f;
    float speedTarget = 0.0f;

private:
    LevelBombCmd& command;
};

class LevelBombGoAwayState : public BotState {
public:
    explicit LevelBombGoAwayState(LevelBombCmd& command) : command(command) {}
    void OnEnter() override {
        LevelBombController& c = command.controller;
        side = (g_World ? g_World->WorldStepCount() : 0) % 2 == 0 ? 1 : -1;
        // Out of the reach of the target's own guns, within limits.
        float safe = Tuning().safeDist;
        SEntity* target = c.Target();
        if (const auto* vehicle =
                target && target->IsType(EntityType::kVehicle) ? dynamic_cast<MVehicle*>(target) : nullptr)
            safe = std::max(safe, vehicle->maxGunRange);
        goAwayDist = Random(1.05f, 1.2f) * c.speedFactor * std::min(safe, 3500.0f);
    }
    void Update(float) override {
        LevelBombController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!plane) return;
        PilotControls& s = command.controls;
        // 1.
        const float away = EvaluateAttackTarget(threats, c.AimPoint(), *plane, goAwayDist, side, c.targetDist, 0.6f);
        // 2.
        const float push = Crowding(command, {100.0f, 200.0f, 120.0f}, {});
        // 3.
        float turn;
        if (c.targetDist < 300.0f) {
            turn = push * 0.13962634f;
        } else {
            turn = std::clamp(AngleDiff(away, plane->heading), -0.17453294f, 0.17453294f);
            if ((turn >= 0.0f && push < 0.0f) || (turn <= 0.0f && push > 0.0f)) turn += push * 0.13962634f;
        }
        // 4.
        s.SetPower(1.0f);
        s.SetAirBrake(0.0f);
        c.HoldAltitude(c.AimPoint().y + c.attackAlt, 1.0f);
        s.SetHeading(plane->heading + turn);
        c.AimGunsAlongCourse(GetPlaneGlobals()->pilot.autoStrafeAngle.angleGoAway);
    }
    float goAwayDist = 0.0f;
    int32_t side = 1;

private:
    LevelBombCmd& command;
    PilotThreatList threats;
};

// --- Command ---

const char* const LevelBombCmd::kStateNames[kStateCount] = {
    "moveto (LevelBomb)", "follow (LevelBomb)", "LevelBomb/attackrun", "LevelBomb/goaway",
    "LevelBomb/aim",      "LevelBomb/prepare",  "LevelBomb/release",
};

const PilotBotCmdFactory LevelBombCmd::factory{"LevelBomb", &LoadPilotBotCmd<LevelBombCmd>};

LevelBombCmd::LevelBombCmd(MPilotBot* bot, SEntity* target)
    : PilotBotCmd(bot, PilotCmdType::kLevelBomb), controller(plane, target) {
    controller.Bind(*this);
    controller.RerollAimError();
    BuildStates();
    if (plane) Enter(IsSquadronLeader() ? kMoveTo : kFollow);
}

LevelBombCmd::LevelBombCmd(MPilotBot* bot, cPropertyVisitor& reader)
    : PilotBotCmd(bot, reader, PilotCmdType::kLevelBomb), controller(plane, nullptr) {
    controller.Bind(*this);
    LevelBombController& c = controller;
    if (reader.HasField("targetLock")) {
        reader.EnterTable("targetLock");
        c.targetLock.Load(reader);
        reader.LeaveTable();
    }
    reader.ReadOr("releaseTime", cTypedRef::Float(&c.releaseTime), cTypedValue::Float(c.releaseTime));
    reader.ReadOr("startDist", cTypedRef::Float(&c.startDist), cTypedValue::Float(c.startDist));
    reader.ReadOr("releaseError", cTypedRef::Float(&c.releaseError), cTypedValue::Float(c.releaseError));
    reader.ReadOr("attackDist", cTypedRef::Float(&c.attackDist), cTypedValue::Float(c.attackDist));
    reader.ReadOr("targetDist", cTypedRef::Float(&c.targetDist), cTypedValue::Float(c.targetDist));
    reader.ReadOr("bayDoorState", cTypedRef::Bool(&c.bayDoorState), cTypedValue::Bool(false));
    reader.ReadOr("insideAttackRange", cTypedRef::Bool(&c.insideAttackRange), cTypedValue::Bool(false));
    reader.ReadOr("targetHdg", cTypedRef::Float(&c.targetHdg), cTypedValue::Float(c.targetHdg));
    reader.ReadOr("currentAvoidFlag", cTypedRef::Int(&c.currentAvoidFlag), cTypedValue::Int(255));
    reader.ReadOr("calcHitPos", cTypedRef::Vector3(&c.calcHitPos), cTypedValue::Pointer(kTypeVector3, &c.calcHitPos));
    BuildStates();
    moveTo->Load(reader);
    const int32_t index = ReadSavedStateIndex(reader, "stateIndex", states.size(), false);
    if (index >= 0 && plane) Enter(index);
}

LevelBombCmd::~LevelBombCmd() {
    PilotBotCmd::LeaveState();
}

void LevelBombCmd::BuildStates() {
    LevelBombController& c = controller;
    auto move =
        std::make_unique<LevelBombMoveToState>(*this, c.Target(), c.attackAlt - 100.0f, c.attackAlt, c.startDist);
    moveTo = move.get();
    states[kMoveTo] = std::move(move);
    auto followState = std::make_unique<PilotFollowState>(*this, 100.0f);
    follow = followState.get();
    states[kFollow] = std::move(followState);
    states[kAttackRun] = std::make_unique<LevelBombAttackRunState>(*this);
    states[kGoAway] = std::make_unique<LevelBombGoAwayState>(*this);
    states[kAim] = std::make_unique<LevelBombAimState>(*this);
    states[kPrepare] = std::make_unique<LevelBombPrepareState>(*this);
    states[kRelease] = std::make_unique<LevelBombReleaseState>(*this);
}

void LevelBombCmd::Enter(int32_t index) {
    if (index < 0 || index >= kStateCount) return;
    SetState(states[static_cast<size_t>(index)].get());
}

float LevelBombCmd::GoAwayDistance() const {
    return static_cast<const LevelBombGoAwayState*>(states[kGoAway].get())->goAwayDist;
}

float LevelBombCmd::SlowdownSpeed(float slowdown) const {
    return LerpClamped(0.0f, 1.05f * controller.maxSpeed, 1.05f, controller.StallSpeed(), slowdown);
}

UnitOrderType* LevelBombCmd::GetOrderType() const {
    return &g_orderKinds.levelbomb;
}

int32_t LevelBombCmd::MatchesOrder() const {
    return MatchesAttackOrder(g_orderKinds.levelbomb, {controller.Target()});
}

bool LevelBombCmd::GetTargetPosition(cVector3& out) const {
    out = controller.AimPoint();
    return true;
}

float LevelBombCmd::GetFormationReadiness() const {
    const int32_t index = StateIndex();
    if (index == kFollow) return follow->GetReadiness();
    if (index == kPrepare) return static_cast<const PilotFollowState*>(states[kPrepare].get())->GetReadiness();
    return -1.0f;
}

bool LevelBombCmd::IsAttackState() const {
    return StateIndex() >= kAttackRun;
}

int32_t LevelBombCmd::GetBayDoorRequest() const {
    if (!IsAttackState()) return 1;
    return controller.bayDoorState ? 2 : 0;
}

int32_t LevelBombCmd::AttackMode() const {
    const MPlaneSquadron* squadron = Squadron();
    return squadron ? squadron->AttackMode() : kAttackRunMode;
}

bool LevelBombCmd::CanAttack() const {
    if (!PilotBotCmd::CanAttack()) return false;
    SEntity* target = controller.Target();
    if (!target || target->deadMeat || target->killed) return true;
    if (controller.SquadronReloads() || (IsAttackState() && controller.armed)) return false;
    if (!plane) return true;
    const cVector3 d = controller.AimPoint() - plane->GetWorldPosition();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >=
           std::min(2500.0f, Tuning().safeDist) * controller.speedFactor;
}

bool LevelBombCmd::DropOrdnance() {
    if (controller.armed && Flying(plane)) {
        ++controller.pendingReleases;
        if (StateIndex() == kPrepare) static_cast<LevelBombPrepareState*>(states[kPrepare].get())->StartCountdown();
    }
    return true;
}

bool LevelBombCmd::ReleaseOne() {
    if (!Flying(plane)) return false;
    plane->ForceRelease();
    return true;
}

void LevelBombCmd::OnActivate() {
    MPlaneSquadron* squadron = Squadron();
    if (squadron && IsSquadronLeader()) {
        const auto& t = Tuning();
        if (!squadron->travelAltHold && squadron->travelAltTimer < 0.0f && !squadron->newTravelAlt) {
            squadron->travelAltitude = t.cruisingAlt;
            squadron->enableAltRandom = true;
        }
        if (!squadron->travelAltHold) squadron->newTravelAlt = false;
        if (!squadron->attackAltHold && squadron->attackAltTimer < 0.0f && !squadron->newAttackAlt) {
            squadron->attackAltitude = t.dropAlt;
            squadron->enableAltRandom = true;
        }
        if (!squadron->attackAltHold) squadron->newAttackAlt = false;
    }
    controller.attackDist = std::max(controller.attackDist, Tuning().attackDist * controller.speedFactor);
    controller.Tick(0.0f);
}

void LevelBombCmd::LeaveState() {
    if (Flying(plane))
        for (; controller.pendingReleases > 0; --controller.pendingReleases)
            plane->ForceRelease();
    controller.pendingReleases = 0;
    PilotBotCmd::LeaveState();
}

void LevelBombCmd::Save(cPropertySink& writer) const {
    const LevelBombController& c = controller;
    PilotBotCmd::Save(writer);
    writer.BeginTable("targetLock");
    c.targetLock.Save(writer);
    writer.EndTable();
    writer.WriteField("releaseTime", cTypedValue::Float(c.releaseTime));
    writer.WriteField("startDist", cTypedValue::Float(c.startDist));
    writer.WriteField("releaseError", cTypedValue::Float(c.releaseError));
    writer.WriteField("attackDist", cTypedValue::Float(c.attackDist));
    writer.WriteField("targetDist", cTypedValue::Float(c.targetDist));
    writer.WriteField("bayDoorState", cTypedValue::Bool(c.bayDoorState));
    writer.WriteField("insideAttackRange", cTypedValue::Bool(c.insideAttackRange));
    writer.WriteField("targetHdg", cTypedValue::Float(c.targetHdg));
    writer.WriteField("currentAvoidFlag", cTypedValue::Int(c.currentAvoidFlag));
    writer.WriteField("calcHitPos", cTypedValue::Pointer(kTypeVector3, &c.calcHitPos));
    moveTo->Save(writer);
    writer.WriteField("stateIndex", cTypedValue::Int(StateIndex()));
}

bool LevelBombCmd::IsLoadedSound() const {
    const LevelBombController& c = controller;
    const PilotTargetTracker& lock = c.targetLock;
    return PilotBotCmd::IsLoadedSound() && IsFinite(lock.precision) && IsFinite(lock.Error()) &&
           IsFinite(lock.bulletHint) && std::isfinite(lock.projectionTime) && std::isfinite(c.releaseTime) &&
           std::isfinite(c.startDist) && std::isfinite(c.releaseError) && std::isfinite(c.attackDist) &&
           std::isfinite(c.targetDist) && std::isfinite(c.targetHdg) && IsFinite(c.calcHitPos) &&
           std::isfinite(moveTo->MinAlt()) && std::isfinite(moveTo->DiffAlt()) && std::isfinite(moveTo->RefDist());
}

const char* LevelBombCmd::GetStateName() const {
    const int32_t index = StateIndex();
    return index >= 0 ? kStateNames[index] : nullptr;
}

std::string LevelBombCmd::GetDebugText() const {
    std::string text = PilotBotCmd::GetDebugText();
    if (const char* name = GetStateName()) text += name;
    return text;
}

bool LevelBombCmd::Engaged() const {
    const SEntity* target = controller.Target();
    return controller.insideAttackRange ||
           (AttackMode() == kAttackRunMode && target && !target->deadMeat && !target->killed);
}

void LevelBombCmd::BeginAttack() {
    if (plane && plane->bombing)
        Enter(kRelease);
    else if (!IsSquadronLeader() && AttackMode() == kKeepFormation)
        Enter(kPrepare);
    else if (!controller.armed)
        Enter(kGoAway);
    else
        Enter(controller.insideAttackRange ? kAim : kAttackRun);
}

void LevelBombCmd::ChooseState() {
    const bool engaged = Engaged();
    const int32_t approach = IsSquadronLeader() ? kMoveTo : kFollow;
    if (!IsAttackState()) {
        if (engaged)
            BeginAttack();
        else
            Enter(approach);
        return;
    }
    if (!engaged) {
        Enter(approach);
        return;
    }
    if (AttackMode() == kKeepFormation && !IsSquadronLeader()) {
        Enter(kPrepare);
        return;
    }
    if (CanAttack()) {
        Enter(kGoAway);
        return;
    }
    const MPlaneSquadron* squadron = Squadron();
    const bool forceRelease = squadron && squadron->forceRelease;
    switch (StateIndex()) {
    case kPrepare: {
        const auto* prepare = static_cast<const LevelBombPrepareState*>(states[kPrepare].get());
        if (prepare->released)
            Enter(kRelease);
        else if (IsSquadronLeader() || prepare->countdown <= -0.5f)
            BeginAttack();
        break;
    }
    case kAttackRun:
        if (controller.insideAttackRange) Enter(kAim);
        break;
    case kAim: {
        const auto* aim = static_cast<const LevelBombAimState*>(states[kAim].get());
        if (aim->passed || (aim->goAround && forceRelease))
            Enter(kRelease);
        else if (aim->goAround || !controller.armed)
            Enter(kGoAway);
        break;
    }
    case kRelease:
        if (static_cast<const LevelBombReleaseState*>(states[kRelease].get())->timer < 0.0f) Enter(kGoAway);
        break;
    case kGoAway:
        if (controller.armed &&
            controller.targetDist > static_cast<const LevelBombGoAwayState*>(states[kGoAway].get())->goAwayDist)
            Enter(kAim);
        break;
    default:
        break;
    }
}

void LevelBombCmd::Update(float dt) {
    if (!plane) return;
    // 1., 2.
    controller.currentAvoidFlag = 255;
    controller.Tick(dt);
    // 3.
    moveTo->SetAltitudes(controller.attackAlt - 100.0f, controller.attackAlt, controller.startDist);
    // 4.
    ChooseState();
    if (currentState) currentState->Update(dt);
    // 5.
    avoidFlags = controller.currentAvoidFlag;
    // 6.
    const int32_t index = StateIndex();
    if (controller.pendingReleases > 0 && index != kAim && index != kAttackRun && index != kRelease &&
        index != kPrepare && ReleaseOne())
        --controller.pendingReleases;
}
