#include "units/air/bot/RocketCmd.h"

#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "units/BotClass.h"
#include "units/GameUnit.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/UnitTypeId.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/BotCondition.h"
#include "units/air/bot/FlikFlakCmd.h"
#include "units/air/bot/PilotBotParams.h"
#include "units/air/bot/PilotCmdHelpers.h"
#include "units/air/bot/PilotFollowState.h"
#include "units/air/bot/PilotMoveToState.h"
#include "units/air/bot/TightTurnCmd.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

constexpr float kRocketDegrees10 = 0.17453294f;
constexpr float kRocketDegrees20 = 0.34906587f;
constexpr float kRocketDegrees30 = 0.5235988f;
constexpr float kRocketDegrees35 = 0.6108652551968893f;
// Plane kinds that never weave or turn tight: bombers and large recon planes.
constexpr int32_t kBomberUnitType = 16;
constexpr int32_t kLargeReconUnitType = 22;

// Alternates the break-away side between attacks of all planes.
std::atomic<uint32_t> breakAwayCounter{0};

float Wrap(float angle) {
    angle = std::fmod(angle, kTwoPi);
    if (angle > kPi) angle -= kTwoPi;
    if (angle <= -kPi) angle += kTwoPi;
    return angle;
}

using PilotCmdHelpers::Random;

float PlaneHeading(SEntity* plane) {
    const cVector3 forward = plane->GetWorldMatrix().Axis(2);
    return HeadingFromVector(forward.x, forward.z);
}

using PilotCmdHelpers::SafeRoot;

// The plane's own unit kind, from its squadron.
bool NeverEvades(const RocketCmd& command) {
    const MPlaneSquadron* squadron = command.Squadron();
    const int32_t kind = squadron ? squadron->unitTypeId : 0;
    return kind == kBomberUnitType || kind == kLargeReconUnitType;
}

} // namespace

class RocketGoTowardsState : public BotState {
public:
    explicit RocketGoTowardsState(RocketCmd& command) : command(command) {}
    void OnEnter() override {
        aligned = false;
        command.controller.BeginApproach();
    }
    void Update(float) override {
        RocketAttackController& guide = command.controller;
        PilotControls& s = command.controls;
        s.SetSpeed(guide.approachSpeed);
        const cVector3 d = guide.aimPoint - guide.plane->GetWorldPosition();
        const float heading = HeadingFromVector(d.x, d.z);
        s.SetHeading(heading);
        aligned = std::fabs(Wrap(heading - PlaneHeading(guide.plane))) < kRocketDegrees35;
        // Come down the planned attack slope, never steeper than it.
        float drop = -d.y;
        const float limit = guide.attackSlope * guide.horizontalDistance;
        if (drop <= limit) drop -= std::min(1.5f * drop, (limit - drop) * 0.5f);
        s.SetClimbAngle(guide.horizontalDistance > 0.0f ? std::atan(-drop / guide.horizontalDistance) : 0.0f);
    }
    bool aligned = false;

private:
    RocketCmd& command;
};

class RocketAimState : public BotState {
public:
    explicit RocketAimState(RocketCmd& command) : command(command) {}
    void OnEnter() override {
        noWeapon = tooClose = false;
        fireTimer = Random(0.2f, 1.0f);
    }
    void Update(float dt) override {
        RocketAttackController& guide = command.controller;
        PilotControls& s = command.controls;
        SEntity* plane = guide.plane;
        const cVector3 d = guide.aimPoint - plane->GetWorldPosition();
        s.SetSpeed(guide.approachSpeed);
        s.SetHeading(HeadingFromVector(d.x, d.z));
        s.SetNosePitch(std::atan2(d.y, SafeRoot(d.x * d.x + d.z * d.z)));
        cVector3 local;
        TransformPoint(local, guide.aimPoint, plane->GetInverseWorldMatrix());
        const float length = local.Length();
        const float range = std::max(local.z, 0.75f * length);
        RocketWeapon* weapon = guide.currentRocket;
        guide.flightTime = weapon ? std::clamp(weapon->FlightTime(range), 0.0f, 30.0f) : 0.0f;
        noWeapon = weapon == nullptr;
        tooClose = local.z < 0.0f || range < guide.tooCloseDistance;
        fireTimer -= dt;
        const float offAxis = SafeRoot(local.x * local.x + local.y * local.y);
        if (fireTimer < 0.0f && range < guide.fireDistance && weapon && !tooClose &&
            offAxis / range < guide.params.fireAngle) {
            weapon->Launch(command.Target(), guide.aimPoint, guide.params.homingAngle);
            // The break-away that follows may evade at once.
            guide.attackTimer = 0.0f;
            fireTimer = Random(0.8f, 1.2f) * guide.params.repeatTime;
        }
    }
    float fireTimer = 0.0f;
    bool noWeapon = false;
    bool tooClose = false;

private:
    RocketCmd& command;
};

class RocketAttackRunState : public BotState {
public:
    explicit RocketAttackRunState(RocketCmd& command) : command(command) {}
    void OnEnter() override {
        sideCorrection = 0.0f;
        period = 0.4f;
    }
    void Update(float) override {
        RocketAttackController& guide = command.controller;
        PilotControls& s = command.controls;
        const cVector3 d = guide.aimPoint - guide.plane->GetWorldPosition();
        float heading = HeadingFromVector(d.x, d.z) + sideCorrection;
        if (heading < 0.0f) heading += kTwoPi;
        s.SetHeading(heading);
        // Come in level at full power; the dive starts in range.
        s.SetClimbAngle(0.0f);
        s.SetPower(0.98f);
        s.SetAirBrake(0.0f);
    }
    float sideCorrection = 0.0f;
    float period = 0.4f;

private:
    RocketCmd& command;
};

class RocketGoAwayState : public BotState {
public:
    explicit RocketGoAwayState(RocketCmd& command) : command(command) {}
    void OnEnter() override {
        RocketAttackController& guide = command.controller;
        turnSign = (breakAwayCounter.fetch_add(1) & 1u) ? -1.0f : 1.0f;
        breakAwayDistance = Random(1.0f, 1.1f) * 0.8f * guide.params.attackDist;
        rollTimer = Random(0.0f, 5.0f);
        pitchTimer = Random(0.0f, 5.0f);
        checkTimer = Random(-1.0f, 0.0f);
        evasionChance = Random(0.3f, 0.9f);
        PickRoll();
        PickPitch();
        done = false;
        if (NeverEvades(command) || !(guide.attackTimer < Random(10.0f, 16.0f))) return;
        const float attackAltitude = guide.params.cruisingAlt;
        const bool low = guide.plane->GetWorldPosition().y < attackAltitude - 50.0f;
        Evade(low, Random(0.5f, 0.7f) * breakAwayDistance);
    }
    void Update(float dt) override {
        RocketAttackController& guide = command.controller;
        rollTimer -= dt;
        if (rollTimer < 0.0f) {
            rollTimer = Random(2.0f, 5.0f);
            PickRoll();
        }
        pitchTimer -= dt;
        if (pitchTimer < 0.0f) {
            pitchTimer = Random(2.0f, 5.0f);
            PickPitch();
        }
        PilotControls& s = command.controls;
        s.SetBank(roll);
        s.SetNosePitch(pitch);
        s.SetPower(1.0f);
        s.SetAirBrake(0.0f);
        checkTimer -= dt;
        if (checkTimer >= 0.0f) return;
        checkTimer += 1.0f;
        done = false;
        const bool reloading = command.SquadronReloading();
        if (!(reloading && !guide.currentRocket)) {
            const float away = reloading ? 0.4f * guide.approachDistance : guide.approachDistance;
            done = guide.horizontalDistance > away;
        }
        if (!NeverEvades(command) && guide.attackTimer < 1.0f) {
            // No height test here; Evade draws the evasion chance itself.
            Evade(true, Random(0.5f, 0.7f) * guide.approachDistance);
            guide.attackTimer = 25.0f;
        }
    }

    bool done = false;
    float turnSign = 1.0f;
    float breakAwayDistance = 0.0f;
    float roll = 0.0f;
    float pitch = 0.0f;

private:
    // Weaving (when allowed, with the evasion chance) until far enough from the aim point, or a
    // tight turn until it lies off the nose: pushed on the pilot's stack over the attack.
    void Evade(bool weave, float farDistance) {
        MPilotBot* bot = command.Bot();
        if (!bot && !command.pushCommand) return;
        RocketAttackController& guide = command.controller;
        EvasionRequest request;
        if (weave && Random(0.0f, 1.0f) < evasionChance) {
            request.command = "flikflak";
            request.condition = std::make_unique<BotFarAwayCondition>(guide.plane, guide.aimPoint, farDistance);
        } else {
            request.command = "tightturn";
            request.left = Random(0.0f, 1.0f) < 0.5f;
            request.condition = std::make_unique<BotTurnAwayCondition>(guide.plane, guide.aimPoint.x, guide.aimPoint.y,
                                                                       guide.aimPoint.z);
        }
        if (!bot) {
            command.pushCommand(std::move(request));
            return;
        }
        if (std::strcmp(request.command, "flikflak") == 0)
            bot->PushCommand(std::make_unique<FlikFlakCmd>(bot, std::move(request.condition)));
        else
            bot->PushCommand(std::make_unique<TightTurnCmd>(bot, std::move(request.condition), request.left));
    }
    void PickRoll() {
        RocketAttackController& guide = command.controller;
        const cVector3 d = guide.plane->GetWorldPosition() - guide.aimPoint;
        // Away from the aim point, turned to the chosen side by the break-away distance.
        const float bearing = HeadingFromVector(d.x, d.z) +
                              turnSign * std::atan2(breakAwayDistance, std::max(guide.horizontalDistance, 1.0f));
        const float e = std::clamp(Wrap(bearing - PlaneHeading(guide.plane)) / kRocketDegrees30, -1.0f, 1.0f);
        roll = -Random(e - 1.0f, e + 1.0f) * kRocketDegrees20;
    }
    void PickPitch() {
        RocketAttackController& guide = command.controller;
        const float height = guide.plane->GetWorldPosition().y;
        if (command.Target() && height >= 30.0f) {
            const float a = std::atan2(guide.aimPoint.y - height, std::max(guide.horizontalDistance, 1.0f));
            pitch = Random(std::min(a, 0.0f), std::min(guide.params.climbAngle, a + kRocketDegrees10));
        } else {
            pitch = guide.params.climbAngle;
        }
    }

    RocketCmd& command;
    float rollTimer = 0.0f;
    float pitchTimer = 0.0f;
    float checkTimer = 0.0f;
    float evasionChance = 0.5f;
};

RocketCmd::RocketCmd(MPlane* plane, MPlaneSquadron* squadron, SEntity* target, const RocketAttackParams& params,
                     const PilotBotParams* skill)
    : AttackCmd(kTypeId, plane, squadron, target, kStateNames), controller(plane, target, params, skill) {
    SetUpStates(target, params.cruisingAlt, params.cruisingAlt, controller.fireDistance, kFollowDistance,
                {std::make_unique<RocketGoTowardsState>(*this), std::make_unique<RocketAimState>(*this),
                 std::make_unique<RocketGoAwayState>(*this), std::make_unique<RocketAttackRunState>(*this)});
    EnterStartState();
}

RocketCmd::~RocketCmd() {
    // The states read the controller: they are left while it is still there.
    LeaveState();
}

int32_t RocketCmd::AttackRunLevel() const {
    return Squadron() ? Squadron()->AttackMode() : 2;
}

bool RocketCmd::SquadronReloading() const {
    return Squadron() && Squadron()->reloadEnabled;
}

int32_t RocketCmd::IsOrderValid() const {
    if (!Squadron()) return 2;
    MGameUnit* unit = Squadron()->GameUnit();
    const UnitOrderType* order = unit ? unit->GetCurrentOrder() : nullptr;
    const char* name = order ? order->GetName() : "";
    if (std::strcmp(name, "rocket") != 0 && std::strcmp(name, "attackmove") != 0) return 0;
    if (!Target()) return 1;
    return unit->GetCurrentTarget().GetEntity() == Target() ? 1 : 0;
}

float RocketCmd::GetLeaderDistance() const {
    return InState(kFollow) ? kFollowDistance : -1.0f;
}

void RocketCmd::ChooseApproachState() {
    if (AttackRunLevel() == 0)
        SwitchState(kPrepare);
    else if (controller.inRange)
        SwitchState(kGoTowards);
    else
        SwitchState(kAttackRun);
}

void RocketCmd::SelectState() {
    const bool engaged = controller.inRange || (AttackRunLevel() == 2 && Target());
    if (!engaged) {
        EnterStartState();
        return;
    }
    if (!IsAttackState()) {
        ChooseApproachState();
        return;
    }
    const std::string name = currentName;
    if (AttackRunLevel() == 0) {
        SwitchState(kPrepare);
    } else if (name == kPrepare) {
        ChooseApproachState();
    } else if (name == kAttackRun) {
        if (controller.inRange) SwitchState(kGoTowards);
    } else if (name == kGoAway) {
        if (static_cast<RocketGoAwayState*>(currentState)->done) SwitchState(kGoTowards);
    } else if (name == kGoTowards) {
        if (static_cast<RocketGoTowardsState*>(currentState)->aligned &&
            controller.targetDistance < controller.fireDistance + 2.0f * controller.params.maxSpeed)
            SwitchState(kAim);
    } else if (name == kAim) {
        const auto* aim = static_cast<RocketAimState*>(currentState);
        if (aim->noWeapon || aim->tooClose) SwitchState(kGoAway);
    }
}

void RocketCmd::Think() {
    controller.Update(0.0f, Target(), SquadronReloading());
    // The leader engaged raises the squadron's attack run.
    if (IsSquadronLeader() && controller.inRange && Squadron()) Squadron()->RaiseAttackMode(1);
}

void RocketCmd::Update(float dt) {
    controller.Update(dt, Target(), SquadronReloading());
    moveTo->SetAltitudes(controller.params.cruisingAlt, controller.params.cruisingAlt, controller.fireDistance);
    SelectState();
    if (currentState) currentState->Update(dt);
}

std::unique_ptr<RocketCmd> CreateRocketCmd(MPilotBot& bot, SEntity* target) {
    MPlane* plane = bot.Plane();
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    const sPilotTuning& tuning = GetPlaneGlobals()->pilot;
    RocketAttackParams params;
    if (tuning.strike.attackDist > 0.0f) params.attackDist = tuning.strike.attackDist;
    if (tuning.strike.cruisingAlt > 0.0f) params.cruisingAlt = tuning.strike.cruisingAlt;
    if (GetPlaneGlobals()->dynamics.ceiling > 0.0f) params.ceiling = GetPlaneGlobals()->dynamics.ceiling;
    if (cls) {
        if (cls->maxSpd > 0.0f) params.maxSpeed = cls->maxSpd;
        if (cls->travelSpeed > 0.0f) params.travelSpeed = cls->travelSpeed;
        // A fast plane fires and breaks away from further off.
        const float reference = tuning.strike.referenceSpeed;
        params.speedScale = reference > 0.0f ? std::max(1.0f, cls->maxSpd / reference) : 1.0f;
    }
    // The attack's distances come from the pilot's skill.
    const PilotBotParams* skill = nullptr;
    if (const auto* pilotClass = dynamic_cast<const MPilotBotClass*>(bot.Class()))
        skill = &pilotClass->Params(bot.level);
    auto command = std::make_unique<RocketCmd>(plane, bot.Squadron(), target, params, skill);
    command->Controller().UsePlaneRockets();
    command->SetBot(&bot);
    return command;
}
