// Reads the input as a map's bushes and trees placement files onto a small terrain, draws the
// groups for a camera over it, and unloads the map.
#include "FuzzFiles.h"
#include "environment/terrain/Terrain.h"
#include "environment/vegetation/BushGroup.h"
#include "environment/vegetation/FoliageManager.h"
#include "scene/Camera.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StoreInput("terrain/fuzz_bushes_pc.dat", data, size);
    StoreInput("terrain/fuzz_trees_pc.dat", data, size);
    static cFoliageManager* manager = [] {
        auto* made = new cFoliageManager; // owned by the singleton registry
        made->SetEnabled(true);
        made->SetRenderClip(3000.0f);
        made->SetLowResDistance(400.0f);
        return made;
    }();
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(nullptr, cString("fuzz")));
    terrain->MakeTestTerrain();
    terrain->AttachFoliage(terrain->GetMapName());
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera(cString("fuzz")));
    cMatrix4 world;
    world.SetTranslation({600.0f, 200.0f, -800.0f});
    camera->SetWorldMatrix(world);
    manager->Render(camera.Get());
    for (const auto& group : manager->BushGroups())
        group->BuildDrawObject(camera.Get());
    terrain->Clear();
    return 0;
}
