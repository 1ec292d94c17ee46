// Runs the input as Lua text (with an instruction and a memory limit) and hands the tables it
// leaves to the traffic readers: the global "record" to the traffic record's script reader, the
// global "entry" to a ship class's "Traffic" and "Idle" lists, with the enumerations the
// templates name.
#include "FuzzGame.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptValue.h"
#include "script/proptree/Enum.h"
#include "script/proptree/EnumLibrary.h"
#include "units/classes/ShipClass.h"
#include "units/debris/SoldierClass.h"
#include "units/traffic/TrafficParams.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cFuzzGame session;
    if (!session.IsOpen()) return 0;
    GGame& game = session.Game();
    CEnumLibrary enums;
    auto soldiers = std::make_unique<CEnum>();
    soldiers->Add("Rifleman", 1);
    soldiers->Add("Sailor", 2);
    enums.Add("SoldierTypes", std::move(soldiers));
    auto vehicles = std::make_unique<CEnum>();
    vehicles->Add("Truck", 35);
    enums.Add("LandVehicleclasses", std::move(vehicles));
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (runner.Run(game.Context().State(), reinterpret_cast<const char*>(data), size, "fuzz")) {
        TrafficParams record;
        record.ReadScript(game.Context().Globals().Field("record"));
        TrafficParams copy;
        copy.CopyFrom(record);
        cRefPtr<MDestroyer> shipClass;
        shipClass.Attach(new MDestroyer());
        shipClass->ReadDeckTraffic(game.Context().Globals().Field("entry"));
    }
    MSoldierClass::ClearAll();
    return 0;
}
