// One million calls of a two-argument function by its dotted path through MScriptHost::CallNow
// (error handler "debugtrap", the path walked part by part, arguments pushed from script
// arguments, the game context's slot base raised around the call) against the same call written
// by hand: two field reads, two pushes and lua_pcall (target: at most 2 times the hand-written
// call, and no heap allocation per call). Heap allocations are counted by the benchmark program's
// replacement of the global operator new.
#include "../support/HeapAllocations.h"
#include "script/ScriptContext.h"
#include "script/ScriptHost.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int64_t kCalls = 1000000;
constexpr const char* kScript = "Ships = {Move = function(speed, heading) Last = speed + heading end}";

void BM_CallNowDottedPath(benchmark::State& state) {
    MScriptHost host;
    host.Start();
    cScriptContext context;
    context.SetState(host.State()->Get());
    host.SetScriptContext(&context);
    host.State()->DoString(kScript, nullptr, nullptr, 2);
    const cString path("Ships.Move");
    cScriptValueArray arguments;
    arguments.Add(cScriptArg::FromNumber(12.5f));
    arguments.Add(cScriptArg::FromNumber(90));
    const int64_t before = HeapAllocations();
    for (auto _ : state)
        host.CallNow(nullptr, path, &arguments, 0, 0, nullptr, false);
    state.counters["heapAllocsPerCall"] =
        static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CallNowDottedPath)->Iterations(kCalls);

void BM_CallByHand(benchmark::State& state) {
    MScriptHost host;
    host.Start();
    host.State()->DoString(kScript, nullptr, nullptr, 2);
    lua_State* lua = host.State()->Get();
    for (auto _ : state) {
        lua_getfield(lua, LUA_GLOBALSINDEX, "Ships");
        lua_getfield(lua, -1, "Move");
        lua_remove(lua, -2);
        lua_pushnumber(lua, 12.5f);
        lua_pushnumber(lua, 90);
        lua_pcall(lua, 2, 0, 0);
    }
}
BENCHMARK(BM_CallByHand)->Iterations(kCalls);

} // namespace
