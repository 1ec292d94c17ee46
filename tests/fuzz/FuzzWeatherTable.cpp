// Runs the input as the weather table in a sandbox (instruction and memory limits) and reads its
// "Weathers" records as the lobby does: every record has as many text keys as sub-scene ids, and
// counting and choosing a scene's weathers stays inside them.
#include "screens/multiplayer/MultiGameLobby.h"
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
    if (!runner.Run(context.State(), reinterpret_cast<const char*>(data), size, "Weather.lua")) return 0;
    const std::vector<WeatherRecord> records = GIMultiGameLobby::ReadWeatherTable(context.Globals().Field("Weathers"));
    for (const WeatherRecord& record : records)
        if (record.subSceneIds.size() != record.textKeys.size()) __builtin_trap();
    return 0;
}
