#include "units/classes/VehicleClassRegistry.h"

#include "script/GameScriptContext.h"
#include "units/classes/IdReplacementTable.h"
#include "core/DebugLog.h"
#include "files/FileBlock.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassUsage.h"

#include <algorithm>

namespace {

cScriptValue VehicleClassTable() {
    cScriptContext* context = GetGameScriptContext();
    return context ? context->Globals().Field("VehicleClass") : cScriptValue();
}

// Removes the class from the list of classes being built when the build ends, however it ends.
class cBuildingMark {
public:
    cBuildingMark(std::vector<int32_t>& building, int32_t index) : building(building) { building.push_back(index); }
    ~cBuildingMark() { building.pop_back(); }
    cBuildingMark(const cBuildingMark&) = delete;
    cBuildingMark& operator=(const cBuildingMark&) = delete;

private:
    std::vector<int32_t>& building;
};

// Builds, loads and prepares the class of entry m, and stores it in slot m; null when the entry
// names no kind.
MVehicleClass* BuildVehicleClass(cIdReplacementTable& table, int32_t m, bool markUsed) {
    cIdReplacementTable::LoadState& loads = table.ClassLoads();
    const cScriptValue entry = VehicleClassTable().Index(m);
    cString type;
    entry.Field("Type").ToStringOr(type, "");
    const int32_t landingShip = entry.Field("LandingShip").ToIntOr(0);
    if (landingShip != 0) GetVehicleClass(landingShip, true);
    if (entry.IsTable()) {
        entry.SetFieldInt("ID", m);
        entry.SetFieldBool("Got", true);
    }
    const VehicleKind kind = FindVehicleKind(type.CStr());
    if (kind == VehicleKind::None) return nullptr;
    cRefPtr<MVehicleClass> created;
    created.Attach(CreateVehicleClassOfKind(kind));
    if (!created) return nullptr;

    if (markUsed) MarkVehicleClassUsed(m, GetVehicleClassSide(entry.Field("Race").ToIntOr(0)));
    created->SetClassIndex(m);
    created->SetTypeName(type);
    created->SetEngineCount(entry.Field("NumEngines").ToIntOr(0));

    cRefPtr<cFileBlock> block;
    if (loads.nesting == 0 && !created->IsKindOf(25) && !created->IsKindOf(27))
        block.Attach(new cFileBlock(GetVehicleClassBlockName(m), loads.vehicleLog));
    ++loads.nesting;
    created->LoadClass(entry);
    table.ClassSlots().Set(m, created.Get());
    created->Prepare(false);
    block.Reset();
    created->Validate();
    --loads.nesting;

    if (created->IsKindOf(6) && created->catapultLaunchedClass != -1) {
        const bool log = loads.vehicleLog;
        loads.vehicleLog = false;
        GetVehicleClass(created->catapultLaunchedClass, true);
        loads.vehicleLog = log;
    }
    return table.GetClassSlot(m);
}

} // namespace

MVehicleClass* GetVehicleClass(int32_t index, bool markUsed) {
    if (!cIdReplacementTable::IsValidClass(index)) return nullptr;
    cIdReplacementTable* table = GetIdReplacementTable();
    if (!table) return nullptr;
    const int32_t m = table->Forward(index);
    cVehicleClassRefArray& slots = table->ClassSlots();
    if (slots.Count() < m + 1) slots.Resize(m + 1);
    if (MVehicleClass* existing = slots.Get(m)) return existing;

    std::vector<int32_t>& building = table->ClassLoads().building;
    if (std::find(building.begin(), building.end(), m) != building.end()) {
        // A "LandingShip" chain that leads back to a class being built would never end.
        DebugPrintLine("VehicleClass %d: its landing-ship chain returns to it; no class", m);
        return nullptr;
    }
    cBuildingMark mark(building, m);
    return BuildVehicleClass(*table, m, markUsed);
}

MVehicleClass* GetVehicleClassIfDefined(int32_t index) {
    if (!cIdReplacementTable::IsValidClass(index) || !VehicleClassTable().Index(index).IsTable()) return nullptr;
    return GetVehicleClass(index, true);
}

MVehicleClass* FindVehicleClassByName(const cString& name) {
    if (cIdReplacementTable* table = cIdReplacementTable::Instance()) {
        cVehicleClassRefArray& slots = table->ClassSlots();
        for (int32_t i = 0; i < slots.Count(); ++i)
            if (MVehicleClass* found = slots.Get(i); found && found->Name().EqualsNoCaseStr(name)) return found;
    }
    const cScriptValue classes = VehicleClassTable();
    cScriptValue key, value;
    for (bool more = classes.First(key, value); more; more = classes.Next(key, value)) {
        int32_t index = 0;
        if (!key.IsNumber() || !key.GetWholeNumber(index) || !value.IsTable()) continue;
        const cScriptValue entryName = value.Field("Name");
        if (entryName.IsString() && cString(entryName.ToString()).EqualsNoCaseStr(name))
            return GetVehicleClass(index, true);
    }
    return nullptr;
}

int32_t GetVehicleClassSavedId(const MVehicleClass* vehicleClass) {
    if (!vehicleClass) return 0;
    return GetIdReplacementTable()->Reverse(vehicleClass->ClassIndex());
}

void DropVehicleClass(int32_t index) {
    if (cIdReplacementTable* table = cIdReplacementTable::Instance())
        if (cIdReplacementTable::IsValidClass(index)) table->ClassSlots().Set(index, nullptr);
}

void ResetVehicleClasses() {
    if (cIdReplacementTable* table = cIdReplacementTable::Instance()) {
        table->ClassSlots().Resize(0);
        table->UsageFlags().clear();
    }
}

bool GetVehicleLogFlag() {
    return GetIdReplacementTable()->ClassLoads().vehicleLog;
}

void SetVehicleLogFlag(bool on) {
    GetIdReplacementTable()->ClassLoads().vehicleLog = on;
}
