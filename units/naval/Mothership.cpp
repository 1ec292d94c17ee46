#include "units/naval/Mothership.h"

#include "core/properties/PropertySink.h"
#include "environment/EffectManager.h"
#include "net/NetObjects.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "scene/3dNode.h"
#include "script/ScriptTableReader.h"
#include "units/bases/AirBaseRunway.h"
#include "units/air/Plane.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/naval/MothershipTraffic.h"
#include "units/naval/ShipHull.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/EntityPropertySource.h"

#include <cmath>
#include <cstring>

MMothership::MMothership(bool lowRange, int32_t wantedId) : MShip(kTypeCode, lowRange, wantedId) {}

MMothership::~MMothership() = default;

bool MMothership::HandleMessage(const MNetEntMsg& message) {
    if (message.type == MT_MOTHERSHIP_ELEVATOR_MOVE) {
        const auto& move = static_cast<const MMothershipElevatorMoveMsg&>(message);
        MPlane* plane = move.planeId ? dynamic_cast<MPlane*>(FindNetObject(move.planeId)) : nullptr;
        const float lag = g_World ? static_cast<float>(MShip::MessageAge(move.tick, g_World->WorldStepCount())) : 0.0f;
        if (MAirBaseTraffic* traffic = airBase.Traffic()) traffic->ApplyElevatorMove(move.flag ? 1 : 0, plane, lag);
        return true;
    }
    return airBase.HandleFailureMessage(message) || airBase.HandleMessage(message) || MShip::HandleMessage(message);
}

bool MMothership::RepairAll() {
    const bool result = MShip::RepairAll();
    airBase.runwayFailure = false;
    airBase.hangarFailure = false;
    return result;
}

void MMothership::Load() {
    MShip::Load();
    const auto* carrierClass = dynamic_cast<const MMothershipClass*>(VehicleClass());
    airBase.CreateRunway(carrierClass ? carrierClass->runwayCenter : cVector3{},
                         carrierClass ? carrierClass->runwayWidth : 0.0f,
                         carrierClass ? carrierClass->runwayLength : 0.0f);
    elevatorNode = modelRoot ? modelRoot->FindChild(cString("elevator_2"), true) : nullptr;
    if (elevatorNode) elevatorRest = elevatorNode->GetLocalMatrix();
    const MShipGlobals* tuning = GetShipGlobals();
    const cVector3 liftPoint = carrierClass ? carrierClass->liftExitPoint : cVector3{};
    cEffectDef* liftSound =
        carrierClass ? carrierClass->soundEffects[static_cast<int32_t>(VehicleSoundEffect::Elevator)] : nullptr;
    airBase.SetTraffic(std::make_unique<MMothershipTraffic>(
        *this, liftPoint, tuning ? tuning->elevatorSpeed : 0.0f, tuning ? tuning->elevatorDepth : 0.0f,
        liftSound ? AttachEffectAt(EffectNode(), liftSound, liftPoint, true, false, 0) : nullptr));
    const SEntityPropertySource* source = PropertySource();
    if (source && source->Kind() == SEntityPropertySource::kKindSaved) {
        cScriptTableReader reader(GetSaveTable());
        if (reader.HasField("_airBase")) {
            reader.EnterTable("_airBase");
            airBase.Load(reader);
            reader.LeaveTable();
            const cScriptValue elevator = GetSaveTable().Field("_airBase").Field("traffic").Field("elevator");
            if (elevator.IsTable()) static_cast<MMothershipTraffic*>(airBase.Traffic())->Elevator().Load(elevator);
        }
    } else if (source && source->Kind() == SEntityPropertySource::kKindTree && source->Tree()) {
        airBase.InitFromScene(*source->Tree());
    }
    airBase.Runway()->UpdateFrame();
}

void MMothership::Save(cPropertySink& visitor) const {
    MShip::Save(visitor);
    visitor.BeginTable("_airBase");
    airBase.Save(visitor);
    visitor.EndTable();
    visitor.BeginTable("_motherShip");
    visitor.EndTable();
}

void MMothership::Update(float dt) {
    MShip::Update(dt);
    if (MAirBaseTraffic* traffic = airBase.Traffic()) traffic->FrameUpdate(dt);
}

void MMothership::Step(float dt) {
    MShip::Step(dt);
    if (AirBaseRunway* runway = airBase.Runway()) runway->UpdateFrame();
    airBase.Update(dt);
}

int32_t MMothership::OrderAnswer(const char* name) {
    if (!name) return -1;
    if (std::strcmp(name, "attackmove") == 0) return 0;
    return MAirBase::AcceptsOrder(name) ? 1 : -1;
}

cMatrix4 MMothership::DeckCameraFrame() const {
    const auto* carrierClass = dynamic_cast<const MMothershipClass*>(VehicleClass());
    return carrierClass ? carrierClass->deckCamera : cMatrix4{};
}

bool MMothership::DeckBusyWhileTurning(float rudder, float forwardSpeed, bool elevatorWork, bool landing) {
    return std::fabs(rudder) > 0.05f && std::fabs(forwardSpeed) > 1.0f && (elevatorWork || landing);
}

bool MMothership::IsDeckBusyWhileTurning() const {
    const auto* traffic = dynamic_cast<const MMothershipTraffic*>(airBase.Traffic());
    return DeckBusyWhileTurning(hull ? hull->rudder : 0.0f, GetForwardSpeed(), traffic && traffic->ElevatorWorkQueued(),
                                airBase.LandingPlaneCount() > 0);
}

void MMothership::SetElevatorDepth(float depth) {
    if (!elevatorNode) return;
    cMatrix4 m = elevatorRest;
    m.SetTranslation(elevatorRest.Translation() - elevatorRest.Axis(1) * depth);
    elevatorNode->SetLocalMatrix(m);
}

void MMothership::FillCreateMessage(MMothershipCreateMsg& message) const {
    MShip::FillCreateMessage(message);
    AirBaseCreateState state;
    state.Fill(airBase);
    state.ToRecord(message.airBase);
}

void MMothership::AnnounceUnitTo(PlayerRecord* player) {
    MMothershipCreateMsg create;
    FillCreateMessage(create);
    MNetEntity::SendToPlayer(this, player, create);
}
