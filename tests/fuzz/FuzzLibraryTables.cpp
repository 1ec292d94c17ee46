// Runs the input in a sandbox (instruction and memory limits) as the libraries' unit and power-up
// files and reads their "UnitLib" and "PowerupClasses" tables; the lists hold at most their groups'
// capped items, and the pictures' lookups answer for any class or name.
#include "screens/frontend/Achievements.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBase)) return 0;
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(context.State(), reinterpret_cast<const char*>(data), size, "UnitLib.lua")) return 0;
    GIAchievements library;
    library.ReadUnitLibrary(context.Globals().Field("UnitLib"));
    library.ReadPowerUpLibrary(context.Globals().Field("PowerupClasses"));
    if (library.UnitEntries().size() >
        static_cast<size_t>(GIAchievements::kUnitGroups) * static_cast<size_t>(GIAchievements::kMaxItems))
        __builtin_trap();
    if (library.PowerUpEntries().size() >
        static_cast<size_t>(GIAchievements::kPowerUpGroups) * static_cast<size_t>(GIAchievements::kMaxItems))
        __builtin_trap();
    for (const LibraryEntry& entry : library.UnitEntries())
        if (library.FindUnitEntry(entry.id) == nullptr || entry.group < 0 || entry.group >= GIAchievements::kUnitGroups)
            __builtin_trap();
    library.SetUnitImage(7, nullptr);
    library.SetPowerUpImage(cString("Repair"), nullptr);
    return 0;
}
