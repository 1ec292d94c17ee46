// Runs the input as the saved text of a "FragileClass" table in the game's script state, then
// reads, prepares and uses the damageable class of every entry: its sections, fake explosions and
// crew figures, on an entity that takes it.
#include "FuzzGame.h"
#include "app/Game.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/Fragile.h"
#include "units/FragileClass.h"

#include <cstddef>
#include <cstdint>

namespace {

class cFuzzClass : public MFragileClass {
public:
    const char* GetClassName() const override { return "MFuzzFragile"; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cFuzzGame session;
    if (!session.IsOpen()) return 0;
    GGame& game = session.Game();
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(game.Context().State(), reinterpret_cast<const char*>(data), size, "fuzz")) return 0;

    const cScriptValue classes = game.Context().Globals().Field("FragileClass");
    cScriptValue key, value;
    int32_t count = 0;
    for (bool more = classes.First(key, value); more && count < 64; more = classes.Next(key, value), ++count) {
        if (!value.IsTable()) continue;
        auto* fragileClass = new cFuzzClass;
        fragileClass->LoadClass(value);
        fragileClass->Prepare(count % 2 == 1);
        fragileClass->FindSectionOrFirst(5, 1);
        {
            MFragile entity;
            entity.InitFromClass(*fragileClass);
            entity.FindSection(4, 0);
            entity.AddDamage(fragileClass->HitPoints() * 0.5f);
            entity.SetDamagedGFXLevel(2);
            entity.SetHPFromByte(128);
            entity.GetHpFraction();
        }
        fragileClass->Release();
    }
    return 0;
}
