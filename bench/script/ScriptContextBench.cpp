// A 200 KB data script (a table of unit classes, as the data tables are written) run through a
// loader's private state: cScriptContext::Open with the base library, the fixed chunks and the
// prelude, DoBuffer and Close, all on the script memory pool; against the plain interpreter:
// luaL_newstate (glibc realloc), luaL_loadbuffer, lua_pcall and lua_close (target: at most 1.15
// times the plain run). The same through a context opened with the data script limits, as the
// loaders open theirs, against the context without them (target: at most 1.05 times).
#include "script/ScriptContext.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

const std::string& DataScript() {
    static const std::string script = [] {
        std::string text = "Units = {}\n";
        char entry[512];
        for (int i = 0; text.size() < 200 * 1024; ++i) {
            std::snprintf(entry, sizeof entry,
                          "Units[\"Unit_%d\"] = {\n  Name = \"unit %d\", Speed = %d.5, Armor = {%d, %d, %d},\n"
                          "  Weapons = {{Type = \"Gun\", Range = %d, Rate = 0.25}, {Type = \"Torpedo\", Range = %d}},\n"
                          "  Flags = {Ship = true, Submerged = false}, Crew = %d,\n}\n",
                          i, i, i % 40, i, i + 1, i + 2, 1000 + i, 3000 + i, 100 + i % 50);
            text += entry;
        }
        return text;
    }();
    return script;
}

void BM_DataScriptThroughContext(benchmark::State& state) {
    const std::string& script = DataScript();
    for (auto _ : state) {
        cScriptContext context;
        context.Open(cScriptContext::kMaskBase);
        const int32_t status = context.DoBuffer(script.data(), static_cast<int32_t>(script.size()));
        benchmark::DoNotOptimize(status);
        context.Close();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_DataScriptThroughContext)->Unit(benchmark::kMillisecond);

void BM_DataScriptThroughLimitedContext(benchmark::State& state) {
    const std::string& script = DataScript();
    for (auto _ : state) {
        cScriptContext context;
        context.Open(cScriptContext::kMaskBase, kDataScriptLimits);
        const int32_t status = context.DoBuffer(script.data(), static_cast<int32_t>(script.size()));
        benchmark::DoNotOptimize(status);
        context.Close();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_DataScriptThroughLimitedContext)->Unit(benchmark::kMillisecond);

void BM_DataScriptPlainLua(benchmark::State& state) {
    const std::string& script = DataScript();
    for (auto _ : state) {
        lua_State* lua = luaL_newstate();
        int status = luaL_loadbuffer(lua, script.data(), script.size(), "DoBuffer");
        if (status == 0) status = lua_pcall(lua, 0, LUA_MULTRET, 0);
        benchmark::DoNotOptimize(status);
        lua_close(lua);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_DataScriptPlainLua)->Unit(benchmark::kMillisecond);

} // namespace
