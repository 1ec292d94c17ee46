#include "units/Airfield.h"

#include "core/properties/PropertySink.h"
#include "script/ScriptTableReader.h"
#include "units/AirBaseRunway.h"
#include "units/classes/AirfieldClass.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/PropRead.h"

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
    }
    runway.UpdateFrame();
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
