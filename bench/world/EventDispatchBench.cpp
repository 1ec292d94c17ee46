// "hit" events raised through the warning manager with 0, 1, 10 and 100 script listeners, all of
// them matching or none, against calling the same Lua callbacks by hand with lua_pcall and the same
// eight arguments. Target: within 2 times the hand-written calls when every listener matches; with
// none matching, no script argument list is built and nothing is allocated (heapAllocsPerEvent 0).
#include "../support/HeapAllocations.h"
#include "app/Game.h"
#include "bindings/ScriptFunctionTable.h"
#include "core/SingletonRegistry.h"
#include "script/ScriptHost.h"
#include "script/ScriptState.h"
#include "world/WarningManager.h"
#include "world/entity/GameEntity.h"
#include "world/update/WorldClock.h"

#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <string>

namespace {

constexpr const char* kCallback = "function Heard(target, device, attacker, kind, player, damage, fire, leak)"
                                  " Count = Count + 1 end\nCount = 0";

// A game whose script host runs the listeners' callbacks, with the listeners registered.
struct EventGame {
    explicit EventGame(int32_t listeners, bool matching) {
        DropWarningManager();
        game.ScriptHost()->SetFunctionTable(ScriptFunctionTable);
        game.ScriptHost()->Start();
        game.Context().SetState(game.ScriptHost()->State()->Get());
        game.ScriptHost()->SetScriptContext(&game.Context());
        lua_State* lua = game.ScriptHost()->State()->Get();
        luaL_dostring(lua, kCallback);
        // The non-matching listeners wait for a victim that never appears.
        const std::string filter = matching ? "" : ", target = {4000}";
        for (int32_t i = 0; i < listeners; ++i) {
            const std::string line =
                "AddListener('hit', 'L" + std::to_string(i) + "', {callback = 'Heard'" + filter + "})";
            luaL_dostring(lua, line.c_str());
        }
        warnings = GetWarningManager();
    }
    // The manager outlives the game; each run starts from a fresh one, so that no listener of an
    // earlier run and no game-over switch of an earlier game is left in it.
    ~EventGame() { DropWarningManager(); }
    static void DropWarningManager() {
        WarningManager* manager = WarningManager::Instance();
        cSingletonRegistry* registry = FindSingletonRegistry();
        if (!manager || !registry || !registry->Contains(manager)) return;
        registry->Remove(manager);
        delete manager;
    }
    // How many times the callback ran since the game was made.
    double Calls() {
        lua_State* lua = game.ScriptHost()->State()->Get();
        lua_getfield(lua, LUA_GLOBALSINDEX, "Count");
        const double count = lua_tonumber(lua, -1);
        lua_pop(lua, 1);
        return count;
    }
    GGame game{""};
    WarningManager* warnings = nullptr;
};

void BM_HitEvents(benchmark::State& state) {
    EventGame events(static_cast<int32_t>(state.range(0)), state.range(1) != 0);
    // A bomb hit is never spaced by the manager's repeat rule, so every event reaches the listeners.
    SGameEntity victim(true, 0);
    HitReport hit{&victim, nullptr, nullptr, 9, 2, 10.0f, 0.5f, 0.25f};
    float time = 0.0f;
    const int64_t before = HeapAllocations();
    for (auto _ : state) {
        time += 0.05f;
        SetWorldTime(time);
        events.warnings->OnHit(hit);
    }
    state.counters["heapAllocsPerEvent"] =
        static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
    // The callbacks that really ran per event: the listeners' count when they match, else 0.
    state.counters["callsPerEvent"] = events.Calls() / static_cast<double>(state.iterations());
}

void BM_DirectCalls(benchmark::State& state) {
    EventGame events(0, false);
    lua_State* lua = events.game.ScriptHost()->State()->Get();
    const int64_t count = state.range(0);
    for (auto _ : state) {
        for (int64_t i = 0; i < count; ++i) {
            lua_getfield(lua, LUA_GLOBALSINDEX, "Heard");
            lua_pushnil(lua);
            lua_pushnil(lua);
            lua_pushnil(lua);
            lua_pushstring(lua, "BOMB");
            lua_pushnumber(lua, 2);
            lua_pushnumber(lua, 10.0f);
            lua_pushnumber(lua, 0.5f);
            lua_pushnumber(lua, 0.25f);
            lua_pcall(lua, 8, 0, 0);
        }
    }
    state.counters["callsPerEvent"] = events.Calls() / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_HitEvents)->ArgsProduct({{0, 1, 10, 100}, {0, 1}});
BENCHMARK(BM_DirectCalls)->Arg(1)->Arg(10)->Arg(100);
