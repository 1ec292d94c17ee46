// Stores the input as the plane tuning data file, runs it in the sandbox of saved text (an
// instruction budget and a memory cap, data only) and reads the "PlaneGlobals" table it defined
// into a tuning record, every section and key.
#include "FuzzFiles.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/air/PlaneGlobals.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StoreInput(MPlaneGlobals::kFileName, data, size);
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath)) return 0;
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.RunFile(context.State(), MPlaneGlobals::kFileName, false)) return 0;
    MPlaneGlobals* globals = GetPlaneGlobals();
    {
        const cScriptValue table = context.Globals().Field("PlaneGlobals");
        globals->ReadTable(table);
    }
    DestroyPlaneGlobals();
    return 0;
}
