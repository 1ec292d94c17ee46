#include "units/Airfield.h"

#include "core/DebugLog.h"
#include "core/properties/PropertySink.h"
#include "net/messages/CreateMsgs.h"
#include "script/ScriptTableReader.h"
#include "units/AirBaseRunway.h"
#include "units/classes/AirfieldClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/net/NetEntity.h"
#include "units/net/NetEntityFactory.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/PropRead.h"

#include <cmath>

MAirfield::MAirfield(bool lowRange, int32_t wantedId) : MVehicle(lowRange, wantedId) {
    SetTypeCode(EntityType::kAirfield);
}

MAirfield::~MAirfield() {
    if (inAirfieldList && world) world->LeaveTypeList(EntityType::kAirfield, this);
}

void MAirfield::JoinWorldList() {
    MVehicle::JoinWorldList();
    if (!world || inAirfieldList) return;
    world->JoinTypeList(EntityType::kAirfield, this);
    inAirfieldList = true;
}

void MAirfield::LeaveWorldList() {
    MVehicle::LeaveWorldList();
    if (!world || !inAirfieldList) return;
    world->LeaveTypeList(EntityType::kAirfield, this);
    inAirfieldList = false;
}

bool MAirfield::HandleMessage(const MNetEntMsg& message) {
    return airBase.HandleFailureMessage(message) || airBase.HandleMessage(message) || MVehicle::HandleMessage(message);
}

void MAirfield::Load() {
    MVehicle::Load();
    const SEntityPropertySource* source = PropertySource();
    const auto* fieldClass = dynamic_cast<const MAirfieldClass*>(VehicleClass());
    airBase.CreateRunway({0.0f, 0.0f, 0.0f}, fieldClass ? fieldClass->runwayWidth : 0.0f,
                         fieldClass ? fieldClass->runwayLength : 0.0f);
    AirBaseRunway& runway = *airBase.Runway();
    if (source && source->Kind() == SEntityPropertySource::kKindSaved) {
        cScriptTableReader reader(GetSaveTable());
        if (reader.HasField("_airBase")) {
            reader.EnterTable("_airBase");
            airBase.Load(reader);
            reader.LeaveTable();
        }
        if (reader.HasField("_airField")) {
            reader.EnterTable("_airField");
            float width = runway.Width();
            float length = runway.Length();
            reader.ReadOr("runwayWidth", cTypedRef::Float(&width), cTypedValue::Float(width));
            reader.ReadOr("runwayLength", cTypedRef::Float(&length), cTypedValue::Float(length));
            runway.SetSize(width, length);
            reader.LeaveTable();
        }
    } else if (source && source->Kind() == SEntityPropertySource::kKindTree && source->Tree()) {
        const CPropTree& properties = *source->Tree();
        airBase.InitFromScene(properties);
        if (PropRead::Has(properties, "RunwayWidth") && PropRead::Has(properties, "RunwayLength"))
            runway.SetSize(PropRead::Float(properties, "RunwayWidth"), PropRead::Float(properties, "RunwayLength"));
    } else if (createdWidth >= 0.0f && createdLength >= 0.0f) {
        runway.SetSize(createdWidth, createdLength);
    }
    runway.UpdateFrame();
}

void MAirfield::FillCreateMessage(MAirfieldCreateMsg& message) const {
    auto* self = const_cast<MAirfield*>(this);
    MNetEntityFactory::FillFrom(message, GetVehicleClassSavedId(VehicleClass()), self, true);
    message.entityId = static_cast<uint16_t>(Id());
    AirBaseCreateState state;
    state.Fill(airBase);
    state.ToRecord(message.airBase);
    const AirBaseRunway* runway = airBase.Runway();
    message.firstValue = runway ? runway->Width() : 0.0f;
    message.secondValue = runway ? runway->Length() : 0.0f;
    message.links.clear();
}

void MAirfield::AnnounceUnitTo(PlayerRecord* player) {
    MAirfieldCreateMsg create;
    FillCreateMessage(create);
    MNetEntity::SendToPlayer(this, player, create);
}

void MAirfield::ApplyCreateMessage(const MAirfieldCreateMsg& message) {
    AirBaseCreateState state;
    state.FromRecord(message.airBase);
    airBase.InitFromCreateState(state);
    const auto usable = [](float value) { return std::isfinite(value) && value >= 0.0f; };
    if (usable(message.firstValue) && usable(message.secondValue)) {
        createdWidth = message.firstValue;
        createdLength = message.secondValue;
    } else {
        DebugPrintLine("MAirfield %s: creation message with runway %g x %g; the class's size holds", GetName(),
                       static_cast<double>(message.firstValue), static_cast<double>(message.secondValue));
    }
    if (!message.links.empty())
        DebugPrintLine("MAirfield %s: creation message names %d hangars; the airfield has none", GetName(),
                       static_cast<int>(message.links.size()));
}

void MAirfield::Save(cPropertySink& visitor) const {
    MVehicle::Save(visitor);
    visitor.BeginTable("_airBase");
    airBase.Save(visitor);
    visitor.EndTable();
    visitor.BeginTable("_airField");
    const AirBaseRunway* runway = airBase.Runway();
    visitor.WriteField("runwayWidth", cTypedValue::Float(runway ? runway->Width() : 0.0f));
    visitor.WriteField("runwayLength", cTypedValue::Float(runway ? runway->Length() : 0.0f));
    visitor.EndTable();
}
