// Runs the input as saved text in the game's script state and reads what it left as the unit
// framework reads outside data: the id allocators' "entIDcont" sections of a mission save, the
// "MarkerClasses" table and, from the strings of "Nodes", model node names as damage variants.
#include "FuzzGame.h"
#include "app/Game.h"
#include "scene/3dNode.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptValue.h"
#include "units/markers/MarkerClass.h"
#include "world/entity/IdAllocator.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "world/scene/EntityModel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cFuzzGame session;
    if (!session.IsOpen()) return 0;
    GGame& game = session.Game();
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(game.Context().State(), reinterpret_cast<const char*>(data), size, "fuzz")) return 0;
    const cScriptValue globals = game.Context().Globals();

    ResetIdPools();
    {
        cScriptTableReader reader(globals.Field("entIDcont"));
        LoadIdPools(reader);
    }
    // The pools still hand out ids in range.
    for (int i = 0; i < 3; ++i) {
        GetEntityIdAllocator(true).Allocate(0, nullptr);
        GetEntityIdAllocator(false).Allocate(0, nullptr);
    }
    ResetIdPools();

    LoadMarkerClasses();
    ClearMarkerClasses();

    cRefPtr<cSceneGeometryInstance> instance;
    instance.Attach(new cSceneGeometryInstance());
    c3dNode* root = new c3dNode(cString("root"));
    instance->SetRootNode(root);
    const cScriptValue nodes = globals.Field("Nodes");
    cScriptValue key, value;
    int32_t count = 0;
    for (bool more = nodes.First(key, value); more && count < 256; more = nodes.Next(key, value)) {
        if (!value.IsString()) continue;
        root->AddChild(new c3dNode(cString(value.ToString())));
        ++count;
    }
    {
        MEntityModel model(nullptr, instance.Get());
        for (int32_t index : {-1, 0, 1, 63, 64, 1000})
            model.SelectVariant(index);
    }
    instance.Reset();
    root->Detach();
    return 0;
}
