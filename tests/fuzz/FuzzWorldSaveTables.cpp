// Runs the input as saved text in the game's script state and reads its "Save" table as the world
// reads a save: the matrix interpolators of "matrixInterpolators", appended to one already running,
// over two entities of the world (ids as the save names them); the interpolators then run.
#include "FuzzGame.h"
#include "app/Game.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptValue.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cFuzzGame session;
    if (!session.IsOpen()) return 0;
    GGame& game = session.Game();
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(game.Context().State(), reinterpret_cast<const char*>(data), size, "fuzz")) return 0;
    InstallEntityScriptCallbacks();

    game.world.worldObjects = std::make_unique<WorldOperator>();
    WorldOperator& world = *game.world.worldObjects;
    for (int32_t i = 0; i < 2; ++i) {
        auto* entity = new SGameEntity(true, 0);
        entity->AddToScene(nullptr, &world, cMatrix4::Identity());
        entity->active = true;
    }
    world.AddMatrixInterpolator(world.FirstEntity(), cVector3{1.0f, 0.0f, 0.0f}, cVector3{}, 1.0f);
    {
        cScriptTableReader reader(game.Context().Globals());
        if (reader.HasField("Save")) {
            reader.EnterTable("Save");
            world.LoadInterpolators(reader);
            reader.LeaveTable();
        }
    }
    for (float now : {0.0f, 0.5f, 2.0f, 1e30f})
        world.UpdateInterpolators(now);
    game.world.worldObjects.reset();
    return 0;
}
