#include "units/traffic/TrafficParams.h"

#include "script/proptree/Enum.h"
#include "script/proptree/EnumLibrary.h"
#include "script/proptree/PropTree.h"
#include "script/proptree/PropValue.h"

namespace {

int32_t IntOr(const CPropTree& node, const char* key, int32_t fallback) {
    const CPropValue* value = node.Find(key);
    return value ? value->GetInt() : fallback;
}

// A float taken directly, any other value's payload as an integer.
float AsFloat(const CPropValue& value) {
    return value.Type() == kPropFloat ? value.GetFloat() : static_cast<float>(value.GetInt());
}

float FloatOr(const CPropTree& node, const char* key, float fallback) {
    const CPropValue* value = node.Find(key);
    return value ? AsFloat(*value) : fallback;
}

// The id of the name in the enumeration of that name; false when either is missing.
bool EnumId(const char* enumeration, const char* name, int32_t& id) {
    const CEnumLibrary* library = GetEnumLibrary();
    const CEnum* found = library ? library->Find(enumeration) : nullptr;
    return found && found->IdOf(name, id);
}

} // namespace

void TrafficParams::ReadProperties(const CPropTree& node) {
    startPt = IntOr(node, "startPt", 0);
    endPt = IntOr(node, "endPt", 0);
    const CPropValue* loops = node.Find("cyclic");
    cyclic = loops && loops->GetBool();
    rowCount = IntOr(node, "rowCount", 0);
    columns = IntOr(node, "columns", 1);
    rowGap = FloatOr(node, "rowGap", 40.0f);
    columnGap = FloatOr(node, "columnGap", 10.0f);
    HP = FloatOr(node, "HP", 0.0f);
    speed = FloatOr(node, "speed", 5.0f);
    randomFactor = FloatOr(node, "randomFactor", 0.0f);
    rowDev = FloatOr(node, "rowDev", 0.0f);
    columnDev = FloatOr(node, "columnDev", 0.0f);

    if (const CPropValue* list = node.Find("templates"); list && list->Type() == kPropTree && list->GetTree()) {
        list->GetTree()->GetChildren().ForEach([&](const auto& entry) {
            int32_t id = 0;
            if (!EnumId("LandVehicleclasses", entry.name.CStr(), id) && !EnumId("SoldierTypes", entry.name.CStr(), id))
                return;
            templates[id] = AsFloat(*entry.value);
        });
    }
    if (const CPropValue* list = node.Find("anims"); list && list->Type() == kPropTree && list->GetTree()) {
        list->GetTree()->GetChildren().ForEach([&](const auto& entry) { anims[entry.name] = AsFloat(*entry.value); });
    }
}
