#include "units/naval/Mothership.h"

#include "core/properties/PropertySink.h"
#include "net/messages/CreateMsgs.h"
#include "scene/3dNode.h"
#include "script/ScriptTableReader.h"
#include "units/AirBaseRunway.h"
#include "units/classes/ShipClass.h"
#include "units/net/NetEntity.h"
#include "world/entity/EntityPropertySource.h"

#include <cstring>

MMothership::MMothership(bool lowRange, int32_t wantedId) : MShip(kTypeCode, lowRange, wantedId) {}

MMothership::~MMothership() = default;

bool MMothership::HandleMessage(const MNetEntMsg& message) {
    return airBase.HandleFailureMessage(message) || airBase.HandleMessage(message) || MShip::HandleMessage(message);
}

void MMothership::Load() {
    MShip::Load();
    const auto* carrierClass = dynamic_cast<const MMothershipClass*>(VehicleClass());
    airBase.CreateRunway(cVector3{}, carrierClass ? carrierClass->runwayWidth : 0.0f,
                         carrierClass ? carrierClass->runwayLength : 0.0f);
    elevatorNode = modelRoot ? modelRoot->FindChild(cString("elevator_2"), true) : nullptr;
    if (elevatorNode) elevatorRest = elevatorNode->GetLocalMatrix();
    const SEntityPropertySource* source = PropertySource();
    if (source && source->Kind() == SEntityPropertySource::kKindSaved) {
        cScriptTableReader reader(GetSaveTable());
        if (reader.HasField("_airBase")) {
            reader.EnterTable("_airBase");
            airBase.Load(reader);
            reader.LeaveTable();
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
