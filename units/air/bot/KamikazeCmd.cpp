#include "units/air/bot/KamikazeCmd.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "units/air/Plane.h"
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
#include "units/classes/PlaneClass.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

using PilotCmdHelpers::kDegree;
constexpr int32_t kKamikazeType = 23;
constexpr int32_t kTorpedoBoatType = 14;
using PilotCmdHelpers::kAttackRunMode;

using PilotCmdHelpers::Random;

const sPilotTuning::sKamikaze& TableOf(bool trueKamikaze) {
    const sPilotTuning& pilot = GetPlaneGlobals()->pilot;
    return trueKamikaze ? pilot.rocketLike : pilot.fighterLike;
}

} // namespace

// --- Controller ---

KamikazeController::KamikazeController(MPlane* plane, SEntity* target, bool isTrue)
    : PilotSteeringHelper(plane, TableOf(isTrue).referenceSpeed), table(TableOf(isTrue)), trueKamikaze(isTrue),
      targetLock(target) {
    AltitudeStep();
}

bool KamikazeController::IsTrueKamikaze(const MPlane* plane) {
    return plane && plane->IsType(kKamikazeType) && !plane->hasPilotGuns;
}

float KamikazeController::AimRaise(float time) {
    return LerpClamped(8.0f, 40.0f, 2.0f, 0.0f, time);
}

bool KamikazeController::StartsTurnAway(float distance, float height, float reach, bool isTrue) {
    const float m = isTrue ? 1.5f : 1.0f;
    if (isTrue && height < 0.2f * distance) return false;
    return distance < std::min((height - 100.0f) * m, reach);
}

float KamikazeController::BoostWindow(float distance, bool gunFlag) {
    const float w = gunFlag ? 0.035f : 0.025f;
    if (distance < 200.0f) return 5.0f * w;
    if (distance < 1000.0f) return w * 1000.0f / distance;
    return w;
}

void KamikazeController::AltitudeStep() {
    attackRange = table.attackRange * speedFactor;
    const float base = squadron ? squadron->attackAltitude : 0.0f;
    attackAltitude = std::max(base + Random(-40.0f, 80.0f), 15.0f);
}

void KamikazeController::AimOffset() {
    if (!skill) return;
    const float p = skill->kamikazeTargetPrecision;
    targetLock.precision = {p, p, p};
    targetLock.weights[0] = skill->kamikazeEngineRoomWeight;
    targetLock.weights[1] = skill->kamikazeMagazineWeight;
    targetLock.weights[2] = skill->kamikazeFueltankWeight;
    targetLock.selector = skill->kamikazeSectionDamageChance;
    const float h = skill->kamikazeTargetHError;
    const float v = skill->kamikazeTargetVError;
    targetLock.SetError({Random(-h, h), 0.0f, Random(-v, v)});
    targetLock.PickPoint();
}

cVector3 KamikazeController::TargetPosition() const {
    cVector3 at = targetLock.AimPoint();
    at.y = std::max(at.y, 1.0f) + AimRaise(timeToTarget);
    return at;
}

void KamikazeController::UpdateTarget(float dt) {
    // 1.
    avoidanceMask = 1;
    // The guns look for no target of their own.
    if (gunAim) {
        gunAim->searchThreshold = -1.0f;
        gunAim->freeFireTime = 0.0f;
    }
    // 2.
    targetLock.Update(dt);
    near = trueKamikaze;
    // 3.
    SEntity* target = Target();
    if (!target || !plane) return;
    if (target->IsType(kTorpedoBoatType)) {
        targetLock.precision = {0.0f, 0.0f, 0.0f};
        targetLock.PickPoint();
    }
    const cVector3 own = plane->GetWorldPosition();
    const cVector3 at = TargetPosition();
    horizontalDistance = std::sqrt((at.x - own.x) * (at.x - own.x) + (at.z - own.z) * (at.z - own.z));
    timeToTarget = horizontalDistance / std::max(plane->GetSpeed(), 10.0f);
    targetLock.projectionTime = std::clamp(timeToTarget, 2.0f, 5.0f);
    if (!trueKamikaze) near = horizontalDistance < attackRange;
}

// --- States ---

class KamikazeGoTowardsState : public BotState {
public:
    explicit KamikazeGoTowardsState(KamikazeCmd& command) : command(command) {}
    void OnEnter() override {
        aligned = turnAway = false;
        elevation = 0.0f;
        command.controller.AltitudeStep();
        command.controller.AimOffset();
    }
    void Update(float) override {
        KamikazeController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!plane) return;
        PilotControls& s = command.controls;
        const cVector3 own = plane->GetWorldPosition();
        const cVector3 t = c.TargetPosition();
        // 1.
        distance = std::max((t - own).Length(), 10.0f);
        const float b = HeadingFromVector(t.x - own.x, t.z - own.z);
        const float e = std::fabs(AngleDiff(b, plane->heading));
        const float h = own.y - t.y;
        // 2.
        const float maxSpd = c.planeClass ? c.planeClass->maxSpd : 0.0f;
        const float reach = ((c.trueKamikaze ? 1.2f : 0.8f) * e + 3.0f) * maxSpd;
        // 3.
        if (turnAway)
            turnAway = !(distance > reach + 50.0f);
        else
            turnAway = KamikazeController::StartsTurnAway(distance, h, reach, c.trueKamikaze);
        s.SetHeading(turnAway ? AngleDiff(b + kPi, 0.0f) : b);
        s.turnScale = 1.2f;
        // 4.
        elevation = std::atan2(-h, distance);
        // 5.
        const float turboRange = c.table.turboRange;
        float p = elevation;
        if (turnAway) {
            p = std::clamp(std::atan2(c.attackAltitude - h, std::max(c.attackRange, 1.0f)), -0.5235988f, 0.34906587f);
        } else if (distance > turboRange + 10.0f) {
            const float g = h - distance / std::max(c.attackRange, 1.0f) * c.attackAltitude;
            p = std::atan2(-(h + (g < 0.0f ? 0.8f : 0.6f) * g), distance);
            const float r = distance / std::max(turboRange, 1.0f);
            p = std::clamp(p, elevation - LerpClamped(1.0f, 0.0f, 2.0f, 20.0f * kDegree, r),
                           elevation + LerpClamped(0.8f, 0.0f, 1.5f, 15.0f * kDegree, r));
        }
        // 6. A slow plane must dive.
        if (c.trueKamikaze && c.planeClass) {
            const float stall = std::max(c.planeClass->GetStallSpeed(), 1.0f);
            p = std::min(p, LerpClamped(0.5f, -25.0f * kDegree, 1.1f, 5.0f * kDegree, plane->GetSpeed() / stall));
        }
        // 7.
        s.SetNosePitch(p);
        // 8.
        aligned = !turnAway && e < 0.43633232f && std::fabs(AngleDiff(p, plane->pitch)) < 0.34906587f;
        // 9.
        s.speedMode = 0;
        s.SetPower(1.0f);
        s.SetAirBrake(0.0f);
        if (!c.trueKamikaze) s.SetBoost(turnAway);
        // 10.
        if (distance < c.attackRange)
            c.avoidanceMask = 1;
        else if (distance < (c.trueKamikaze ? 3000.0f : 2000.0f))
            c.avoidanceMask = 3;
        else
            c.avoidanceMask = 255;
    }

    float distance = 1000.0f;
    bool aligned = false;
    bool turnAway = false;
    float elevation = 0.0f;

private:
    KamikazeCmd& command;
};

class KamikazeAimState : public BotState {
public:
    explicit KamikazeAimState(KamikazeCmd& command) : command(command) {}
    void OnEnter() override {
        terminal = false;
        alignedTime = 0.0f;
        gainTimer = 0.0f;
        MPlane* plane = command.Plane();
        rockingSide = plane && plane->roll < 0.0f;
        gain = 1.0f;
    }
    void Update(float dt) override {
        KamikazeController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!plane) return;
        PilotControls& s = command.controls;
        // 1.
        c.avoidanceMask = 0;
        // 2.
        const cVector3 t = c.TargetPosition();
        cVector3 local;
        TransformPoint(local, t, plane->GetInverseWorldMatrix());
        const float z = std::max(local.z, 30.0f);
        const float nx = local.x / z;
        const float ny = local.y / z;
        // 3.
        gainTimer -= dt;
        if (gainTimer < 0.0f && c.skill) {
            gainTimer = Random(0.8f, 1.25f) * c.skill->kamikazeManeuverPrecisionTimer;
            gain = Random(c.skill->kamikazeManeuverPrecisionMul[0], c.skill->kamikazeManeuverPrecisionMul[1]);
        }
        const bool gunFlag = plane->hasPilotGuns;
        s.yawMode = 0;
        s.verticalMode = 0;
        if (!terminal) {
            // 4.
            s.SetYaw(std::clamp(20.0f * nx * gain, -1.0f, 1.0f));
            s.SetPitch(std::clamp(15.0f * ny * gain, -1.0f, 1.0f));
            s.SetBank(0.0f);
        } else {
            // 5.
            s.SetYaw(std::clamp(36.0f * nx * gain, -1.0f, 1.0f));
            s.SetPitch(std::clamp(24.0f * ny * gain, -1.0f, 1.0f));
            const float cValue = gunFlag ? 5.0f : 12.0f;
            s.SetBank(std::max(cValue - c.timeToTarget, 1.0f) * (rockingSide ? 1.0f : -1.0f) * 0.06f);
        }
        // 6.
        if (rockingSide) {
            if (plane->roll > 20.0f * kDegree) rockingSide = false;
        } else if (plane->roll < -20.0f * kDegree) {
            rockingSide = true;
        }
        // 7.
        s.speedMode = 0;
        s.SetPower(1.0f);
        s.SetAirBrake(0.0f);
        // 8-9.
        const float d = (t - plane->GetWorldPosition()).Length();
        const float w = KamikazeController::BoostWindow(d, gunFlag);
        if (d < c.table.turboRange && std::fabs(nx) < w && std::fabs(ny) < w) {
            if (!terminal) {
                alignedTime += dt;
                terminal = alignedTime > 3.0f;
                return;
            }
            s.SetBoost(true);
        } else {
            alignedTime = 0.0f;
        }
    }

    bool terminal = false;
    bool rockingSide = false;
    float alignedTime = 0.0f;
    float gainTimer = 0.0f;
    float gain = 1.0f;

private:
    KamikazeCmd& command;
};

// --- Command ---

const char* const KamikazeCmd::kStateNames[kStateCount] = {
    "Kamikaze/gotowards", "Kamikaze/aim", "Kamikaze/follow", "Kamikaze/prepare", "Kamikaze/moveto",
};

KamikazeCmd::KamikazeCmd(MPilotBot* bot, SEntity* target)
    : PilotBotCmd(bot, PilotCmdType::kKamikaze), controller(plane, target, KamikazeController::IsTrueKamikaze(plane)) {
    states[kGoTowards] = std::make_unique<KamikazeGoTowardsState>(*this);
    states[kAim] = std::make_unique<KamikazeAimState>(*this);
    auto followState = std::make_unique<PilotFollowState>(*this, 100.0f);
    follow = followState.get();
    states[kFollow] = std::move(followState);
    states[kPrepare] = std::make_unique<PilotFollowState>(*this, 100.0f);
    auto move = std::make_unique<PilotMoveToState>(*this, target, controller.attackAltitude, controller.attackAltitude,
                                                   controller.attackRange);
    moveTo = move.get();
    states[kMoveTo] = std::move(move);
    if (plane) {
        if (!IsSquadronLeader())
            Enter(kFollow);
        else
            Enter(controller.trueKamikaze ? kGoTowards : kMoveTo);
    }
    controller.Bind(*this);
}

KamikazeCmd::~KamikazeCmd() {
    PilotBotCmd::LeaveState();
}

void KamikazeCmd::Enter(int32_t index) {
    if (index < 0 || index >= kStateCount) return;
    SetState(states[static_cast<size_t>(index)].get());
}

UnitOrderType* KamikazeCmd::GetOrderType() const {
    return &g_orderKinds.kamikaze;
}

int32_t KamikazeCmd::MatchesOrder() const {
    return MatchesAttackOrder(g_orderKinds.kamikaze, {controller.Target()});
}

bool KamikazeCmd::GetTargetPosition(cVector3& out) const {
    out = controller.TargetPosition();
    return true;
}

float KamikazeCmd::GetFormationReadiness() const {
    return StateIndex() == kFollow ? follow->GetReadiness() : -1.0f;
}

void KamikazeCmd::OnActivate() {
    if (MPlaneSquadron* squadron = Squadron()) {
        const auto& t = controller.table;
        if (!squadron->travelAltHold && squadron->travelAltTimer < 0.0f && !squadron->newTravelAlt) {
            squadron->travelAltitude = t.cruisingAlt;
            squadron->enableAltRandom = true;
        }
        squadron->newTravelAlt = false;
        if (!squadron->attackAltHold && squadron->attackAltTimer < 0.0f && !squadron->newAttackAlt) {
            squadron->attackAltitude = t.attackAlt;
            squadron->enableAltRandom = true;
        }
        squadron->newAttackAlt = false;
    }
    controller.AltitudeStep();
    controller.UpdateTarget(0.0f);
}

const char* KamikazeCmd::GetStateName() const {
    const int32_t index = StateIndex();
    return index >= 0 ? kStateNames[index] : nullptr;
}

std::string KamikazeCmd::GetDebugText() const {
    std::string text = PilotBotCmd::GetDebugText();
    if (const char* name = GetStateName()) text += name;
    return text;
}

bool KamikazeCmd::AttackPossible() const {
    if (controller.trueKamikaze) return true;
    SEntity* target = controller.Target();
    if (!target || target->deadMeat || target->killed) return false;
    return controller.near || (Squadron() && Squadron()->AttackMode() == kAttackRunMode);
}

bool KamikazeCmd::ReadyToAim() const {
    const auto* go = static_cast<const KamikazeGoTowardsState*>(states[kGoTowards].get());
    const auto& t = controller.table;
    return go->aligned && go->distance < controller.attackRange + 2000.0f &&
           (go->distance < t.turboRange || (controller.trueKamikaze && go->elevation > -t.turboAngle));
}

void KamikazeCmd::ChooseState() {
    const int32_t index = StateIndex();
    const int32_t fallback = IsSquadronLeader() ? kMoveTo : kFollow;
    const bool possible = AttackPossible();
    if (index == kGoTowards || index == kAim || index == kPrepare) {
        if (!possible)
            Enter(fallback);
        else if (index == kGoTowards && ReadyToAim())
            Enter(kAim);
        return;
    }
    Enter(possible ? kGoTowards : fallback);
}

void KamikazeCmd::Update(float dt) {
    if (!plane) return;
    controller.UpdateTarget(dt);
    ChooseState();
    if (currentState) currentState->Update(dt);
    avoidFlags = controller.avoidanceMask;
}
