#include "units/classes/VehicleClassUsage.h"

#include "world/GameWorld.h"
#include "units/classes/IdReplacementTable.h"
#include "world/PlayerRecord.h"
#include "script/ClassTableRelease.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/classes/VehicleClass.h"
#include "script/GameScriptContext.h"

#include <algorithm>
#include <string>

namespace {

// The class that is never preloaded.
constexpr int32_t kNeverPreloaded = 684;

cScriptValue VehicleClassEntry(int32_t index) {
    cScriptContext* context = GetGameScriptContext();
    return context ? context->Globals().Field("VehicleClass").Index(index) : cScriptValue();
}

VehicleFamily FamilyOfType(const cString& type) {
    const VehicleKindInfo* info = GetVehicleKindInfo(FindVehicleKind(type.CStr()));
    return info ? info->family : VehicleFamily::Direct;
}

void GrowUsageFlags(std::vector<std::array<uint8_t, 3>>& flags, int32_t count) {
    if (static_cast<int32_t>(flags.size()) < count) flags.resize(static_cast<size_t>(count), {0, 0, 0});
}

void AppendOnce(std::vector<int32_t>& list, int32_t index) {
    if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
}

} // namespace

int32_t GetVehicleClassSide(int32_t race) {
    return race == 1 || race == 4 ? 1 : 0;
}

void MarkVehicleClassUsed(int32_t index, int32_t side) {
    if ((side != 0 && side != 1) || !cIdReplacementTable::IsValidClass(index)) return;
    cIdReplacementTable* table = GetIdReplacementTable();
    const int32_t m = table->Forward(index);
    GrowUsageFlags(table->UsageFlags(), m + 1);
    table->UsageFlags()[static_cast<size_t>(m)][static_cast<size_t>(side)] = 1;
}

bool IsEnemyVehicleClass(int32_t index) {
    const PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr;
    if (!local || !cIdReplacementTable::IsValidClass(index)) return false;
    // Parties are 0 to 2; a record outside them has no byte to ask.
    if (local->party < 0 || local->party > 2) return false;
    cIdReplacementTable* table = GetIdReplacementTable();
    GrowUsageFlags(table->UsageFlags(), index + 1);
    return table->UsageFlags()[static_cast<size_t>(index)][static_cast<size_t>(local->party)] == 0;
}

cString GetVehicleClassBlockName(int32_t index) {
    const int32_t m = cIdReplacementTable::IsValidClass(index) ? GetIdReplacementTable()->Forward(index) : index;
    cString name("Class_");
    if (cIdReplacementTable::IsValidClass(m)) {
        const cScriptValue entry = VehicleClassEntry(m);
        cString type;
        entry.Field("Type").ToStringOr(type, "");
        if (FamilyOfType(type) == VehicleFamily::Plane) {
            MarkVehicleClassUsed(m, GetVehicleClassSide(entry.Field("Race").ToIntOr(0)));
            name.Append(IsEnemyVehicleClass(m) ? cString("enemy_") : cString("own_"));
        }
    }
    name.AppendInt(m);
    return name;
}

void RequestVehicleClassPreload(int32_t index) {
    if (!cIdReplacementTable::IsValidClass(index)) return;
    cIdReplacementTable* table = GetIdReplacementTable();
    AppendOnce(table->PreloadRequests(), table->Forward(index));
}

void AddVehicleClassToPreload(int32_t index) {
    if (!cIdReplacementTable::IsValidClass(index)) return;
    AppendOnce(GetIdReplacementTable()->PreloadList(), index);
}

void CollectVehicleClassPreload(int32_t index) {
    if (!cIdReplacementTable::IsValidClass(index)) return;
    const int32_t m = GetIdReplacementTable()->Forward(index);
    if (m == kNeverPreloaded) return;
    const cScriptValue entry = VehicleClassEntry(m);
    cString type;
    entry.Field("Type").ToStringOr(type, "");
    const int32_t landingShip = entry.Field("LandingShip").ToIntOr(0);
    if (landingShip != 0) AddVehicleClassToPreload(landingShip);
    AddVehicleClassToPreload(m);
    if (FamilyOfType(type) != VehicleFamily::Ship) return;
    cScriptContext* context = GetGameScriptContext();
    if (!context) return;
    const std::string path = "VehicleClass." + std::to_string(m) + ".Catapult.LaunchedClass";
    cScriptValue launched;
    bool found = false;
    context->Globals().FieldPath(launched, path.c_str(), found);
    const int32_t launchedClass = found ? launched.ToIntOr(-1) : -1;
    if (launchedClass >= 0) AddVehicleClassToPreload(launchedClass);
}

void ExpandVehicleClassPreloadRequests() {
    // Collecting reads only the table: the requests do not change meanwhile.
    const std::vector<int32_t> requests = GetIdReplacementTable()->PreloadRequests();
    for (const int32_t index : requests)
        CollectVehicleClassPreload(index);
}

const std::vector<int32_t>& GetVehicleClassPreloadList() {
    return GetIdReplacementTable()->PreloadList();
}

const std::vector<int32_t>& GetVehicleClassPreloadRequests() {
    return GetIdReplacementTable()->PreloadRequests();
}

std::vector<cString> GetVehicleClassPreloadBlockNames() {
    std::vector<cString> names;
    for (const int32_t index : GetIdReplacementTable()->PreloadList())
        names.push_back(GetVehicleClassBlockName(index));
    return names;
}

void ClearVehicleClassPreload() {
    cIdReplacementTable* table = GetIdReplacementTable();
    table->PreloadRequests().clear();
    table->PreloadList().clear();
}

void ReleaseUnloadedVehicleClasses() {
    ReleaseUnbuiltEntries(GetGameScriptContext(), "VehicleClass");
}
