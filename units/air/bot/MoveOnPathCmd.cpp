#include "units/air/bot/MoveOnPathCmd.h"

#include "core/math/Vector3Checks.h"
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
#include "units/air/bot/MoveToCmd.h"
#include "units/air/bot/PilotFollowState.h"
#include "units/air/bot/PilotSteeringHelper.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/air/squadron/SquadronStepRecord.h"
#include "units/classes/PlaneClass.h"
#include "units/paths/PathCursor.h"
#include "world/OrderTarget.h"
#include "world/paths/PathBase.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

MSquadronGameUnit* PathUnit(const PilotBotCmd& command) {
    MPlaneSquadron* squadron = command.Squadron();
    MSquadronGameUnit* unit = squadron ? squadron->GameUnit() : nullptr;
    return unit && unit->GetCurrentOrder() == &g_orderKinds.moveonpath ? unit : nullptr;
}

} // namespace

const PilotBotCmdFactory MoveOnPathCmd::factory{"MoveOnPathCmd", &LoadPilotBotCmd<MoveOnPathCmd>};

// "path (path)": the leader flies to the path's current point, without waiting for wingmen.
class MoveOnPathCmd::PathState : public BotState {
public:
    explicit PathState(MoveOnPathCmd& command) : command(command) {}
    void Update(float) override {
        MPlane* plane = command.Plane();
        PilotControls& s = command.controls;
        s.SetSpeed(command.TravelSpeed());
        s.SetYaw(0.0f);
        PilotSteeringHelper steer(plane, 0.0f);
        steer.Bind(command);
        steer.HoldAltitude(command.targetPosition.y, 1.0f);
        steer.TurnToPosition(command.targetPosition);
    }

private:
    MoveOnPathCmd& command;
};

// "circle (path)": only a loaded state names it. The leader circles the point and the path order
// is over.
class MoveOnPathCmd::PathCircleState : public BotState {
public:
    explicit PathCircleState(MoveOnPathCmd& command) : command(command), left(RandomFloat(1, 0.0f, 1.0f) < 0.5f) {}
    void Update(float) override {
        MPlane* plane = command.Plane();
        const MPlaneClass* cls = plane->Class();
        PilotControls& s = command.controls;
        s.SetSpeed(cls ? cls->travelSpeed : command.TravelSpeed());
        s.SetYaw(0.0f);
        PilotSteeringHelper steer(plane, 0.0f);
        steer.Bind(command);
        steer.HoldAltitude(command.targetPosition.y, 1.0f);
        steer.FollowCircle(command.targetPosition, cls ? cls->turnCircleRadius : 0.0f, left);
        if (MPlaneSquadron* squadron = command.Squadron())
            if (MSquadronGameUnit* unit = squadron->GameUnit()) unit->ReportCommandDone(&g_orderKinds.moveonpath, true);
    }

private:
    MoveOnPathCmd& command;
    bool left;
};

MoveOnPathCmd::MoveOnPathCmd(MPilotBot* bot) : PilotBotCmd(bot, kTypeId) {
    altOffset = RandomFloat(1, 0.0f, std::max(GetPlaneGlobals()->pilot.general.maxAltOffset, 0.0f));
    choiceTimer = -RandomFloat(1, 0.0f, kChoiceInterval);
    BuildStates();
    if (plane) {
        targetPosition = plane->GetWorldPosition();
        UpdatePathTarget();
        ChooseState();
    }
}

MoveOnPathCmd::MoveOnPathCmd(MPilotBot* bot, cPropertyVisitor& reader) : PilotBotCmd(bot, reader, kTypeId) {
    choiceTimer = -RandomFloat(1, 0.0f, kChoiceInterval);
    BuildStates();
    reader.ReadOr("altOffset", cTypedRef::Float(&altOffset), cTypedValue::Float(altOffset));
    reader.ReadOr("travelAltOffset", cTypedRef::Float(&travelAltOffset), cTypedValue::Float(travelAltOffset));
    if (plane) targetPosition = plane->GetWorldPosition();
    // The saved state comes back as it was, without the state choice.
    const int32_t index = ReadSavedStateIndex(reader, "state", states.size(), true);
    if (index >= 0) SetState(states[static_cast<size_t>(index)].get());
}

MoveOnPathCmd::~MoveOnPathCmd() {
    LeaveState();
}

void MoveOnPathCmd::BuildStates() {
    states[kStatePath] = std::make_unique<PathState>(*this);
    auto followState = std::make_unique<PilotFollowState>(*this);
    follow = followState.get();
    states[kStateFollow] = std::move(followState);
    states[kStateCircle] = std::make_unique<PathCircleState>(*this);
}

int32_t MoveOnPathCmd::StateIndex() const {
    return IndexOfCurrentState(states);
}

UnitOrderType* MoveOnPathCmd::GetOrderType() const {
    return &g_orderKinds.moveonpath;
}

int32_t MoveOnPathCmd::MatchesOrder() const {
    MSquadronGameUnit* unit = Squadron() ? Squadron()->GameUnit() : nullptr;
    if (!unit) return 2;
    if (unit->GetCurrentOrder() != &g_orderKinds.moveonpath) return 0;
    // A path order for another path's owner is another order.
    SEntity* target = unit->GetCurrentTarget().GetEntity();
    const auto* path = dynamic_cast<const PathBase*>(unit->GetPathCursor(0).Source());
    if (target && path && path->GetOwner() && path->GetOwner() != target) return 0;
    return 1;
}

bool MoveOnPathCmd::GetTargetPosition(cVector3& out) const {
    out = targetPosition;
    return true;
}

float MoveOnPathCmd::GetFormationReadiness() const {
    return currentState == follow ? follow->GetReadiness() : -1.0f;
}

void MoveOnPathCmd::OnActivate() {
    travelAltOffset = RandomFloat(1, 0.0f, std::max(GetPlaneGlobals()->pilot.moveTo.travelAltRandom, 0.0f));
    if (plane && IsSquadronLeader())
        if (MPlaneSquadron* squadron = Squadron()) SetTravelAltitude(*squadron, *plane);
}

void MoveOnPathCmd::UpdatePathTarget() {
    if (!plane) return;
    // Only leaders take part in the flight levels (their wingmen fly their height).
    PilotSteeringHelper levels(plane, 0.0f);
    const bool leader = IsSquadronLeader();
    MSquadronGameUnit* unit = PathUnit(*this);
    PathCursor* cursor = unit && unit->GetExecutor(0) ? &unit->GetPathCursor(0) : nullptr;
    if (!cursor || cursor->IsEmpty()) {
        // No path to walk: the plane holds its own place among the flight levels.
        levels.SetFlightLevelRequest(leader ? 1.0f : -1.0f, plane->GetWorldPosition());
        return;
    }
    cVector3 point;
    cursor->GetPoint(point, -1);
    targetPosition = point;
    // Near the end of a one-way path squadrons bound for ends close together keep apart in
    // height, the more so the nearer they come.
    const std::optional<cVector3> end = cursor->GetFinalPoint();
    const float distance = end ? FlatDistance(plane->GetWorldPosition(), *end) : -1.0f;
    levels.SetFlightLevelRequest(leader ? distance : -1.0f, end ? *end : plane->GetWorldPosition());
    // The random parts of the height only where the pilots chose it: heights a script gave are
    // flown as given.
    if (!Squadron() || !Squadron()->StepRecord().AltitudeRandomEnabled()) travelAltOffset = altOffset = 0.0f;
    if (point.y < kWaterPathHeight || levels.flightLevelWeight > 0.0f) {
        const float travel = Squadron() && Squadron()->StepRecord().TravelAltitude() > 0.0f
                                 ? Squadron()->StepRecord().TravelAltitude()
                                 : GetPlaneGlobals()->pilot.moveTo.smallPlaneTravelAlt;
        targetPosition.y = travel - travelAltOffset;
        targetPosition.y = levels.FlightLevelHeight(targetPosition);
    } else {
        targetPosition.y = point.y + altOffset;
    }
}

void MoveOnPathCmd::LeaveState() {
    if (plane) AltitudeSeparation::Get().Unregister(plane);
    PilotBotCmd::LeaveState();
}

void MoveOnPathCmd::ChooseState() {
    SetState(states[IsSquadronLeader() ? kStatePath : kStateFollow].get());
}

void MoveOnPathCmd::Update(float dt) {
    if (!plane) return;
    UpdatePathTarget();
    if (dt >= choiceTimer) {
        choiceTimer += kChoiceInterval - dt;
        ChooseState();
    } else {
        choiceTimer -= dt;
    }
    if (currentState) currentState->Update(dt);
}

void MoveOnPathCmd::Save(cPropertySink& writer) const {
    PilotBotCmd::Save(writer);
    writer.WriteField("altOffset", cTypedValue::Float(altOffset));
    writer.WriteField("travelAltOffset", cTypedValue::Float(travelAltOffset));
    writer.WriteField("state", cTypedValue::Int(StateIndex()));
}

bool MoveOnPathCmd::IsLoadedSound() const {
    return PilotBotCmd::IsLoadedSound() && std::isfinite(altOffset) && std::isfinite(travelAltOffset);
}
