// Runs the input as the saved text of the "Bullets" and "DeviceClass" tables in the game's script
// state, then builds and prepares every device class with the projectile classes of its fire
// modes, makes a gun of each on a unit, loads a saved "_gun" section from the input's "Saved"
// table into it, turns it and fires every barrel.
#include "app/ClassTableSteps.h"
#include "FuzzGame.h"
#include "app/Game.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/devices/TurningGun.h"
#include "units/BulletClass.h"
#include "units/weapons/BulletClassRegistry.h"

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

    {
        MVehicle unit;
        const cScriptValue saved = game.Context().Globals().Field("Saved");
        for (int32_t index = -1; index < 100; ++index) {
            MDeviceClass* deviceClass = GetDeviceClass(index, false);
            if (!deviceClass) continue;
            deviceClass->GetDefaultBulletMaxRange();
            std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
            auto* gun = dynamic_cast<MGun*>(made.get());
            if (gun) {
                made.release()->SetParent(&unit);
                gun->LoadSavedGun(saved);
                if (auto* turret = dynamic_cast<MTurningGun*>(gun)) {
                    turret->SetTarget(0.5f, 0.1f);
                    turret->StepInWorld(0.05f);
                }
                for (int32_t shot = 0; shot < gun->BarrelCount() + 1 && shot < 40; ++shot)
                    gun->FireBarrel(false, 0.0f, 0.0f);
            }
            deviceClass->Release();
        }
        // The unit deletes its guns, which release their classes.
    }
    ReleaseUnusedBulletClasses();
    ClearClassRegistries();
    return 0;
}
