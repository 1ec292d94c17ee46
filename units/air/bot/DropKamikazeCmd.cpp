#include "units/air/bot/DropKamikazeCmd.h"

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
#include "units/air/bot/PilotCmdHelpers.h"
#include "units/air/bot/PilotFollowState.h"
#include "units/air/bot/PilotMoveToState.h"
#include "units/air/squadron/SquadronStepRecord.h"
#include "units/classes/PlaneClass.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

// Level enough to let a load go: roll and pitch both within 15 degrees.
constexpr float kLevelLimit = 0.2617994f;
constexpr float kReleasePitch = 0.08726647f;
constexpr float kReleaseTime = 3.0f;

using PilotCmdHelpers::Random;

const sPilotTuning::sKamikaze& DropKamikazeTuning() {
    return GetPlaneGlobals()->pilot.rocketLike;
}

using PilotCmdHelpers::Alive;

} // namespace

// --- Controller ---

DropKamikazeController::DropKamikazeController(MPlane* plane, SEntity* target)
    : PilotSteeringHelper(plane, GetPlaneGlobals()->pilot.levelBomb.referenceSpeed), targetLock(target) {
    targetLock.precision = {0.5f, 0.5f, 0.5f};
    startDist = 2000.0f * speedFactor;
    attackDist = 1.4f * startDist;
}

bool DropKamikazeController::SquadronReloads() const {
    return squadron && squadron->reloadEnabled && MVehicle::deviceReloadEnabled;
}

bool DropKamikazeController::HasOrdnance() const {
    return plane && plane->GetTotalAmmo() > 0;
}

void DropKamikazeController::UpdateTarget(float dt) {
    // 1.
    targetLock.Update(dt);
    // 2.
    if (squadron) altitude = squadron->attackAltitude;
    hasLoad = plane && plane->HasKamikazeOrdnance();
    // 3.
    if (!plane || !Target()) {
        inside = false;
        return;
    }
    // 4.
    const cVector3 own = plane->GetWorldPosition();
    const cVector3 aim = targetLock.AimPoint();
    const float dx = aim.x - own.x;
    const float dz = aim.z - own.z;
    const float square = dx * dx + dz * dz;
    targetDist = square <= 1e-10f ? 0.0f : std::sqrt(square);
    targetHdg = HeadingFromVector(dx, dz);
    // 5.
    if (!inside)
        inside = targetDist < startDist;
    else
        inside = SquadronReloads() || targetDist < startDist + 100.0f;
    // 6.
    if (!hasLoad && !SquadronReloads()) {
        MPlane* leader = squadron ? squadron->Leader() : plane;
        inside = inside && (leader == plane || (leader && FlatDistance(leader->GetWorldPosition(), aim) < attackDist));
    }
}

// --- States ---

// "DropKamikaze/prepare" and "DropKamikaze/done": formation flight; in prepare an offered drop
// levels the plane off and lets the load go.
class DropKamikazeFollowState : public PilotFollowState {
public:
    explicit DropKamikazeFollowState(DropKamikazeCmd& command) : PilotFollowState(command, 100.0f), command(command) {}
    void OnEnter() override {
        released = false;
        releaseTimer = -1.0f;
        PilotFollowState::OnEnter();
        if (MPlaneSquadron* squadron = command.Squadron()) {
            squadron->StepRecord().RequestFormation(3, command.Plane());
        }
        SetFormationScale(1.0f);
        releaseSpeed = command.controller.planeClass ? command.controller.planeClass->stallSpd : 0.0f;
    }
    void Arm() {
        const float stall = command.controller.planeClass ? command.controller.planeClass->stallSpd : 0.0f;
        releaseTimer = kReleaseTime;
        releaseSpeed = std::max(stall, command.Plane() ? command.Plane()->GetSpeed() : 0.0f);
    }
    void Update(float dt) override {
        if (released) return;
        DropKamikazeController& c = command.controller;
        MPlane* plane = command.Plane();
        PilotControls& s = command.controls;
        if (releaseTimer <= 0.0f) {
            MPlaneSquadron* squadron = command.Squadron();
            if (squadron && squadron->Leader()) c.avoidMask = 3;
            SetFormationScale(1.0f);
            PilotFollowState::Update(dt);
            c.AimGunsAlongCourse(0.0f);
            return;
        }
        if (!plane) return;
        // 1.
        c.avoidMask = 1;
        releaseTimer -= dt;
        // 2.
        bool level = false;
        if (releaseTimer > 0.0f) {
            s.SetBank(0.0f);
            level = std::fabs(plane->roll) < kLevelLimit && std::fabs(plane->pitch) < kLevelLimit;
        }
        // 3.
        if (releaseTimer <= 0.0f || level) {
            released = true;
            plane->ForceRelease();
            --c.pendingReleases;
        } else {
            releaseTimer = std::max(releaseTimer, 1.0f);
        }
        // 4.
        s.SetSpeed(releaseSpeed);
        s.SetClimbAngle(kReleasePitch);
    }
    float releaseTimer = -1.0f;
    float releaseSpeed = 0.0f;
    bool released = false;

private:
    DropKamikazeCmd& command;
};

class DropKamikazeAttackRunState : public BotState {
public:
    explicit DropKamikazeAttackRunState(DropKamikazeCmd& command) : command(command) {}
    void Update(float) override {
        DropKamikazeController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!plane) return;
        command.controls.SetHeading(c.targetHdg);
        const float r =
            std::max(1400.0f - plane->GetWorldPosition().y, 50.0f) / std::max(std::min(c.targetDist, 2000.0f), 1.0f);
        c.HoldAltitudeAhead(c.altitude, c.startDist, c.targetDist, LerpClamped(0.1f, 0.4f, 0.35f, 1.0f, r));
        command.controls.SetPower(1.0f);
        command.controls.SetAirBrake(0.0f);
    }

private:
    DropKamikazeCmd& command;
};

class DropKamikazeReleaseState : public BotState {
public:
    explicit DropKamikazeReleaseState(DropKamikazeCmd& command) : command(command) {}
    void OnEnter() override {
        MPlane* plane = command.Plane();
        const float stall = command.controller.planeClass ? command.controller.planeClass->stallSpd : 0.0f;
        released = plane && plane->bombing;
        releaseTimer = kReleaseTime;
        releaseSpeed = std::max(stall, plane ? plane->GetSpeed() : 0.0f);
    }
    void Update(float dt) override {
        DropKamikazeController& c = command.controller;
        MPlane* plane = command.Plane();
        PilotControls& s = command.controls;
        c.avoidMask = 1;
        if (!released && plane) {
            released = true;
            plane->ForceRelease();
            --c.pendingReleases;
        }
        s.SetBank(0.0f);
        s.SetNosePitch(kReleasePitch);
        s.SetSpeed(releaseSpeed);
        if (plane && plane->bombing)
            releaseTimer = kReleaseTime;
        else
            releaseTimer -= dt;
    }
    bool released = false;
    float releaseTimer = kReleaseTime;
    float releaseSpeed = 0.0f;

private:
    DropKamikazeCmd& command;
};

class DropKamikazeGoAwayState : public BotState {
public:
    explicit DropKamikazeGoAwayState(DropKamikazeCmd& command) : command(command) {}
    void OnEnter() override { side = (g_World ? g_World->WorldStepCount() : 0) % 2 == 0 ? -1 : 1; }
    void OnLeave() override { command.controls.turnScale = 1.0f; }
    void Update(float) override {
        DropKamikazeController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!plane) return;
        PilotControls& s = command.controls;
        goAgain = c.SquadronReloads() && c.hasLoad;
        s.SetPower(1.0f);
        s.SetAirBrake(0.0f);
        c.HoldAltitude(c.altitude, 1.0f);
        s.SetHeading(
            EvaluateAttackTarget(threats, c.targetLock.AimPoint(), *plane, c.startDist, side, c.targetDist, 1.0f));
        s.turnScale = 0.5f;
        c.AimGunsAlongCourse(0.0f);
    }
    bool goAgain = false;
    int32_t side = 1;

private:
    DropKamikazeCmd& command;
    PilotThreatList threats;
};

// --- Command ---

const char* const DropKamikazeCmd::kStateNames[kStateCount] = {
    "moveto (DropKamikaze)",  "follow (DropKamikaze)", "DropKamikaze/done",    "DropKamikaze/goAway",
    "DropKamikaze/attackrun", "DropKamikaze/prepare",  "DropKamikaze/release",
};

const PilotBotCmdFactory DropKamikazeCmd::factory{"DropKamikaze", &LoadPilotBotCmd<DropKamikazeCmd>};

DropKamikazeCmd::DropKamikazeCmd(MPilotBot* bot, SEntity* target)
    : PilotBotCmd(bot, PilotCmdType::kDropKamikaze), controller(plane, target) {
    controller.Bind(*this);
    BuildStates();
    if (plane) Enter(IsSquadronLeader() ? kMoveTo : kFollow);
}

DropKamikazeCmd::DropKamikazeCmd(MPilotBot* bot, cPropertyVisitor& reader)
    : PilotBotCmd(bot, reader, PilotCmdType::kDropKamikaze), controller(plane, nullptr) {
    controller.Bind(*this);
    DropKamikazeController& c = controller;
    if (reader.HasField("targetLock")) {
        reader.EnterTable("targetLock");
        c.targetLock.Load(reader);
        reader.LeaveTable();
    }
    reader.ReadOr("startDist", cTypedRef::Float(&c.startDist), cTypedValue::Float(c.startDist));
    reader.ReadOr("attackDist", cTypedRef::Float(&c.attackDist), cTypedValue::Float(c.attackDist));
    reader.ReadOr("targetDist", cTypedRef::Float(&c.targetDist), cTypedValue::Float(c.targetDist));
    reader.ReadOr("insideAttackRange", cTypedRef::Bool(&c.inside), cTypedValue::Bool(false));
    reader.ReadOr("targetHdg", cTypedRef::Float(&c.targetHdg), cTypedValue::Float(c.targetHdg));
    reader.ReadOr("currentAvoidFlag", cTypedRef::Int(&c.avoidMask), cTypedValue::Int(255));
    BuildStates();
    moveTo->Load(reader);
    const int32_t index = ReadSavedStateIndex(reader, "stateIndex", states.size(), false);
    if (index >= 0 && plane) Enter(index);
}

DropKamikazeCmd::~DropKamikazeCmd() {
    PilotBotCmd::LeaveState();
}

void DropKamikazeCmd::BuildStates() {
    DropKamikazeController& c = controller;
    auto move = std::make_unique<PilotMoveToState>(*this, c.Target(), c.altitude - 100.0f, c.altitude, c.startDist);
    moveTo = move.get();
    states[kMoveTo] = std::move(move);
    auto followState = std::make_unique<PilotFollowState>(*this, 100.0f);
    follow = followState.get();
    states[kFollow] = std::move(followState);
    states[kDone] = std::make_unique<DropKamikazeFollowState>(*this);
    states[kGoAway] = std::make_unique<DropKamikazeGoAwayState>(*this);
    states[kAttackRun] = std::make_unique<DropKamikazeAttackRunState>(*this);
    states[kPrepare] = std::make_unique<DropKamikazeFollowState>(*this);
    states[kRelease] = std::make_unique<DropKamikazeReleaseState>(*this);
}

void DropKamikazeCmd::Enter(int32_t index) {
    if (index < 0 || index >= kStateCount) return;
    SetState(states[static_cast<size_t>(index)].get());
}

UnitOrderType* DropKamikazeCmd::GetOrderType() const {
    return &g_orderKinds.dropkamikaze;
}

int32_t DropKamikazeCmd::MatchesOrder() const {
    return MatchesAttackOrder(g_orderKinds.dropkamikaze, {controller.Target()});
}

bool DropKamikazeCmd::GetTargetPosition(cVector3& out) const {
    out = controller.targetLock.AimPoint();
    return true;
}

float DropKamikazeCmd::GetFormationReadiness() const {
    const int32_t index = StateIndex();
    if (index == kFollow) return follow->GetReadiness();
    if (index == kPrepare) return static_cast<const PilotFollowState*>(states[kPrepare].get())->GetReadiness();
    return -1.0f;
}

int32_t DropKamikazeCmd::AttackMode() const {
    const MPlaneSquadron* squadron = Squadron();
    return squadron ? squadron->AttackMode() : kAttackRunMode;
}

bool DropKamikazeCmd::LoadReleased() const {
    return plane && plane->bombing;
}

bool DropKamikazeCmd::CanAttack() const {
    if (!PilotBotCmd::CanAttack()) return false;
    if (!Alive(controller.Target())) return true;
    return !controller.SquadronReloads() && !(IsAttackState() && controller.hasLoad);
}

bool DropKamikazeCmd::DropOrdnance() {
    if (controller.hasLoad && controller.HasOrdnance()) {
        ++controller.pendingReleases;
        if (StateIndex() == kPrepare) static_cast<DropKamikazeFollowState*>(states[kPrepare].get())->Arm();
    }
    return true;
}

void DropKamikazeCmd::OnActivate() {
    MPlaneSquadron* squadron = Squadron();
    const float cruising = DropKamikazeTuning().cruisingAlt;
    if (squadron && IsSquadronLeader()) {
        if (!squadron->travelAltHold && squadron->travelAltTimer < 0.0f && !squadron->newTravelAlt) {
            squadron->travelAltitude = cruising;
            squadron->enableAltRandom = true;
        }
        squadron->newTravelAlt = false;
        if (!squadron->attackAltHold && squadron->attackAltTimer < 0.0f && !squadron->newAttackAlt) {
            squadron->attackAltitude = cruising;
            squadron->enableAltRandom = true;
        }
        squadron->newAttackAlt = false;
    }
    controller.startDist = Random(0.9f, 1.2f) * controller.speedFactor * DropKamikazeTuning().dropDist;
    controller.attackDist = controller.startDist + 500.0f * controller.speedFactor;
    controller.UpdateTarget(0.0f);
}

void DropKamikazeCmd::LeaveState() {
    if (plane && controller.HasOrdnance())
        for (; controller.pendingReleases > 0; --controller.pendingReleases)
            plane->ForceRelease();
    controller.pendingReleases = 0;
    PilotBotCmd::LeaveState();
}

void DropKamikazeCmd::Save(cPropertySink& writer) const {
    const DropKamikazeController& c = controller;
    PilotBotCmd::Save(writer);
    writer.BeginTable("targetLock");
    c.targetLock.Save(writer);
    writer.EndTable();
    writer.WriteField("startDist", cTypedValue::Float(c.startDist));
    writer.WriteField("attackDist", cTypedValue::Float(c.attackDist));
    writer.WriteField("targetDist", cTypedValue::Float(c.targetDist));
    writer.WriteField("insideAttackRange", cTypedValue::Bool(c.inside));
    writer.WriteField("targetHdg", cTypedValue::Float(c.targetHdg));
    writer.WriteField("currentAvoidFlag", cTypedValue::Int(c.avoidMask));
    moveTo->Save(writer);
    writer.WriteField("stateIndex", cTypedValue::Int(StateIndex()));
}

bool DropKamikazeCmd::IsLoadedSound() const {
    const DropKamikazeController& c = controller;
    const PilotTargetTracker& lock = c.targetLock;
    return PilotBotCmd::IsLoadedSound() && IsFinite(lock.precision) && IsFinite(lock.Error()) &&
           IsFinite(lock.bulletHint) && std::isfinite(lock.projectionTime) && std::isfinite(c.startDist) &&
           std::isfinite(c.attackDist) && std::isfinite(c.targetDist) && std::isfinite(c.targetHdg) &&
           std::isfinite(moveTo->MinAlt()) && std::isfinite(moveTo->DiffAlt()) && std::isfinite(moveTo->RefDist());
}

const char* DropKamikazeCmd::GetStateName() const {
    const int32_t index = StateIndex();
    return index >= 0 ? kStateNames[index] : nullptr;
}

std::string DropKamikazeCmd::GetDebugText() const {
    std::string text = PilotBotCmd::GetDebugText();
    if (const char* name = GetStateName()) text += name;
    return text;
}

void DropKamikazeCmd::StartAttack() {
    if (LoadReleased())
        Enter(kRelease);
    else if (AttackMode() == kKeepFormation)
        Enter(kPrepare);
    else if (controller.hasLoad)
        Enter(controller.inside ? kRelease : kAttackRun);
    else
        Enter(LeavingState());
}

void DropKamikazeCmd::ChooseState() {
    const bool wanted = controller.inside ||
                        (AttackMode() == kAttackRunMode && controller.targetLock.HasTarget() && controller.Target());
    // 1.
    if (!IsAttackState()) {
        if (wanted)
            StartAttack();
        else
            Enter(IsSquadronLeader() ? kMoveTo : kFollow);
        return;
    }
    // 2.
    const int32_t index = StateIndex();
    if (!wanted) {
        Enter(IsSquadronLeader() ? kMoveTo : kFollow);
    } else if (AttackMode() == kKeepFormation) {
        Enter(kPrepare);
    } else if (index == kDone) {
        if (IsSquadronLeader())
            Enter(kGoAway);
        else if (controller.SquadronReloads() && controller.hasLoad)
            StartAttack();
    } else if (index == kGoAway) {
        if (static_cast<const DropKamikazeGoAwayState*>(states[kGoAway].get())->goAgain) StartAttack();
    } else if (CanAttack()) {
        Enter(LeavingState());
    } else if (index == kPrepare) {
        const auto* prepare = static_cast<const DropKamikazeFollowState*>(states[kPrepare].get());
        if (prepare->released)
            Enter(kRelease);
        else if (prepare->releaseTimer <= -0.5f)
            StartAttack();
    } else if (index == kAttackRun) {
        if (controller.inside) Enter(kRelease);
    } else if (index == kRelease) {
        if (static_cast<const DropKamikazeReleaseState*>(states[kRelease].get())->releaseTimer < 0.0f)
            Enter(LeavingState());
    }
}

void DropKamikazeCmd::Update(float dt) {
    if (!plane) return;
    // 1.
    controller.avoidMask = 255;
    controller.UpdateTarget(dt);
    // 2.
    moveTo->SetAltitudes(controller.altitude - 100.0f, controller.altitude, controller.startDist);
    // 3.
    ChooseState();
    if (currentState) currentState->Update(dt);
    // 4.
    avoidFlags = controller.avoidMask;
    // 5.
    const int32_t index = StateIndex();
    if (controller.pendingReleases > 0 && controller.HasOrdnance() && index != kAttackRun && index != kRelease &&
        index != kPrepare) {
        plane->ForceRelease();
        --controller.pendingReleases;
    }
}
