#include "units/traffic/TrafficParams.h"

#include "core/DebugLog.h"
#include "script/proptree/Enum.h"
#include "script/proptree/EnumLibrary.h"
#include "script/proptree/PropTree.h"
#include "script/proptree/PropValue.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/debris/SoldierClass.h"

namespace {

const CEnum* FindEnum(const char* enumeration) {
    const CEnumLibrary* library = GetEnumLibrary();
    return library ? library->Find(enumeration) : nullptr;
}

// The value's integer word; false (with a log line) for a fraction, a text or a block, which a
// record must not take as a count or an index.
bool IntegerOf(const CPropValue& value, const char* key, int32_t& out) {
    const int32_t type = value.Type();
    if (type == kPropInt || type == kPropEnum || type == kPropBool) {
        out = value.GetInt();
        return true;
    }
    DebugPrintf("TrafficParams: \"%s\" is no integer: skipped", key);
    return false;
}

// A float taken directly, an integer converted; false (with a log line) for anything else.
bool FloatOf(const CPropValue& value, const char* key, float& out) {
    const int32_t type = value.Type();
    if (type == kPropFloat) {
        out = value.GetFloat();
        return true;
    }
    if (type == kPropInt || type == kPropEnum || type == kPropBool) {
        out = static_cast<float>(value.GetInt());
        return true;
    }
    DebugPrintf("TrafficParams: \"%s\" is no number: skipped", key);
    return false;
}

int32_t IntOr(const CPropTree& node, const char* key, int32_t fallback) {
    const CPropValue* value = node.Find(key);
    int32_t out = fallback;
    return value && IntegerOf(*value, key, out) ? out : fallback;
}

float FloatOr(const CPropTree& node, const char* key, float fallback) {
    const CPropValue* value = node.Find(key);
    float out = fallback;
    return value && FloatOf(*value, key, out) ? out : fallback;
}

const CPropTree* Subtree(const CPropTree& node, const char* key) {
    const CPropValue* list = node.Find(key);
    return list && list->Type() == kPropTree ? list->GetTree() : nullptr;
}

} // namespace

const char* TrafficEnumName(const char* enumeration, int32_t id) {
    const CEnum* found = FindEnum(enumeration);
    return found ? found->NameOf(id) : nullptr;
}

TrafficParams TrafficParams::SceneDefaults() {
    TrafficParams record;
    record.startPt = -1;
    record.endPt = -1;
    record.columns = 1;
    record.rowGap = 40.0f;
    record.columnGap = 10.0f;
    record.speed = 5.0f;
    return record;
}

void TrafficParams::CopyFrom(const TrafficParams& other) {
    if (&other == this) return;
    path = other.path;
    startPt = other.startPt;
    endPt = other.endPt;
    cyclic = other.cyclic;
    rowCount = other.rowCount;
    columns = other.columns;
    rowGap = other.rowGap;
    columnGap = other.columnGap;
    HP = other.HP;
    speed = other.speed;
    randomFactor = other.randomFactor;
    rowDev = other.rowDev;
    columnDev = other.columnDev;
    templates = other.templates;
    anims = other.anims;
}

void TrafficParams::ReadProperties(const CPropTree& node) {
    startPt = IntOr(node, "startPt", 0);
    endPt = IntOr(node, "endPt", 0);
    const CPropValue* loops = node.Find("cyclic");
    cyclic = loops && loops->Type() == kPropBool ? loops->GetBool() : (loops && IntOr(node, "cyclic", 0) != 0);
    rowCount = IntOr(node, "rowCount", 0);
    columns = IntOr(node, "columns", 1);
    rowGap = FloatOr(node, "rowGap", 40.0f);
    columnGap = FloatOr(node, "columnGap", 10.0f);
    HP = FloatOr(node, "HP", 0.0f);
    speed = FloatOr(node, "speed", 5.0f);
    randomFactor = FloatOr(node, "randomFactor", 0.0f);
    rowDev = FloatOr(node, "rowDev", 0.0f);
    columnDev = FloatOr(node, "columnDev", 0.0f);

    if (const CPropTree* list = Subtree(node, "templates")) {
        const CEnum* vehicles = FindEnum(kLandVehicleEnum);
        const CEnum* soldiers = FindEnum(kSoldierTypeEnum);
        list->GetChildren().ForEach([&](const auto& entry) {
            const char* name = entry.name.CStr();
            float weight = 0.0f;
            if (!FloatOf(*entry.value, name, weight)) return;
            int32_t id = 0;
            if (vehicles && vehicles->IdOf(name, id)) {
                GetVehicleClass(id, true);
            } else if (soldiers && soldiers->IdOf(name, id)) {
                MSoldierClass::Get(entry.name);
            } else {
                DebugPrintf("TrafficParams: template %s is no land vehicle class nor soldier type: skipped", name);
                return;
            }
            templates[id] = weight;
        });
    }
    if (const CPropTree* list = Subtree(node, "anims")) {
        list->GetChildren().ForEach([&](const auto& entry) {
            float weight = 0.0f;
            if (FloatOf(*entry.value, entry.name.CStr(), weight)) anims[entry.name] = weight;
        });
    }
}

void TrafficParams::ReadScript(const cScriptValue& table) {
    CPropTree tree;
    tree.LoadScriptTable(table);
    ReadProperties(tree);
}
