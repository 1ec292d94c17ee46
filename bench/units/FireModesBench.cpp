// A gun class of the weapon tables with n fire modes: the class built from its "DeviceClass" entry
// and prepared, a gun of it made on a unit, switched to its last fire mode, fired from every barrel,
// saved and taken down again, for n = 1,000 and 100,000 (targets: the 100,000 under 0.5 s and at
// most 150 times the 1,000), against the same tables read by plain Lua: run and walked.
#include "app/ClassTableSteps.h"
#include "app/Game.h"
#include "bench/support/PlainLua.h"
#include "core/properties/PropertySink.h"
#include "script/ScriptContext.h"
#include "units/BulletClass.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/weapons/BulletClassRegistry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string WeaponTables(int n) {
    std::string text = "Bullets = { [1] = { Type = 'Artillery', Name = 'Shell', V0 = 700, Range = 1800 },\n"
                       "            [2] = { Type = 'Artillery', Name = 'Flak', V0 = 800, Range = 3000 } }\n"
                       "DeviceClass = { [1] = { Type = 'Single_Turning_Gun', Function = 'HEAVYARTILLERY',\n"
                       "  HorzRotSpeed = 0.5, VertRotSpeed = 0.5, Bullet = {\n";
    for (int i = 0; i < n; ++i)
        text += "    { Bullet = " + std::to_string(1 + i % 2) + ", Ammo = " + std::to_string(10 + i % 50) +
                ", ReloadTime = { 2, 3 }, TracerRatio = 3, Wind = 0.2 },\n";
    return text + "  } } }\n";
}

// Takes every field and writes nothing: the save's walk over the gun is what counts.
class cNullSink : public cPropertySink {
public:
    void BeginTable(cPropertyKey) override {}
    void EndTable() override {}
    void WriteField(cPropertyKey, cTypedValue) override {}
};

void BM_FireModesBuildAndUse(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GGame game{cString()};
    if (!game.Context().Open(cScriptContext::kMaskBaseTable)) {
        state.SkipWithError("no script state");
        return;
    }
    const std::string text = WeaponTables(n);
    game.Context().DoBuffer(text.data(), static_cast<int32_t>(text.size()));
    for (auto _ : state) {
        MDeviceClass* deviceClass = GetDeviceClass(1, false);
        if (!deviceClass || deviceClass->fireModes.Count() != n) {
            state.SkipWithError("the class did not read its fire modes");
            break;
        }
        {
            MVehicle unit;
            std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
            auto* gun = dynamic_cast<MGun*>(made.get());
            if (!gun) {
                state.SkipWithError("no gun");
                break;
            }
            made.release()->SetParent(&unit);
            gun->SetFireMode(n - 1, true);
            for (int32_t barrel = 0; barrel < gun->BarrelCount(); ++barrel)
                gun->FireBarrel(false, 0.0f, 0.0f);
            cNullSink sink;
            gun->Save(sink);
        }
        deviceClass->Release();
        ReleaseUnusedBulletClasses();
    }
    ClearClassRegistries();
    game.Context().Close();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FireModesBuildAndUse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FireModesPlainLua(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string text = WeaponTables(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainLuaReadGlobals(text, {"Bullets", "DeviceClass"}, 4));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FireModesPlainLua)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
