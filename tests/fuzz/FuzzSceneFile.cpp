// Reads the input as a scene file the three ways a mission load reads it (header only, precache
// pass, full pass) with every scene template registered and the root defaults of the game's data:
// no input may crash, hang or read outside its bytes.
#include "FuzzFiles.h"
#include "core/text/TextLexer.h"
#include "script/proptree/PropTreeLibrary.h"
#include "units/SceneUnits.h"
#include "world/WorldParams.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr const char* kLibrary = "properties SceneRootProps { Title = S \"\"; MaxPlayerNum = I 8; "
                                 "g_Weather { Rain { IsRain = B false; } } Map { BorderSizeX = F 20000; } }"
                                 "properties Ship { Speed = F 30; Type = I 3; }";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StoreInput("fuzz.scn", data, size);
    CPropTreeLibrary library;
    cTextLexer libraryText(kLibrary, static_cast<int32_t>(std::strlen(kLibrary)), "{}=:()");
    library.Read(libraryText);
    MSceneLoader* loader = GetSceneLoader();
    cSceneUnits units;
    loader->SetUnitSource(&units);
    WorldParams::RegisterEntityTypes();
    {
        WorldOperator world;
        loader->SetWorld(&world);
        WorldParams scene;
        scene.path = cString("fuzz.scn");
        for (const auto& [full, precache] : {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}}) {
            loader->Load(scene.path, 0, full, scene, cString("storm"), precache);
            loader->ClearSceneEntityRecords();
        }
        loader->SpawnHiddenEntityAt("h", "copy", cVector3{1, 2, 3}, 0.5f);
        loader->Reset();
        loader->SetWorld(nullptr);
    }
    loader->SetUnitSource(nullptr);
    return 0;
}
