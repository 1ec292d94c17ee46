// Runs the input as the ship tuning file in a sandbox (instruction and memory limits), then reads
// its "ShipGlobals" table into the tuning object and asks the queries on it.
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/naval/ShipGlobals.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath)) return 0;
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(context.State(), reinterpret_cast<const char*>(data), size, "ShipGlobals.lua")) return 0;
    MShipGlobals* globals = GetShipGlobals();
    globals->Read(context.Globals().Field("ShipGlobals"));
    for (int32_t c = 0; c < 10; ++c) {
        const float accuracy = globals->GetHitAccuracy(c, 120.0f, 0.45f);
        if (!(accuracy == accuracy) && globals->AccuracyTableOf(c) == nullptr) __builtin_trap();
        globals->GetAccuracyRange(c, -5.0f, 1000.0f, 0.5f);
    }
    globals->GetRightOfWayValue(static_cast<const SEntity*>(nullptr));
    return 0;
}
