#include "units/air/bot/MoveToCmd.h"
#include "units/classes/VehicleClass.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Vector3Checks.h"
#include "core/properties/FreqTime.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/AltitudeSeparation.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/PilotFollowState.h"
#include "units/air/bot/PilotMoveToState.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/air/squadron/SquadronStepRecord.h"
#include "units/classes/PlaneClass.h"
#include "world/OrderTarget.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

float StallSpeedOf(const PilotBotCmd& command) {
    const MPlaneClass* cls = command.Plane() ? command.Plane()->Class() : nullptr;
    return cls ? cls->GetStallSpeed() : 0.0f;
}

} // namespace

const PilotBotCmdFactory MoveToCmd::factory{"moveto", &LoadPilotBotCmd<MoveToCmd>};

// "moveto (moveto)": the leader flies to the target point.
class MoveToCmd::TargetMoveState : public BotState {
public:
    explicit TargetMoveState(MoveToCmd& command) : command(command) {}
    void Update(float) override {
        MPlane* plane = command.Plane();
        PilotControls& s = command.controls;
        PilotSteeringHelper& steer = command.steering;
        s.drivingState = 1;
        const cVector3 position = plane->GetWorldPosition();
        s.SetSpeed(LeaderWaitSpeed(command.Squadron(), command.GetCruiseSpeed(), StallSpeedOf(command),
                                   FlatDistance(position, command.targetPosition)));
        s.SetYaw(0.0f);
        if (plane->bombing) {
            s.SetClimbAngle(0.0f);
            s.SetBank(0.0f);
            return;
        }
        steer.HoldAltitude(command.targetPosition.y, 1.0f);
        steer.TurnToPosition(command.targetPosition);
        steer.AimGunsAlongCourse(GetPlaneGlobals()->pilot.autoStrafeAngle.angleMoveTo);
    }

private:
    MoveToCmd& command;
};

// "circle (moveto)": the leader circles the target once it has arrived.
class MoveToCmd::TargetCircleState : public BotState {
public:
    explicit TargetCircleState(MoveToCmd& command) : command(command), left(RandomFloat(1, 0.0f, 1.0f) < 0.5f) {}
    void Update(float) override {
        MPlane* plane = command.Plane();
        const MPlaneClass* cls = plane->Class();
        PilotControls& s = command.controls;
        PilotSteeringHelper& steer = command.steering;
        const float travel = cls ? cls->travelSpeed : command.GetCruiseSpeed();
        s.SetSpeed(std::min(
            travel, LeaderWaitSpeed(command.Squadron(), command.GetCruiseSpeed(), StallSpeedOf(command), 0.0f)));
        s.SetYaw(0.0f);
        if (plane->bombing) {
            s.SetClimbAngle(0.0f);
            s.SetBank(0.0f);
            return;
        }
        const float radius = std::max(command.orderRange, cls ? cls->turnCircleRadius : 0.0f);
        steer.FollowCircle(command.targetPosition, radius, left);
        steer.HoldAltitude(command.targetPosition.y, 1.0f);
        steer.AimGunsAlongCourse(GetPlaneGlobals()->pilot.autoStrafeAngle.angleMoveTo);
    }

private:
    MoveToCmd& command;
    bool left;
};

MoveToCmd::MoveToCmd(MPilotBot* bot, OrderTarget& target) : MoveToCmd(bot, kTypeId, *MoveTarget::Create(target)) {}

MoveToCmd::MoveToCmd(MPilotBot* bot, const MoveTarget& target) : MoveToCmd(bot, kTypeId, target) {}

MoveToCmd::MoveToCmd(MPilotBot* bot, int32_t typeId, const MoveTarget& target)
    : PilotBotCmd(bot, typeId), steering(plane, GetPlaneGlobals()->pilot.moveTo.referenceSpeed) {
    steering.Bind(*this);
    const sPilotTuning& tuning = GetPlaneGlobals()->pilot;
    altOffset = RandomFloat(1, 0.0f, std::max(tuning.general.maxAltOffset, 0.0f));
    updateTime = -RandomFloat(1, 0.0f, kUpdateInterval);
    choiceTimer = -RandomFloat(1, 0.0f, kChoiceInterval);
    if (SEntity* entity = target.GetEntity()) targetLink = std::make_unique<cClearingEntityLink>(entity);
    targetPosition = target.position;
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    if (plane && cls && cls->travelSpeed > 0.0f && IsSquadronLeader())
        closingTime =
            std::min(cls->turnCircleRadius, FlatDistance(plane->GetWorldPosition(), targetPosition)) / cls->travelSpeed;
    BuildStates();
    if (plane) {
        UpdateTargetPosition();
        ChooseState();
    }
}

MoveToCmd::MoveToCmd(MPilotBot* bot, cPropertyVisitor& reader)
    : PilotBotCmd(bot, reader, kTypeId), steering(plane, GetPlaneGlobals()->pilot.moveTo.referenceSpeed) {
    steering.Bind(*this);
    updateTime = -RandomFloat(1, 0.0f, 1.0f);
    updateInterval = 1.0f;
    choiceTimer = -RandomFloat(1, 0.0f, kChoiceInterval);
    BuildStates();
    reader.ReadOr("altOffset", cTypedRef::Float(&altOffset), cTypedValue::Float(altOffset));
    int32_t complete = 0;
    reader.ReadOr("closingComplete", cTypedRef::Int(&complete), cTypedValue::Int(0));
    closingComplete = complete != 0;
    if (reader.HasField("_updateTrgPosTimer")) {
        reader.EnterTable("_updateTrgPosTimer");
        reader.ReadOr("freq", cTypedRef::Float(&updateInterval), cTypedValue::Float(updateInterval));
        reader.ReadOr("time", cTypedRef::Float(&updateTime), cTypedValue::Float(updateTime));
        reader.LeaveTable();
    }
    reader.ReadOr("closingTime", cTypedRef::Float(&closingTime), cTypedValue::Float(closingTime));
    reader.ReadOr("targetpos", cTypedRef::Vector3(&targetPosition),
                  cTypedValue::Pointer(kTypeVector3, &targetPosition));
    if (reader.HasField("targetentity")) {
        void* entity = nullptr;
        reader.Read("targetentity", cTypedRef::Entity(&entity));
        if (entity) targetLink = std::make_unique<cClearingEntityLink>(static_cast<SEntity*>(entity));
    }
    // The saved state comes back as it was, without the state choice.
    const int32_t index = ReadSavedStateIndex(reader, "state", states.size(), true);
    if (index >= 0) SetState(states[static_cast<size_t>(index)].get());
}

MoveToCmd::~MoveToCmd() {
    LeaveState();
}

void MoveToCmd::LeaveState() {
    if (plane) AltitudeSeparation::Get().Unregister(plane);
    PilotBotCmd::LeaveState();
}

void MoveToCmd::BuildStates() {
    states[kStateMove] = std::make_unique<TargetMoveState>(*this);
    auto followState = std::make_unique<PilotFollowState>(*this);
    follow = followState.get();
    states[kStateFollow] = std::move(followState);
    states[kStateCircle] = std::make_unique<TargetCircleState>(*this);
}

SEntity* MoveToCmd::TargetEntity() const {
    return targetLink ? targetLink->Target() : nullptr;
}

int32_t MoveToCmd::StateIndex() const {
    return IndexOfCurrentState(states);
}

const char* MoveToCmd::GetStateName() const {
    static constexpr const char* kNames[] = {"moveto (moveto)", "follow (moveto)", "circle (moveto)"};
    const int32_t index = StateIndex();
    return index >= 0 ? kNames[index] : nullptr;
}

UnitOrderType* MoveToCmd::GetOrderType() const {
    return &g_orderKinds.moveto;
}

int32_t MoveToCmd::MatchesOrder() const {
    MSquadronGameUnit* unit = Squadron() ? Squadron()->GameUnit() : nullptr;
    if (!unit) return 2;
    // Each of the two commands serves its own order; the same rule for both.
    if (unit->GetCurrentOrder() != GetOrderType()) return 0;
    OrderTarget& order = unit->GetCurrentTarget();
    if (SEntity* entity = order.GetEntity()) return entity == TargetEntity() ? 1 : 0;
    const cVector3 at = order.GetPosition();
    const float dx = at.x - targetPosition.x;
    const float dz = at.z - targetPosition.z;
    return dx * dx + dz * dz < 10000.0f ? 1 : 0;
}

bool MoveToCmd::GetTargetPosition(cVector3& out) const {
    out = targetPosition;
    return true;
}

float MoveToCmd::GetFormationReadiness() const {
    return currentState == follow ? follow->GetReadiness() : -1.0f;
}

void MoveToCmd::OnActivate() {
    const sPilotTuning::sMoveTo& tuning = GetPlaneGlobals()->pilot.moveTo;
    const PlanePair& follows = tuning.followDist;
    followDistance = RandomFloat(1, std::min(follows[0], follows[1]), std::max(follows[0], follows[1]));
    altOffset = RandomFloat(1, 0.0f, std::max(tuning.travelAltRandom, 0.0f));
    orderRange = 0.0f;
    UpdateTargetPosition();
    if (plane && IsSquadronLeader())
        if (MPlaneSquadron* squadron = Squadron()) SetTravelAltitude(*squadron, *plane);
}

float TravelCruisingAltitude(const sPilotTuning& tuning, bool torpedoes, bool depthCharges, bool bombs,
                             bool largePlane) {
    const float r = 0.6f * tuning.moveTo.travelAltRandom;
    if (torpedoes && tuning.torpedo.moveOnCruisingAlt != 0.0f) return tuning.torpedo.cruisingAlt + r;
    if (!torpedoes && depthCharges && tuning.depthCharge.moveOnCruisingAlt != 0.0f)
        return tuning.depthCharge.cruisingAlt + r;
    if (!torpedoes && !depthCharges && bombs) {
        if (largePlane && tuning.levelBomb.moveOnCruisingAlt != 0.0f) return tuning.levelBomb.cruisingAlt + r;
        if (!largePlane && tuning.diveBomb.moveOnCruisingAlt != 0.0f) return tuning.diveBomb.cruisingAlt + r;
    }
    return largePlane ? tuning.moveTo.largePlaneTravelAlt : tuning.moveTo.smallPlaneTravelAlt;
}

float TravelCruisingAltitude(const MPlane& plane) {
    const bool large = IsEntityType16Or22(&plane);
    return TravelCruisingAltitude(GetPlaneGlobals()->pilot, plane.HasTorpedoes(), plane.HasDepthCharges(),
                                  plane.HasPlainBombs(), large);
}

void SetTravelAltitude(MPlaneSquadron& squadron, const MPlane& plane) {
    if (squadron.travelAltHold) return;
    if (squadron.travelAltTimer >= 0.0f || squadron.newTravelAlt) {
        squadron.newTravelAlt = false;
        return;
    }
    squadron.travelAltitude = TravelCruisingAltitude(plane);
    squadron.enableAltRandom = true;
    squadron.newTravelAlt = false;
}

void MoveToCmd::UpdateTargetPosition() {
    MPlaneSquadron* squadron = Squadron();
    // The random part of the height only where the pilots chose it: a height a script gave is
    // flown as given.
    if (!squadron || !squadron->StepRecord().AltitudeRandomEnabled()) altOffset = 0.0f;
    if (SEntity* entity = TargetEntity()) targetPosition = entity->GetWorldPosition();
    const float travelAltitude = squadron ? squadron->StepRecord().TravelAltitude() : 0.0f;
    if (travelAltitude > 0.0f)
        targetPosition.y = travelAltitude - altOffset;
    else if (plane)
        targetPosition.y = std::max(targetPosition.y, GetPlaneGlobals()->pilot.moveTo.smallPlaneTravelAlt);
    if (!plane) return;
    horizontalDistance = FlatDistance(plane->GetWorldPosition(), targetPosition);
    // Near the point, squadrons bound for points close together keep apart in height, the more
    // so the nearer they come. Only leaders take part: the wingmen fly the leader's height, and
    // their entries would push their own leader off its travel altitude.
    steering.SetFlightLevelRequest(IsSquadronLeader() ? horizontalDistance : -1.0f, targetPosition);
    targetPosition.y = steering.FlightLevelHeight(targetPosition);
}

float MoveToCmd::GetCruiseSpeed() const {
    const float travel = TravelSpeed();
    SEntity* entity = TargetEntity();
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    if (!entity || !cls) return travel;
    const float speed = entity->GetSpeed();
    if (horizontalDistance < cls->turnCircleRadius + followDistance && speed > cls->GetStallSpeed()) return speed;
    return travel;
}

void MoveToCmd::StepController(float dt) {
    if (dt >= updateTime) {
        updateTime += updateInterval - dt;
        UpdateTargetPosition();
    } else {
        updateTime -= dt;
    }
    if (closingComplete) return;
    const MPlaneClass* cls = plane->Class();
    const float closing = GetPlaneGlobals()->pilot.moveTo.closingDist * steering.speedFactor;
    if (horizontalDistance < closing)
        closingTime = -1.0f;
    else if (horizontalDistance < closing + (cls ? cls->turnCircleRadius : 0.0f))
        closingTime -= dt;
    if (closingTime >= 0.0f) return;
    closingComplete = true;
    MSquadronGameUnit* unit = Squadron() ? Squadron()->GameUnit() : nullptr;
    if (unit && MatchesOrder() != 0) unit->ReportCommandDone(&g_orderKinds.moveto, false);
}

void MoveToCmd::ChooseState() {
    if (!IsSquadronLeader())
        SetState(states[kStateFollow].get());
    else
        SetState(states[closingComplete ? kStateCircle : kStateMove].get());
}

void MoveToCmd::Update(float dt) {
    if (!plane) return;
    StepController(dt);
    if (dt >= choiceTimer) {
        choiceTimer += kChoiceInterval - dt;
        ChooseState();
    } else {
        choiceTimer -= dt;
    }
    if (currentState) currentState->Update(dt);
}

void MoveToCmd::Save(cPropertySink& writer) const {
    PilotBotCmd::Save(writer);
    writer.WriteField("altOffset", cTypedValue::Float(altOffset));
    writer.WriteField("closingComplete", cTypedValue::Int(closingComplete ? 1 : 0));
    writer.BeginTable("_updateTrgPosTimer");
    writer.WriteField("freq", cTypedValue::Float(updateInterval));
    writer.WriteField("time", cTypedValue::Float(updateTime));
    writer.EndTable();
    writer.WriteField("closingTime", cTypedValue::Float(closingTime));
    writer.WriteField("targetpos", cTypedValue::Pointer(kTypeVector3, &targetPosition));
    SEntity* entity = TargetEntity();
    if (entity && entity->IsType(EntityType::kGameEntity))
        writer.WriteField("targetentity", cTypedValue::Entity(entity));
    writer.WriteField("state", cTypedValue::Int(StateIndex()));
}

bool MoveToCmd::IsLoadedSound() const {
    // A timer that is not finite, or a point nowhere, would never steer anywhere sensible.
    return PilotBotCmd::IsLoadedSound() && IsFinite(targetPosition) && std::isfinite(altOffset) && std::isfinite(closingTime) &&
           std::isfinite(updateTime) && std::isfinite(updateInterval) && updateInterval > 0.0f;
}

AttackMoveCmd::AttackMoveCmd(MPilotBot* bot, OrderTarget& target)
    : MoveToCmd(bot, kTypeId, *MoveTarget::Create(target)) {}

UnitOrderType* AttackMoveCmd::GetOrderType() const {
    return &g_orderKinds.attackmove;
}
