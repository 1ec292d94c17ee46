// Runs the input as Lua text (with an instruction and a memory limit) and hands the tables it
// leaves to the traffic's script readers: every value of the global "troops" to the landing-troop
// type reader, the global "flotsam" to TempAddFloatsam and "anim" to TempAddAnim (the script rows
// of the flotsam fields and animated props), whose items are then stepped once and removed by
// the tag the table gave.
#include "app/Game.h"
#include "bindings/ScriptFunctionTable.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptHost.h"
#include "script/ScriptState.h"
#include "script/ScriptValue.h"
#include "units/ClassRegistries.h"
#include "units/debris/SoldierClass.h"
#include "units/traffic/LandingTroopType.h"
#include "units/traffic/TrafficManager.h"
#include "world/entity/WorldOperator.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GGame game{cString()};
    game.ScriptHost()->SetFunctionTable(ScriptFunctionTable);
    if (!game.ScriptHost()->Start()) return 0;
    game.Context().SetState(game.ScriptHost()->State()->Get());
    game.ScriptHost()->SetScriptContext(&game.Context());
    game.world.worldObjects = std::make_unique<WorldOperator>();
    game.world.traffic = std::make_unique<TrafficManager>();
    lua_State* lua = game.Context().State();
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (runner.Run(lua, reinterpret_cast<const char*>(data), size, "fuzz")) {
        const cScriptValue troops = game.Context().Globals().Field("troops");
        if (troops.IsTable()) {
            cScriptValue key, value;
            for (bool more = troops.First(key, value); more; more = troops.Next(key, value))
                ReadLandingTroopType(value);
        }
        const int top = lua_gettop(lua);
        luaL_dostring(lua, "pcall(TempAddFloatsam, flotsam)\npcall(TempAddAnim, anim)\n"
                           "if type(flotsam) == 'table' then fuzzTag = flotsam.tempID end");
        lua_settop(lua, top);
        if (auto* traffic = GetTrafficManager(game.world)) {
            traffic->Update(0.1f);
            const cScriptValue tag = game.Context().Globals().Field("fuzzTag");
            if (tag.IsString()) traffic->RemoveTemp(cString(tag.ToString()));
        }
    }
    game.world.traffic.reset();
    game.world.worldObjects.reset();
    MSoldierClass::ClearAll();
    ClearBuoyClasses();
    ClearAnimClasses();
    return 0;
}
