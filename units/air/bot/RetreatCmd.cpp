#include "units/air/bot/RetreatCmd.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Vector3Checks.h"
#include "core/random/RandomThreads.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/PilotFollowState.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "world/GameWorld.h"

#include <cmath>

namespace {

constexpr const char* kStateNames[] = {"moveto (retreat)", "enterzone (retreat)", "leave (retreat)",
                                       "follow (retreat)"};

float TurnRadius(const RetreatContext& c) {
    return c.planeClass ? c.planeClass->turnCircleRadius : 0.0f;
}

float NewTravelSpeed(const RetreatContext& c) {
    return c.planeClass ? c.planeClass->GetNewTravelSpeed() : 0.0f;
}

} // namespace

// "moveto (retreat)": towards the exit point, pushed off the playfield's sides near them.
class RetreatCmd::MoveState : public BotState {
public:
    explicit MoveState(RetreatCmd& command) : command(command) {}
    void OnEnter() override {
        const MPlaneClass* cls = command.context.planeClass;
        timer = cls && cls->travelSpeed > 0.0f ? cls->turnCircleRadius / cls->travelSpeed : 0.0f;
    }
    void Update(float dt) override {
        RetreatContext& c = command.context;
        const cVector3 at = command.Plane()->GetWorldPosition();
        // Without a zone to head for the plane holds its course.
        if (!c.zone || !g_World) {
            command.controls.SetHeading(command.Plane()->GetYaw());
            c.HoldAltitude(c.retreatAlt, 1.0f);
            return;
        }
        float px = 0.0f;
        float pz = 0.0f;
        const float f = RetreatContext::EdgePush(g_World->playfield.NorthWest(), g_World->playfield.SouthEast(), at,
                                                 c.margin, px, pz);
        const float distance = FlatDistance(at, c.exitPoint);
        if (distance < TurnRadius(c)) timer -= dt;
        const float tx = distance > 0.0f ? (c.exitPoint.x - at.x) / distance : 0.0f;
        const float tz = distance > 0.0f ? (c.exitPoint.z - at.z) / distance : 0.0f;
        const float dx = tx * (1.0f - f) + px * f;
        const float dz = tz * (1.0f - f) + pz * f;
        command.controls.SetHeading(std::atan2(dx, dz));
        const float travel = command.TravelSpeed();
        const float top = c.planeClass ? c.planeClass->maxSpd : travel;
        command.controls.SetSpeed(travel + (top - travel) * f);
        c.HoldAltitude(c.retreatAlt, 1.0f);
        c.AimGunsAlongCourse(GetPlaneGlobals()->pilot.autoStrafeAngle.angleMoveTo);
    }
    float timer = 0.0f;

private:
    RetreatCmd& command;
};

// "enterzone (retreat)": through the point inside the zone.
class RetreatCmd::EnterState : public BotState {
public:
    explicit EnterState(RetreatCmd& command) : command(command) {}
    void Update(float) override {
        RetreatContext& c = command.context;
        command.controls.SetSpeed(NewTravelSpeed(c));
        c.HoldAltitude(c.retreatAlt, 1.0f);
        c.TurnToPosition(c.entryPoint);
        c.AimGunsAlongCourse(GetPlaneGlobals()->pilot.autoStrafeAngle.anglePrepare);
    }

private:
    RetreatCmd& command;
};

// "leave (retreat)": straight out through the zone.
class RetreatCmd::LeaveState : public BotState {
public:
    explicit LeaveState(RetreatCmd& command) : command(command) {}
    void Update(float) override {
        RetreatContext& c = command.context;
        command.controls.SetHeading(std::atan2(c.inwardX, c.inwardZ));
        command.controls.SetSpeed(NewTravelSpeed(c));
        c.HoldAltitude(c.retreatAlt, 1.0f);
        c.AimGunsAlongCourse(GetPlaneGlobals()->pilot.autoStrafeAngle.anglePrepare);
    }

private:
    RetreatCmd& command;
};

RetreatCmd::RetreatCmd(MPilotBot* bot) : PilotBotCmd(bot, kTypeId), context(plane) {
    context.Bind(*this);
    auto moveState = std::make_unique<MoveState>(*this);
    move = moveState.get();
    states[kStateMoveTo] = std::move(moveState);
    states[kStateEnterZone] = std::make_unique<EnterState>(*this);
    states[kStateLeave] = std::make_unique<LeaveState>(*this);
    auto followState = std::make_unique<PilotFollowState>(*this, 100.0f);
    follow = followState.get();
    states[kStateFollow] = std::move(followState);
    selectTimer = -RandomFloat(1, 0.0f, kSelectInterval);
    if (plane) SetState(states[IsSquadronLeader() ? kStateMoveTo : kStateFollow].get());
}

RetreatCmd::~RetreatCmd() {
    PilotBotCmd::LeaveState();
}

UnitOrderType* RetreatCmd::GetOrderType() const {
    return &g_orderKinds.retreat;
}

int32_t RetreatCmd::MatchesOrder() const {
    MSquadronGameUnit* unit = Squadron() ? Squadron()->GameUnit() : nullptr;
    if (!unit) return 2;
    return unit->GetCurrentOrder() == &g_orderKinds.retreat ? 1 : 0;
}

bool RetreatCmd::GetTargetPosition(cVector3& out) const {
    out = {context.exitPoint.x, 0.0f, context.exitPoint.z};
    return true;
}

float RetreatCmd::GetFormationReadiness() const {
    return currentState == follow ? follow->GetReadiness() : -1.0f;
}

const char* RetreatCmd::GetStateName() const {
    const int32_t index = StateIndex();
    return index >= 0 ? kStateNames[index] : nullptr;
}

std::string RetreatCmd::GetDebugText() const {
    std::string text = PilotBotCmd::GetDebugText();
    if (const char* name = GetStateName()) text += name;
    return text;
}

void RetreatCmd::SelectState() {
    switch (StateIndex()) {
    case kStateFollow:
        if (IsSquadronLeader()) SetState(states[kStateMoveTo].get());
        break;
    case kStateMoveTo:
        if (context.inZone)
            SetState(states[kStateLeave].get());
        else if (move->timer < 0.0f || context.onEdge)
            SetState(states[kStateEnterZone].get());
        break;
    case kStateEnterZone:
        if (plane && FlatDistance(plane->GetWorldPosition(), context.entryPoint) < TurnRadius(context))
            SetState(states[kStateLeave].get());
        break;
    default:
        break;
    }
}

void RetreatCmd::Update(float dt) {
    if (!plane) return;
    context.Step(dt);
    if (dt >= selectTimer) {
        selectTimer += kSelectInterval - dt;
        SelectState();
    } else {
        selectTimer -= dt;
    }
    if (currentState) currentState->Update(dt);
}
