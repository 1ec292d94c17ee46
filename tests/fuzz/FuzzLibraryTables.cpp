// Runs the input in a sandbox (instruction and memory limits) as the libraries' unit, power-up and
// tutorial files and reads their "UnitLib", "PowerupClasses" and "TutorialLib" tables and a
// "NoseArt" table; the lists hold at most their groups' capped items (the nose arts at most their
// 1,000 positions), and the lookups answer for any class, name or group.
#include "screens/frontend/Achievements.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <array>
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
    library.ReadTutorialLibrary(context.Globals().Field("TutorialLib"));
    library.ReadNoseArtLibrary(context.Globals().Field("NoseArt"));
    if (library.TutorialEntries().size() >
        static_cast<size_t>(GIAchievements::kTutorialGroups) * static_cast<size_t>(GIAchievements::kMaxItems))
        __builtin_trap();
    if (library.NoseArtEntries().size() > static_cast<size_t>(GIAchievements::kNoseArtPositions)) __builtin_trap();
    for (const LibraryEntry& entry : library.TutorialEntries())
        if (entry.group < 0 || entry.group >= GIAchievements::kTutorialGroups) __builtin_trap();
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
    library.IsTutorialUnlisted(3);
    cString image;
    std::array<float, 4> uv{};
    library.GetNoseArtImage(image, uv);
    return 0;
}
