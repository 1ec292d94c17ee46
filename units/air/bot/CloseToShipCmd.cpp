#include "units/air/bot/CloseToShipCmd.h"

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
#include "units/air/bot/BotState.h"
#include "units/air/bot/PilotFollowState.h"
#include "units/air/bot/PilotMoveToState.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "world/entity/Entity.h"

#include <cmath>

namespace {

constexpr const char* kStateNames[] = {"moveto (CloseToShip)", "follow (CloseToShip)", "stayclose (CloseToShip)"};

} // namespace

const PilotBotCmdFactory CloseToShipCmd::factory{"CloseToShip", &LoadPilotBotCmd<CloseToShipCmd>};

// "stayclose (CloseToShip)": circles near the ship at the attack altitude and, with the drop
// order, releases when it faces the ship or is near it.
class CloseToShipCmd::StayCloseState : public BotState {
public:
    explicit StayCloseState(CloseToShipCmd& owner) : wait(RandomFloat(1, 1.0f, 2.0f)), command(owner) {}

    void Update(float dt) override {
        MPlane* plane = command.Plane();
        if (!plane || !command.Squadron()) return;
        CloseToShipController& c = command.controller;
        const cVector3 at = plane->GetWorldPosition();
        // 1. The altitude, held the harder the further off it the plane is.
        c.HoldAltitude(c.altitude, LerpClamped(20.0f, 0.2f, 120.0f, 1.0f, std::fabs(at.y - c.altitude)));
        // 2.
        const MPlaneClass* cls = plane->Class();
        const float levelFlight = GetPlaneGlobals()->dynamics.spd.levelFlight * (cls ? cls->stallSpd : 0.0f);
        command.controls.SetSpeed(1.2f * levelFlight);
        // 3-4.
        SEntity* ship = c.Ship();
        if (!ship) {
            command.controls.SetBank(0.0f);
            return;
        }
        const cVector3 target = ship->GetWorldPosition();
        const float dx = target.x - at.x;
        const float dz = target.z - at.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        const float e = std::fabs(AngleDiff(plane->heading, std::atan2(dx, dz)));
        const float circle = e < 0.87266463f ? 350.0f : 500.0f;
        if (Release(d, e, dt) || d < circle) {
            command.controls.SetBank(0.0f);
            return;
        }
        // Past the ship on the side the exchanged offset points to: the plane keeps circling it.
        const float n = d > 0.0f ? 50.0f / d : 0.0f;
        c.TurnToPoint(target.x + dz * n, target.z + dx * n);
    }

    // The drop: busy while the release waits or runs.
    bool Release(float distance, float angle, float dt) {
        CloseToShipController& c = command.controller;
        MPlane* plane = command.Plane();
        if (!c.dropOrdnance) return false;
        if (released) {
            if (plane->IsArmed(0)) return true;
            c.dropOrdnance = false;
            plane->SetForcedDrop(0);
            released = false;
            return false;
        }
        if (wait > 0.0f) {
            wait -= dt;
            return true;
        }
        if (distance >= kReleaseRange && angle >= kReleaseAngle) return false;
        plane->ForceRelease();
        released = true;
        wait = RandomFloat(1, 1.0f, 2.0f);
        return true;
    }

    bool released = false;
    float wait;

private:
    CloseToShipCmd& command;
};

CloseToShipCmd::CloseToShipCmd(MPilotBot* bot, SEntity* ship)
    : PilotBotCmd(bot, PilotCmdType::kCloseToShip), controller(plane, ship) {
    controller.Bind(*this);
    if (MPlaneSquadron* squadron = Squadron()) controller.altitude = squadron->attackAltitude;
    BuildStates();
    if (plane) SetState(states[IsSquadronLeader() ? kStateMoveTo : kStateFollow].get());
}

CloseToShipCmd::CloseToShipCmd(MPilotBot* bot, cPropertyVisitor& reader)
    : PilotBotCmd(bot, reader, PilotCmdType::kCloseToShip), controller(plane, nullptr) {
    controller.Bind(*this);
    controller.Load(reader);
    if (MPlaneSquadron* squadron = Squadron()) controller.altitude = squadron->attackAltitude;
    BuildStates();
    const int32_t index = ReadSavedStateIndex(reader, "stateIndex", states.size(), false);
    if (index >= 0 && plane) SetState(states[static_cast<size_t>(index)].get());
    reader.ReadOr("dropStarted", cTypedRef::Float(&dropStarted), cTypedValue::Float(-1.0f));
}

CloseToShipCmd::~CloseToShipCmd() {
    LeaveState();
}

void CloseToShipCmd::BuildStates() {
    const float altitude = controller.altitude;
    auto move = std::make_unique<PilotMoveToState>(*this, controller.Ship(), altitude, altitude, controller.beginDist);
    moveTo = move.get();
    states[kStateMoveTo] = std::move(move);
    auto followState = std::make_unique<PilotFollowState>(*this, 100.0f);
    follow = followState.get();
    states[kStateFollow] = std::move(followState);
    states[kStayClose] = std::make_unique<StayCloseState>(*this);
}

void CloseToShipCmd::Enter(int32_t index) {
    SetState(states[static_cast<size_t>(index)].get());
}

UnitOrderType* CloseToShipCmd::GetOrderType() const {
    return &g_orderKinds.closetoship;
}

int32_t CloseToShipCmd::MatchesOrder() const {
    MPlaneSquadron* squadron = Squadron();
    MSquadronGameUnit* unit = squadron ? squadron->GameUnit() : nullptr;
    UnitOrderType* order = unit ? unit->GetCurrentOrder() : nullptr;
    if (!order) return 2;
    if (order != &g_orderKinds.closetoship) return 0;
    return unit->GetCurrentTarget().GetEntity() == controller.Ship() ? 1 : 0;
}

bool CloseToShipCmd::GetTargetPosition(cVector3& out) const {
    out = controller.TargetPosition();
    return true;
}

float CloseToShipCmd::GetFormationReadiness() const {
    return currentState == follow ? follow->GetReadiness() : -1.0f;
}

int32_t CloseToShipCmd::GetBayDoorRequest() const {
    const int32_t index = StateIndex();
    return index != kStateMoveTo && index != kStateFollow && controller.dropOrdnance ? 2 : 0;
}

void CloseToShipCmd::OnActivate() {
    if (!IsSquadronLeader()) return;
    MPlaneSquadron* squadron = Squadron();
    if (!squadron) return;
    const auto& tuning = GetPlaneGlobals()->pilot.closeToShip;
    // A height a script gave (held, still fresh or just set) stays.
    if (!squadron->travelAltHold && squadron->travelAltTimer < 0.0f && !squadron->newTravelAlt) {
        squadron->travelAltitude = tuning.cruisingAlt;
        squadron->enableAltRandom = true;
    }
    squadron->newTravelAlt = false;
    if (!squadron->attackAltHold && squadron->attackAltTimer < 0.0f && !squadron->newAttackAlt) {
        squadron->attackAltitude = tuning.dropAlt;
        squadron->enableAltRandom = true;
    }
    squadron->newAttackAlt = false;
}

void CloseToShipCmd::Save(cPropertySink& writer) const {
    PilotBotCmd::Save(writer);
    controller.Save(writer);
    writer.WriteField("stateIndex", cTypedValue::Int(StateIndex()));
    writer.WriteField("dropStarted", cTypedValue::Float(dropStarted));
}

bool CloseToShipCmd::IsLoadedSound() const {
    return PilotBotCmd::IsLoadedSound() && std::isfinite(controller.beginDist) && std::isfinite(dropStarted);
}

const char* CloseToShipCmd::GetStateName() const {
    const int32_t index = StateIndex();
    return index >= 0 ? kStateNames[index] : nullptr;
}

std::string CloseToShipCmd::GetDebugText() const {
    std::string text = PilotBotCmd::GetDebugText();
    if (const char* name = GetStateName()) text += name;
    return text;
}

void CloseToShipCmd::ChooseState() {
    const int32_t index = StateIndex();
    if (SEntity* ship = controller.Ship()) {
        if ((index == kStateMoveTo || index == kStateFollow) &&
            FlatDistance(plane->GetWorldPosition(), ship->GetWorldPosition()) < kStayCloseRange)
            Enter(kStayClose);
        return;
    }
    Enter(IsSquadronLeader() ? kStateMoveTo : kStateFollow);
}

void CloseToShipCmd::Update(float dt) {
    MPlaneSquadron* squadron = Squadron();
    if (!plane || !squadron) return;
    // 1. The squadron's attack altitude, re-read at every step.
    controller.altitude = squadron->attackAltitude;
    moveTo->SetAltitudes(controller.altitude, controller.altitude, controller.beginDist);
    // 2. The drop.
    if (dropStarted > 0.0f) {
        if (!controller.dropOrdnance) {
            dropStarted -= dt;
            if (dropStarted <= 0.0f) squadron->SetAttackMode(kKeepFormation);
        }
    } else if (squadron->AttackMode() == kAttackRun) {
        controller.dropOrdnance = true;
        dropStarted = 2.0f;
    }
    // 3-4.
    ChooseState();
    if (currentState) currentState->Update(dt);
}
