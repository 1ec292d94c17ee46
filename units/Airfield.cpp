#include "units/Airfield.h"

#include "core/properties/PropertySink.h"
#include "script/ScriptTableReader.h"
#include "world/entity/EntityPropertySource.h"

MAirfield::MAirfield(bool lowRange, int32_t wantedId) : MVehicle(lowRange, wantedId) {
    SetTypeCode(EntityType::kAirfield);
}

MAirfield::~MAirfield() = default;

bool MAirfield::HandleMessage(const MNetEntMsg& message) {
    return airBase.HandleMessage(message) || MVehicle::HandleMessage(message);
}

void MAirfield::Load() {
    MVehicle::Load();
    const SEntityPropertySource* source = PropertySource();
    if (!source) return;
    if (source->Kind() == SEntityPropertySource::kKindSaved) {
        cScriptTableReader reader(GetSaveTable());
        if (!reader.HasField("_airBase")) return;
        reader.EnterTable("_airBase");
        airBase.Load(reader);
        reader.LeaveTable();
    } else if (source->Kind() == SEntityPropertySource::kKindTree && source->Tree()) {
        airBase.InitFromScene(*source->Tree());
    }
}

void MAirfield::Save(cPropertySink& visitor) const {
    MVehicle::Save(visitor);
    visitor.BeginTable("_airBase");
    airBase.Save(visitor);
    visitor.EndTable();
}
