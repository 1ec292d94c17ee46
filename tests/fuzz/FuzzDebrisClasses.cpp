// Runs the input as the saved text of the debris class tables ("PlanePartClass", "ShipPartClass",
// "SoldierClass", "WreckClass", "ShipExplosion", "Effects" and the break-up rules' globals) in the
// game's script state, then loads every named class, the break-up rules and the ship explosions,
// picks parts, and runs a wreck and a soldier figure of every class through their steps.
#include "FuzzGame.h"
#include "app/Game.h"
#include "core/String.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/air/PlaneBreakUpRules.h"
#include "units/debris/PlanePartClass.h"
#include "units/debris/ShipExplosion.h"
#include "units/debris/ShipPartClass.h"
#include "units/debris/Soldier.h"
#include "units/debris/SoldierClass.h"
#include "units/debris/Wreck.h"
#include "units/debris/WreckClass.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The text keys of the global table, at most 32.
std::vector<cString> Names(GGame& game, const char* table) {
    std::vector<cString> names;
    const cScriptValue classes = game.Context().Globals().Field(table);
    cScriptValue key, value;
    for (bool more = classes.First(key, value); more && names.size() < 32; more = classes.Next(key, value)) {
        cString name;
        key.ToStringOr(name, "");
        names.push_back(name);
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cFuzzGame session;
    if (!session.IsOpen()) return 0;
    GGame& game = session.Game();
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(game.Context().State(), reinterpret_cast<const char*>(data), size, "fuzz")) return 0;

    for (const cString& name : Names(game, "PlanePartClass"))
        std::unique_ptr<SEntity>(MPlanePartClass::Get(name)->CreateEntity());
    for (const cString& name : Names(game, "ShipPartClass"))
        MShipPartClass::Get(name);
    LoadPlaneBreakUpRules(game.Context().Globals());
    LoadShipExplosions();
    for (int32_t index = 0; index < 4; ++index)
        for (int32_t pick = 0; pick < 4; ++pick)
            MShipExplosion::Get(index, true)->PickPart();
    for (const cString& name : Names(game, "SoldierClass")) {
        std::unique_ptr<MSoldier> soldier(static_cast<MSoldier*>(MSoldierClass::Get(name)->CreateEntity()));
        soldier->Activate();
        soldier->PlayGroup(name, 0, 1.0f, true, false);
        soldier->AdvanceAnimation(0.5f);
    }
    for (const cString& name : Names(game, "WreckClass")) {
        std::unique_ptr<MWreck> wreck(static_cast<MWreck*>(MWreckClass::GetPrepared(name)->CreateEntity()));
        wreck->Activate();
        for (int step = 0; step < 4; ++step)
            wreck->Step(1000.0f);
    }
    MPlanePartClass::ClearAll();
    MSoldierClass::ClearAll();
    MWreckClass::ClearAll();
    ClearShipExplosions();
    MScriptClassRegistry<MShipPartClass>::Get()->ClearAll();
    return 0;
}
