// Runs the input as saved Lua text (a profile, options or checkpoint file), then reads it through
// the file system as a scrambled control preset and runs what descrambling makes of it. Each run
// goes into a fresh target state, under a small instruction budget so that a looping text costs
// little time.
#include "FuzzFiles.h"
#include "script/SavedTextRunner.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cstddef>
#include <cstdint>

namespace {

void RunIn(cSavedTextRunner& runner, const uint8_t* data, size_t size, bool asPreset) {
    lua_State* target = luaL_newstate();
    if (!target) return;
    if (asPreset) {
        StoreInput("fuzz.preset", data, size);
        runner.RunFile(target, "fuzz.preset", true);
    } else {
        runner.Run(target, reinterpret_cast<const char*>(data), size, "fuzz");
    }
    lua_close(target);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    RunIn(runner, data, size, false);
    RunIn(runner, data, size, true);
    return 0;
}
