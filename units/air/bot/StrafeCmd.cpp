#include "units/air/bot/StrafeCmd.h"

#include "units/air/bot/PilotCmdHelpers.h"
#include "units/air/bot/PilotSteeringHelper.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "units/BotClass.h"
#include "units/GameUnit.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/BotCondition.h"
#include "units/air/bot/FlikFlakCmd.h"
#include "units/air/bot/PilotBotParams.h"
#include "units/air/bot/PilotFollowState.h"
#include "units/air/bot/PilotMoveToState.h"
#include "units/air/bot/RocketCmd.h"
#include "units/air/bot/TightTurnCmd.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kLinedUp = 0.6108652f;
constexpr float kDegrees10 = 0.17453294f;
constexpr float kDegrees20 = 0.34906587f;
constexpr float kDegrees30 = 0.5235988f;
constexpr float kDegrees50 = 0.87266463f;
constexpr int32_t kStrafeBomberUnitType = 16;
constexpr int32_t kStrafeLargeReconUnitType = 22;
constexpr int32_t kNavPointType = 65;
// The firing run's gun aim takes only a target scoring this well.
constexpr float kAimSearchThreshold = 0.6f;
// The longest lead the tracker gives the bullets' flight (s).
constexpr float kLongestLead = 30.0f;

using PilotCmdHelpers::Random;

float StrafePlaneHeading(SEntity* plane) {
    const cVector3 forward = plane->GetWorldMatrix().Axis(2);
    return HeadingFromVector(forward.x, forward.z);
}

float Flat(const cVector3& d) {
    const float l2 = d.x * d.x + d.z * d.z;
    return l2 > 1e-10f ? std::sqrt(l2) : 0.0f;
}

using PilotCmdHelpers::Alive;

const sPilotTuning::sAutoStrafeAngle& GunCones() {
    return GetPlaneGlobals()->pilot.autoStrafeAngle;
}

} // namespace

// Lines up on the attack line: towards the target, coming down to the line at the attack angle.
class StrafeGoTowardsState : public BotState {
public:
    explicit StrafeGoTowardsState(StrafeCmd& command) : command(command) {}
    void OnEnter() override {
        linedUp = false;
        command.DrawAttackLine();
        command.Reaim();
    }
    void Update(float) override {
        PilotControls& s = command.controls;
        MPlane* plane = command.Plane();
        s.SetSpeed(command.strafeSpeed);
        const cVector3 d = command.TargetPoint() - plane->GetWorldPosition();
        const float run = Flat(d);
        // Wide of the planes beside it, so that the squadron's passes run side by side.
        cVector3 balance;
        const float crowding = command.CrowdingTerm({150.0f, 150.0f, 500.0f}, &balance);
        const float offset = std::fabs(balance.x) > 0.05f && std::fabs(crowding) > 0.1f ? crowding * kDegrees50 : 0.0f;
        s.SetHeading(AngleSum(HeadingFromVector(d.x, d.z), offset));
        linedUp = std::fabs(AngleDiff(s.desiredHeading, StrafePlaneHeading(plane))) < kLinedUp;
        distance = d.Length();
        float h = -d.y;
        const float line = command.tanAngle * run;
        if (h <= line) h -= std::min(1.5f * h, 0.5f * (line - h));
        PilotSteeringHelper steer(plane, 0.0f);
        steer.Bind(command);
        steer.SetClimbAngle(-h, run);
        steer.AimGunsAlongCourse(GunCones().angleStrafe);
    }
    bool linedUp = false;
    float distance = 0.0f;

private:
    StrafeCmd& command;
};

// The firing run: nose on the target, guns firing inside the strafing cone; too close or with the
// target passing behind, the run breaks off.
class StrafeAimState : public BotState {
public:
    explicit StrafeAimState(StrafeCmd& command) : command(command) {}
    void OnEnter() override { tooClose = breakOff = false; }
    void Update(float) override {
        PilotControls& s = command.controls;
        MPlane* plane = command.Plane();
        const cVector3 target = command.TargetPoint();
        const cVector3 d = target - plane->GetWorldPosition();
        s.SetSpeed(command.strafeSpeed);
        s.SetHeading(HeadingFromVector(d.x, d.z));
        s.SetNosePitch(std::atan2(d.y, std::max(Flat(d), 1e-3f)));
        cVector3 local;
        TransformPoint(local, target, plane->GetInverseWorldMatrix());
        const float m = std::max(local.z, 0.75f * local.Length());
        tooClose = command.tooCloseDist > m;
        breakOff = local.z < 0.0f || 0.85f * command.tooCloseDist > m;
        if (!breakOff) {
            // The spot is led by the slowest bullets' flight to it.
            const float muzzle = plane->GetSlowestBulletSpeed();
            command.tracker.projectionTime = muzzle > 0.0f ? std::clamp(m / muzzle, 0.0f, kLongestLead) : 0.0f;
            const MPlaneClass* cls = plane->Class();
            if (cls && m > 0.0f && m < cls->turnRadius) breakOff = std::hypot(local.x / m, local.y / m) > 0.75f;
        }
        PilotGunAim& guns = command.gunAim;
        guns.SetAimPoint(target);
        guns.searchThreshold = kAimSearchThreshold;
        PilotSteeringHelper steer(plane, 0.0f);
        steer.Bind(command);
        steer.AimGunsAlongCourse(GunCones().angleStrafe);
    }
    bool tooClose = false;
    bool breakOff = false;

private:
    StrafeCmd& command;
};

// Out of range with the attack run ordered: at nearly full power towards the target, clear of the
// planes beside it, climbing or sinking to the attack line's start height ahead.
class StrafeAttackRunState : public BotState {
public:
    explicit StrafeAttackRunState(StrafeCmd& command) : command(command) {}
    void OnEnter() override {
        correction = 0.0f;
        timer = -Random(0.0f, 1.0f);
    }
    void Update(float dt) override {
        PilotControls& s = command.controls;
        MPlane* plane = command.Plane();
        timer -= dt;
        if (timer < 0.0f) {
            timer += kInterval;
            correction = command.CrowdingTerm({100.0f, 60.0f, 120.0f}) * kDegrees30;
        }
        const cVector3 position = plane->GetWorldPosition();
        const cVector3 target = command.TargetPoint();
        const cVector3 d = target - position;
        s.SetHeading(AngleSum(HeadingFromVector(d.x, d.z), correction));
        const float distance = Flat(d);
        const MPlaneGlobals& globals = *GetPlaneGlobals();
        const float room = std::clamp(0.9f * globals.dynamics.ceiling - position.y, 0.0f, 400.0f);
        const float reach = std::max(std::min(globals.pilot.strafe.attackDist, distance), 1.0f);
        const float rate = LerpClamped(0.1f, 0.3f, 0.5f, 1.0f, room / reach);
        PilotSteeringHelper steer(plane, 0.0f);
        steer.Bind(command);
        steer.HoldAltitudeAhead(target.y + command.aimAlt, command.shootDist, distance, rate);
        s.SetThrottle(0.98f);
        s.SetAirBrake(0.0f);
        steer.AimGunsAlongCourse(GunCones().angleMoveTo);
    }
    static constexpr float kInterval = 0.4f;
    float correction = 0.0f;
    float timer = 0.0f;

private:
    StrafeCmd& command;
};

// The break-away: banks and climbs picked at random away from the target until far enough out,
// weaving or turning hard when the attack has only just begun.
class StrafeGoAwayState : public BotState {
public:
    explicit StrafeGoAwayState(StrafeCmd& command) : command(command), chance(Random(0.3f, 0.9f)) {}
    void OnEnter() override {
        bankTimer = Random(0.0f, 5.0f);
        climbTimer = Random(0.0f, 5.0f);
        checkTimer = -Random(0.0f, 1.0f);
        PickBank();
        PickClimb();
        done = false;
        if (command.LargePlane() || !(command.elapsed < Random(10.0f, 16.0f))) return;
        MPlane* plane = command.Plane();
        const bool low = plane->GetWorldPosition().y < command.TargetPoint().y + command.aimAlt - 50.0f;
        command.PushEvasion(low && Random(0.0f, 1.0f) < chance, Random(0.5f, 0.7f) * command.attackDist);
    }
    void Update(float dt) override {
        bankTimer -= dt;
        if (bankTimer < 0.0f) {
            bankTimer = Random(2.0f, 5.0f);
            PickBank();
        }
        climbTimer -= dt;
        if (climbTimer < 0.0f) {
            climbTimer = Random(2.0f, 5.0f);
            PickClimb();
        }
        PilotControls& s = command.controls;
        s.SetBank(bank);
        s.SetNosePitch(climb);
        s.SetThrottle(1.0f);
        s.SetAirBrake(0.0f);
        command.gunAim.SetAimCone(GunCones().angleGoAway);
        command.gunAim.SetAimAngles(s.desiredHeading, climb);
        checkTimer -= dt;
        if (checkTimer >= 0.0f) return;
        checkTimer += 1.0f;
        const cVector3 d = command.TargetPoint() - command.Plane()->GetWorldPosition();
        done = Flat(d) > command.attackDist;
        if (!command.LargePlane() && command.elapsed < 1.0f) {
            command.PushEvasion(Random(0.0f, 1.0f) < chance, Random(0.5f, 0.7f) * command.attackDist);
            command.elapsed = 25.0f;
        }
    }
    bool done = false;

private:
    void PickBank() {
        MPlane* plane = command.Plane();
        const cVector3 away = plane->GetWorldPosition() - command.TargetPoint();
        const float e =
            std::clamp(AngleDiff(HeadingFromVector(away.x, away.z), StrafePlaneHeading(plane)) / kDegrees30, -1.0f, 1.0f);
        bank = -Random(e - 1.0f, e + 1.0f) * kDegrees20;
    }
    void PickClimb() {
        MPlane* plane = command.Plane();
        const MPlaneClass* cls = plane->Class();
        const float maxClimb = cls ? cls->reducedClimbAngle : 0.3f;
        const float height = plane->GetWorldPosition().y;
        if (command.AttackedEntity() && height >= 30.0f) {
            PilotSteeringHelper steer(plane, 0.0f);
            const float a = steer.PitchForAltitude(command.TargetPoint().y + command.aimAlt);
            climb = Random(std::min(a, 0.0f), std::min(maxClimb, a + kDegrees10));
        } else {
            climb = maxClimb;
        }
    }

    StrafeCmd& command;
    float chance;
    float bankTimer = 0.0f;
    float climbTimer = 0.0f;
    float checkTimer = 0.0f;
    float bank = 0.0f;
    float climb = 0.0f;
};

StrafeParams StrafeParams::OfPilot(const MPilotBot* bot) {
    StrafeParams params;
    const auto* pilotClass = bot ? dynamic_cast<const MPilotBotClass*>(bot->Class()) : nullptr;
    if (!pilotClass) return params;
    // A level the robots table did not fill reads 0 for these: those keep the defaults.
    const PilotBotParams& skill = pilotClass->Params(bot->level);
    const auto take = [](float& value, float fromSkill) {
        if (fromSkill > 0.0f) value = fromSkill;
    };
    take(params.goAwayDistance, skill.strafeGoAwayDistance);
    take(params.shootDistance, skill.aimShootDistance);
    take(params.tooCloseDistance, skill.strafeTooCloseDistance);
    take(params.attackAngle, skill.strafeAttackAngle);
    return params;
}

StrafeCmd::StrafeCmd(MPilotBot* bot, SEntity* target) : StrafeCmd(bot, target, StrafeParams::OfPilot(bot)) {}

StrafeCmd::StrafeCmd(MPilotBot* bot, SEntity* target, const StrafeParams& params)
    : AttackCmd(kTypeId, bot ? bot->Plane() : nullptr, bot ? bot->Squadron() : nullptr, target, kStateNames),
      params(params), tracker(target), linkedTarget(target && target->IsType(kNavPointType)) {
    SetBot(bot);
    // The guns fire by the pilot's aiming skill.
    if (const auto* pilotClass = bot ? dynamic_cast<const MPilotBotClass*>(bot->Class()) : nullptr)
        gunAim.Configure(pilotClass->Params(bot->level));
    const sPilotTuning& tuning = GetPlaneGlobals()->pilot;
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    const float reference = tuning.strafe.referenceSpeed;
    speedFactor = cls && reference > 0.0f ? std::max(cls->maxSpd / reference, 1.0f) : 1.0f;
    const float large = LargePlane() ? kLargePlaneFactor : 1.0f;
    attackDist =
        large * speedFactor * std::min(Random(0.9f, 1.05f) * params.goAwayDistance, 0.8f * tuning.strafe.attackDist);
    shootDist = Random(0.9f, 1.1f) * params.shootDistance * speedFactor;
    tooCloseDist = large * Random(0.9f, 1.1f) * params.tooCloseDistance * speedFactor;
    checkTimer = -Random(0.0f, 1.0f);
    DrawAttackLine();
    SetUpStates(target, aimAlt, aimAlt, shootDist, 100.0f,
                {std::make_unique<StrafeGoTowardsState>(*this), std::make_unique<StrafeAimState>(*this),
                 std::make_unique<StrafeGoAwayState>(*this), std::make_unique<StrafeAttackRunState>(*this)});
    EnterStartState();
}

StrafeCmd::~StrafeCmd() {
    // The states read the attack line and the timers: they are left while those are still there.
    LeaveState();
}

bool StrafeCmd::LargePlane() const {
    return plane && (plane->IsType(kStrafeBomberUnitType) || plane->IsType(kStrafeLargeReconUnitType));
}

void StrafeCmd::DrawAttackLine() {
    const MPlaneSquadron* squadron = Squadron();
    const float attackAltitude = squadron && squadron->attackAltitude > 0.0f
                                     ? squadron->attackAltitude
                                     : GetPlaneGlobals()->pilot.strafe.cruisingAlt;
    attackAngle =
        Random(0.8f, 1.2f) * std::min(params.attackAngle, std::atan2(attackAltitude, std::max(attackDist, 1.0f)));
    tanAngle = std::max(std::tan(attackAngle), 1e-3f);
    aimAlt = Random(-10.0f, 40.0f) + tanAngle * attackDist;
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    strafeSpeed = Random(0.8f, 1.1f) * (cls ? cls->travelSpeed : 100.0f);
}

SEntity* StrafeCmd::AttackedEntity() const {
    return linkedTarget ? Target() : tracker.Target();
}

cVector3 StrafeCmd::TargetPoint() const {
    if (linkedTarget) {
        if (SEntity* point = Target()) return point->GetWorldPosition();
    } else if (tracker.HasTarget()) {
        return tracker.AimPoint();
    }
    return plane ? plane->GetWorldPosition() : cVector3{};
}

void StrafeCmd::Reaim() {
    const auto* pilotClass = Bot() ? dynamic_cast<const MPilotBotClass*>(Bot()->Class()) : nullptr;
    if (pilotClass) {
        const PilotBotParams& skill = pilotClass->Params(Bot()->level);
        const float p = skill.strafeTargetPointSelectPrec;
        tracker.precision = {p, p, p};
        tracker.PickPoint();
        tracker.selector = skill.strafeSectionDamageChance;
        tracker.weights[0] = skill.strafeEngineRoomWeight;
        tracker.weights[1] = skill.strafeMagazineWeight;
        tracker.weights[2] = skill.strafeFueltankWeight;
    }
    tracker.ResetOffset();
    rocketAttack.SetTarget(tracker.Target());
    rocketAttack.aimOffset = tracker.Offset();
}

void StrafeCmd::LeaveState() {
    AttackCmd::LeaveState();
    rocketAttack.SetTarget(nullptr);
    rocketAttack.aimOffset = {};
}

float StrafeCmd::CrowdingTerm(const cVector3& box, cVector3* balanceOut) const {
    cVector3 balance, peak;
    const MPlaneSquadron* squadron = Squadron();
    if (squadron && plane) squadron->GetSeparation(plane, box, {}, balance, peak, false);
    if (balanceOut) *balanceOut = balance;
    return -balance.x * peak.y * peak.z;
}

UnitOrderType* StrafeCmd::GetOrderType() const {
    return &g_orderKinds.strafe;
}

int32_t StrafeCmd::MatchesOrder() const {
    return MatchesAttackOrder(g_orderKinds.strafe, {AttackedEntity()});
}

bool StrafeCmd::GetTargetPosition(cVector3& out) const {
    if (!linkedTarget && !tracker.HasTarget()) return false;
    out = TargetPoint();
    return true;
}

void StrafeCmd::OnActivate() {
    MPlaneSquadron* squadron = Squadron();
    if (IsSquadronLeader()) {
        // The strafing height, unless a script chose the squadron's heights.
        const float cruising = GetPlaneGlobals()->pilot.strafe.cruisingAlt;
        if (squadron && !squadron->travelAltHold && squadron->travelAltTimer < 0.0f && !squadron->newTravelAlt) {
            squadron->travelAltitude = cruising;
            squadron->enableAltRandom = true;
        }
        if (squadron && !squadron->attackAltHold && squadron->attackAltTimer < 0.0f && !squadron->newAttackAlt) {
            squadron->attackAltitude = cruising;
            squadron->enableAltRandom = true;
        }
        if (squadron) squadron->newTravelAlt = squadron->newAttackAlt = false;
        DrawAttackLine();
    }
    Refresh(0.0f);
}

void StrafeCmd::Refresh(float dt) {
    tracker.Update(dt);
    elapsed += dt;
    checkTimer -= dt;
    if (checkTimer > 0.0f) return;
    checkTimer += 1.0f;
    if (!Alive(AttackedEntity()) || !plane) {
        inRange = false;
        return;
    }
    const cVector3 d = TargetPoint() - plane->GetWorldPosition();
    const MPlaneClass* cls = plane->Class();
    const float large = LargePlane() ? kLargePlaneFactor : 1.0f;
    const float reach = std::max(-d.y / tanAngle + 2.0f * (cls ? cls->maxSpd : 0.0f),
                                 GetPlaneGlobals()->pilot.strafe.attackDist * large);
    inRange = Flat(d) < reach;
}

void StrafeCmd::StartAttack() {
    const int32_t mode = Squadron() ? Squadron()->AttackMode() : 2;
    if (mode == 0)
        SwitchState(kPrepare);
    else if (!inRange)
        SwitchState(kAttackRun);
    else
        SwitchState(kGoTowards);
}

void StrafeCmd::SelectState() {
    const int32_t mode = Squadron() ? Squadron()->AttackMode() : 2;
    const bool attacking = inRange || (mode == 2 && AttackedEntity());
    if (!attacking) {
        EnterStartState();
        return;
    }
    if (!IsAttackState()) {
        StartAttack();
        return;
    }
    const std::string name = currentName;
    if (mode == 0) {
        SwitchState(kPrepare);
    } else if (name == kPrepare) {
        StartAttack();
    } else if (name == kAttackRun) {
        if (inRange) SwitchState(kGoTowards);
    } else if (name == kGoAway) {
        if (static_cast<StrafeGoAwayState*>(currentState)->done) SwitchState(kGoTowards);
    } else if (name == kGoTowards) {
        const auto* line = static_cast<StrafeGoTowardsState*>(currentState);
        const float maxSpeed = plane && plane->Class() ? plane->Class()->maxSpd : 0.0f;
        if (line->linedUp && line->distance < shootDist + 2.0f * maxSpeed) SwitchState(kAim);
    } else if (name == kAim) {
        const auto* aim = static_cast<StrafeAimState*>(currentState);
        if (aim->tooClose || aim->breakOff) SwitchState(kGoAway);
    }
}

void StrafeCmd::Update(float dt) {
    if (!plane) return;
    Refresh(dt);
    moveTo->SetAltitudes(aimAlt, aimAlt, shootDist);
    SelectState();
    if (currentState) currentState->Update(dt);
    avoidFlags = 255;
}

void StrafeCmd::PushEvasion(bool weave, float farDistance) {
    MPilotBot* owner = Bot();
    if (!owner || !plane) return;
    const cVector3 point = TargetPoint();
    // The weave ends once the plane is far enough out; the tight turn once the target lies off
    // its nose.
    if (weave)
        owner->PushCommand(
            std::make_unique<FlikFlakCmd>(owner, std::make_unique<BotFarAwayCondition>(plane, point, farDistance)));
    else
        owner->PushCommand(std::make_unique<TightTurnCmd>(
            owner, std::make_unique<BotTurnAwayCondition>(plane, point.x, point.y, point.z),
            Random(0.0f, 1.0f) < 0.5f));
}
