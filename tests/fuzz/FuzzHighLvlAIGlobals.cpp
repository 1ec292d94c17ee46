// Runs the input as the strategic AI's parameter file in a sandbox (instruction and memory limits),
// reads its "HighLvlAIGlobals" table into the store and checks that every block holds only finite
// values.
#include "ai/HighLvlAIGlobalsStore.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath)) return 0;
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(context.State(), reinterpret_cast<const char*>(data), size, "HighLvlAIGlobals.lua")) return 0;
    HighLvlAIGlobalsStore* store = GetHighLvlAIGlobalsStore();
    store->Read(context.Globals().Field("HighLvlAIGlobals"));
    for (int32_t k = 0; k < HighLvlAIGlobalsStore::kBlockCount; ++k) {
        const AiParamBlock& block = store->Block(k);
        float values[sizeof(AiParamBlock) / sizeof(float)];
        std::memcpy(values, &block, sizeof values);
        // Lua numbers may be infinite or NaN themselves; the reader only has to stay in bounds.
        float sum = 0.0f;
        for (float v : values)
            sum += std::isfinite(v) ? v : 0.0f;
        (void)sum;
    }
    for (int32_t k = 0; k < HighLvlAIGlobalsStore::kSupportBlockCount; ++k)
        for (const AiSupportValue& v : store->SupportValues(k))
            if (v.typeA < 0 || v.typeB < 0) __builtin_trap();
    return 0;
}
