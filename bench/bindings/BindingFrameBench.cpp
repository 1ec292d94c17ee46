// One million calls of the script function GetPosition(entity) through the binding frame (context
// attach, frame, "Ptr" and "ID" checked against the live entity, vector result) against a
// hand-written C function that reads "Ptr" and pushes the same table (target: within 1.5 times
// the hand-written call, and no heap allocation per call).
#include "../support/HeapAllocations.h"
#include "app/Game.h"
#include "script/ScriptHost.h"
#include "script/ScriptState.h"
#include "bindings/ScriptFunctionTable.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <benchmark/benchmark.h>

#include <lua.hpp>

namespace {

constexpr int64_t kCalls = 1000000;
constexpr int32_t kCallsPerChunk = 1000;

int HandGetPosition(lua_State* lua) {
    lua_getfield(lua, 1, "Ptr");
    auto* entity = static_cast<SEntity*>(lua_touserdata(lua, -1));
    lua_pop(lua, 1);
    if (!entity) return 0;
    const cVector3 p = entity->GetWorldPosition();
    lua_createtable(lua, 0, 3);
    lua_pushnumber(lua, p.x);
    lua_setfield(lua, -2, "x");
    lua_pushnumber(lua, p.y);
    lua_setfield(lua, -2, "y");
    lua_pushnumber(lua, p.z);
    lua_setfield(lua, -2, "z");
    return 1;
}

// A game with a started script host, one entity in a world, and the chunk that calls the function
// kCallsPerChunk times on the entity's table.
class cBenchGame {
public:
    explicit cBenchGame(const char* function) {
        game.ScriptHost()->SetFunctionTable(ScriptFunctionTable);
        game.ScriptHost()->Start();
        lua = game.ScriptHost()->State()->Get();
        game.Context().SetState(lua);
        game.world.worldObjects = std::make_unique<WorldOperator>();
        luaL_dostring(lua, "thisTable = thisTable or {}");
        lua_register(lua, "HandGetPosition", HandGetPosition);
        auto* entity = new SGameEntity(true, 0);
        cMatrix4 local;
        local.SetTranslation({1, 2, 3});
        entity->AddToScene(nullptr, game.world.worldObjects.get(), local);
        SEntity::InitOne(entity, false);
        const std::string chunk = std::string("local e = thisTable['") + entity->Key().CStr() +
                                  "'] local f = " + function + " return function() for i = 1, " +
                                  std::to_string(kCallsPerChunk) + " do f(e) end end";
        luaL_dostring(lua, chunk.c_str());
        loop = luaL_ref(lua, LUA_REGISTRYINDEX);
    }
    ~cBenchGame() { game.world.worldObjects.reset(); }

    void RunChunk() {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, loop);
        lua_call(lua, 0, 0);
    }

private:
    GGame game{""};
    lua_State* lua = nullptr;
    int loop = LUA_NOREF;
};

void Run(benchmark::State& state, const char* function) {
    cBenchGame bench(function);
    const int64_t before = HeapAllocations();
    for (auto _ : state)
        bench.RunChunk();
    state.SetItemsProcessed(state.iterations() * kCallsPerChunk);
    state.counters["heapAllocsPerCall"] =
        static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations() * kCallsPerChunk);
}

void BM_GetPositionThroughTheFrame(benchmark::State& state) {
    Run(state, "GetPosition");
}
BENCHMARK(BM_GetPositionThroughTheFrame)->Iterations(kCalls / kCallsPerChunk)->Unit(benchmark::kMillisecond);

void BM_GetPositionByHand(benchmark::State& state) {
    Run(state, "HandGetPosition");
}
BENCHMARK(BM_GetPositionByHand)->Iterations(kCalls / kCallsPerChunk)->Unit(benchmark::kMillisecond);

} // namespace
