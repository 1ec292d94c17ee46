// Script functions that load vehicle classes ahead of their first use, mark the side that uses
// them, release them again and ask whether a class stands in for another.
#include "bindings/BindingFrame.h"
#include "net/PlayerRecord.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/classes/VehicleClassUsage.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

#include <string>
#include <utility>
#include <strings.h>
#include <vector>

namespace {

constexpr int32_t kPlaneKind = 15;

// Races 1 and 4 are side 1, every other race side 0.
int32_t SideOfRace(int32_t race) {
    return GetVehicleClassSide(race);
}

cIdReplacementTable& Table() {
    return *cIdReplacementTable::GetOrCreate();
}

// Every loaded vehicle class goes, with the side-use table; the substitutions go back to none
// unless the scene is being reloaded, which keeps the mission's.
void ReleaseClasses() {
    const cGameFlow* flow = GetGameFlow();
    Table().Release(flow && flow->State() == cGameFlow::kStateReloadScene);
}

void DrawLoadingFrame() {
    if (cGameFlow* flow = GetGameFlow()) flow->DrawLoadingFrame();
}

// Draws a loading frame, loads the class and releases every class again; true for a plane class.
bool LoadAndRelease(int32_t index) {
    DrawLoadingFrame();
    const MVehicleClass* cls = GetVehicleClass(index, true);
    const bool plane = cls && cls->IsKindOf(kPlaneKind);
    ReleaseClasses();
    return plane;
}

} // namespace

// Each index is marked used by the side of its class's race (when it names one) and loaded.
SCRIPT_BINDING(PrepareClass) {
    cScriptValue globals = f.Context().Globals();
    for (int32_t k = 0; k < f.Count(); ++k) {
        const int32_t index = f.Integer(k);
        if (!cIdReplacementTable::IsValidClass(index)) continue;
        const std::string path = "VehicleClass." + std::to_string(index) + ".Race";
        cScriptValue race;
        bool found = false;
        globals.FieldPath(race, path.c_str(), found);
        int32_t raceNumber = 0;
        if (found && race.GetWholeNumber(raceNumber)) MarkVehicleClassUsed(index, SideOfRace(raceNumber));
        GetVehicleClass(index, true);
    }
    return 0;
}

SCRIPT_BINDING(IsClassChanged) {
    f.PushBool(Table().IsClassChanged(f.Integer(0)));
    return f.Results();
}

// The slot of the class that plays the index is emptied; a class outside the table is refused
// rather than growing the slots to it.
SCRIPT_BINDING(UnloadClass) {
    cIdReplacementTable& table = Table();
    for (int32_t k = 0; k < f.Count(); ++k) {
        const int32_t index = f.Integer(k);
        if (!cIdReplacementTable::IsValidClass(index)) continue;
        const int32_t slot = table.Forward(index);
        if (table.ClassSlots().Count() < slot + 1) table.ClassSlots().Resize(slot + 1);
        table.ClassSlots().Set(slot, nullptr);
    }
    return 0;
}

// A developer check: every class of "VehicleClass" (or the one given) is loaded on its own, a plane
// class once for each side, and all classes are released after each load.
SCRIPT_BINDING(class_enumeration) {
    PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr;
    cScriptValue classes = f.Context().Globals().Field("VehicleClass");
    if (f.Has(0)) {
        const int32_t index = f.Integer(0);
        if (cIdReplacementTable::IsValidClass(index)) LoadAndRelease(index);
    } else if (classes.IsTable()) {
        // Collected first: a class load may touch the table being walked.
        std::vector<std::pair<int32_t, bool>> entries;
        cScriptValue key, entry;
        for (bool more = classes.First(key, entry); more; more = classes.Next(key, entry)) {
            const int32_t index = key.ToInt();
            if (!cIdReplacementTable::IsValidClass(index) || !entry.IsTable()) continue;
            const char* type = entry.Field("Type").ToString();
            const bool land = type && (strcasecmp(type, "LandVehicle") == 0 || strcasecmp(type, "LandFort") == 0 ||
                                       strcasecmp(type, "CommandBuilding") == 0);
            entries.emplace_back(index, land);
        }
        for (const auto& [index, land] : entries) {
            // A land class is only counted off with a frame: it is loaded with its island.
            if (land) {
                DrawLoadingFrame();
                continue;
            }
            if (local) local->party = 0;
            if (!LoadAndRelease(index)) continue;
            // A plane class reads other files for the side that flies it: the other side's too.
            if (local) local->party = 1;
            LoadAndRelease(index);
        }
    }
    DrawLoadingFrame();
    return 0;
}
