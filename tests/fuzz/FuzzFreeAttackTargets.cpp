// Runs the input as the squadrons' free-attack list file in a sandbox (instruction and memory
// limits), reads its "AttackLists" table into the eight lists and asks every list's priority of an
// entity of every type.
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/air/squadron/FreeAttackTargetLists.h"
#include "world/entity/Entity.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath)) return 0;
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(context.State(), reinterpret_cast<const char*>(data), size, "SquadronFreeAttackTargets.lua"))
        return 0;
    FreeAttackTargetLists lists(false);
    lists.LoadFrom(context.Globals().Field("AttackLists"));
    SEntity probe;
    for (int32_t kind = -1; kind <= FreeAttackTargetLists::kKindCount; ++kind) {
        const int32_t n = static_cast<int32_t>(lists.List(kind).size());
        if (n > FreeAttackTargetLists::kMaxEntries) __builtin_trap();
        for (int32_t code = 0; code < EntityType::kCount; ++code) {
            probe.SetTypeCode(code);
            const int32_t priority = lists.Priority(kind, &probe);
            if (priority < 0 || priority > n) __builtin_trap();
        }
    }
    return 0;
}
