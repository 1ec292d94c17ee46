// Runs the input as the saved text of the in-game precache's lists ("IngamePrecache" with its
// "Textures" and "Models") in the script sandbox, then reads the lists and loads them once.
#include "FuzzGame.h"
#include "app/Game.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/IngamePrecache.h"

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

    IngamePrecache* precache = GetIngamePrecache();
    if (precache->Loaded()) return 0;
    precache->ReadLists(game.Context().Globals().Field("IngamePrecache"));
    precache->Load();
    for (int32_t slot = 0; slot < IngamePrecache::kModelCount; ++slot)
        precache->Model(slot);
    delete precache;
    return 0;
}
