// Runs the input as the saved text of a "VehicleClass" table (and of the "DeviceClass" and
// "Effects" tables its classes name) in the game's script state, then builds and prepares the
// class of every entry with an integer key.
#include "FuzzGame.h"
#include "app/Game.h"
#include "units/classes/IdReplacementTable.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/classes/VehicleClassUsage.h"
#include "units/devices/DeviceClassRegistry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cFuzzGame session;
    if (!session.IsOpen()) return 0;
    GGame& game = session.Game();
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(game.Context().State(), reinterpret_cast<const char*>(data), size, "fuzz")) return 0;

    std::vector<int32_t> indices;
    {
        const cScriptValue classes = game.Context().Globals().Field("VehicleClass");
        cScriptValue key, value;
        for (bool more = classes.First(key, value); more; more = classes.Next(key, value)) {
            int32_t index = 0;
            if (key.IsNumber() && key.GetWholeNumber(index)) indices.push_back(index);
        }
    }
    for (const int32_t index : indices) {
        GetVehicleClass(index, true);
        CollectVehicleClassPreload(index);
    }
    FindVehicleClassByName("units.fuzz");
    ReleaseUnloadedVehicleClasses();
    ResetVehicleClasses();
    ClearVehicleClassPreload();
    ClearDeviceClasses();
    return 0;
}
