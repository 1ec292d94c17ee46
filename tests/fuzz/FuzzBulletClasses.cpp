// Runs the input as the saved text of a "Bullets" table in the game's script state, then builds,
// prepares and uses the projectile class of every entry: its blast, its kind tests and, for a
// rocket, its motor figures, for a depth charge or a mine a few steps of its motion; the unused entries are released at the end.
#include "app/ClassTableSteps.h"
#include "FuzzGame.h"
#include "app/Game.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "units/BulletClass.h"
#include "units/weapons/AreaBlast.h"
#include "units/weapons/BulletClassRegistry.h"
#include "units/weapons/DepthChargeClass.h"
#include "units/weapons/Rocket.h"
#include "units/weapons/RocketClass.h"
#include "units/weapons/WaterMineClass.h"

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

    for (int32_t index = -1; index < 40; ++index) {
        MBulletClass* bulletClass = index % 3 == 0 ? GetBulletClass(index) : GetPreparedBulletClass(index);
        if (!bulletClass) continue;
        bulletClass->Prepare();
        bulletClass->IsKindOf(42);
        ClassBlast::Of(bulletClass).DrawDamage();
        if (auto* rocketClass = dynamic_cast<MRocketClass*>(bulletClass)) {
            rocketClass->GetDropHeight();
            std::unique_ptr<MRocket> rocket = rocketClass->CreateEntity(0, {}, {0.0f, 0.0f, 1.0f});
            for (int32_t step = 0; step < 4; ++step)
                rocket->Step(0.05f, {}, false);
            rocket->GetTimeToDistance(500.0f);
        }
        if (auto* charge = dynamic_cast<MDepthCharge*>(bulletClass)) {
            cVector3 v{3.0f, -20.0f, 1.0f};
            for (int32_t step = 0; step < 4; ++step)
                v = MDepthCharge::SinkVelocity(v, DiveDrag(charge->diveSpeed), 0.05f);
            charge->BreaksOnWater(v);
        }
        if (auto* mine = dynamic_cast<MWaterMine*>(bulletClass)) {
            cVector3 v;
            float y = 0.0f;
            for (int32_t step = 0; step < 4; ++step) {
                v = mine->SettleVelocity(v, y, 1.0f, 0.05f);
                y += v.y * 0.05f;
            }
            mine->ReadyToArm(y, v);
            mine->ShipWithin(v, 10.0f, 8.0f, 100.0f);
        }
    }
    ReleaseUnusedBulletClasses();
    ClearClassRegistries();
    return 0;
}
