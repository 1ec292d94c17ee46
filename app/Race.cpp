#include "app/Race.h"

#include "core/DebugLog.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <memory>
#include <vector>

namespace {

constexpr const char* kRacesFile = "Scripts\\datatables\\Races.lua";

std::vector<std::unique_ptr<MRace>>& Races() {
    static std::vector<std::unique_ptr<MRace>> races;
    return races;
}

} // namespace

void MRace::Load(const cScriptValue& value) {
    cScriptValue nameValue = value.Field("Name");
    const char* text = nameValue.IsString() ? nameValue.ToString() : nullptr;
    name.AssignText(text);
    cScriptValue colorValue = value.Field("Color");
    for (int32_t i = 0; i < 3; ++i) {
        cScriptValue element = colorValue.IsTable() ? colorValue.Index(i + 1) : cScriptValue();
        color[i] = element.IsNumber() ? element.ToFloat() : 0.0f;
    }
    loaded = 1;
}

void LoadRaces() {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBase, kDataScriptLimits)) return;
    context.RunFileAll(kRacesFile, false);
    {
        cScriptValue races = context.Globals().Field("Races");
        std::vector<std::unique_ptr<MRace>>& slots = Races();
        cScriptValue key;
        cScriptValue value;
        for (bool more = races.First(key, value); more; more = races.Next(key, value)) {
            int32_t index = -1;
            if (!key.GetWholeNumber(index) || index < 0 || index >= kMaxRaceCount) {
                DebugPrintf("Races: skipped the entry with key %s: not a race index from 0 to %d", key.ToText().CStr(),
                            kMaxRaceCount - 1);
                continue;
            }
            if (!value.IsTable()) {
                DebugPrintf("Races: skipped race %d: its entry is not a table", index);
                continue;
            }
            if (static_cast<int32_t>(slots.size()) < index + 1) slots.resize(static_cast<size_t>(index) + 1);
            slots[static_cast<size_t>(index)] = std::make_unique<MRace>(index);
            slots[static_cast<size_t>(index)]->Load(value);
        }
    }
    context.Close();
}

void DestroyRaces() {
    for (std::unique_ptr<MRace>& slot : Races())
        slot.reset();
}

MRace* GetRace(int32_t index) {
    const std::vector<std::unique_ptr<MRace>>& slots = Races();
    if (index < 0 || index >= static_cast<int32_t>(slots.size())) return nullptr;
    return slots[static_cast<size_t>(index)].get();
}

int32_t GetRaceSlotCount() {
    return static_cast<int32_t>(Races().size());
}
