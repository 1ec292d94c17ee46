// Runs the input as the bots' tuning file in a sandbox (instruction and memory limits), builds the
// bot classes from its "Robots" table and reads every kind at levels inside and outside 0..5.
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/BotClass.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

template <class Class> void Touch(const Class* kind) {
    if (!kind) __builtin_trap();
    for (int32_t level = -2; level <= 7; ++level)
        static_cast<void>(kind->Params(level));
    // Every level that survived the load is finite and within its kind's checks, or is the kind's
    // empty-table record.
    if (std::isnan(kind->noTargetTimeUntilRest) || kind->noTargetTimeUntilRest < 0.0f) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath)) return 0;
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(context.State(), reinterpret_cast<const char*>(data), size, "Robots.lua")) return 0;
    LoadRobotsFrom(context.Globals().Field("Robots"));
    const BotClassKinds& kinds = GetBotClassKinds();
    Touch(kinds.pilot);
    Touch(kinds.tailGunner);
    Touch(kinds.aaFlak);
    Touch(kinds.aaGunner);
    Touch(kinds.artillerySubDirector);
    Touch(kinds.artilleryGunner);
    Touch(kinds.torpedo);
    Touch(kinds.depthCharge);
    for (int32_t level = 0; level < MBotClass::kLevelCount; ++level)
        if (kinds.aaFlak->IsLevelValid(level) != kinds.aaFlak->Params(level).IsValid()) __builtin_trap();
    ReleaseBotClasses();
    return 0;
}
