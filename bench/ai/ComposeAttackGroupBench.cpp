// Attack-group composition with 20 candidate classes against 10 targets and 2,000 resource points:
// with the vehicle value table warm (every pair a lookup after the first call) against the same with
// the table emptied before each call, so that every pair is computed again. Target: warm at least
// 5x faster than cold.
//
// The classes carry the weapons a value is dear to compute from: warships with twelve mounts
// (turrets, flak and torpedo tubes) of three ammunition records each, fighters, torpedo and dive
// bombers with their equipment; the targets are warships and planes of the same kinds.
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/ComposeAttackGroup.h"
#include "ai/strategy/VehicleVsTable.h"
#include "core/String.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/classes/VehicleClass.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t kShipCandidates = 10;
constexpr int32_t kPlaneCandidates = 10;
constexpr int32_t kShipTargets = 5;
constexpr int32_t kPlaneTargets = 5;

constexpr const char* kTables = R"(
HighLvlAIGlobals = { IslandCaptureParams_Rookie = {
  UnitWeights = { Destroyer = 3, Cruiser = 6, Fighter = 1, TorpedoBomber = 1.2, DiveBomber = 1.2 },
  AttackerVSTarget = { ValueRandomMul = {0.8, 1.2}, DamageCalcTime = 60, MaxTargetKillRatio = 2,
    DogfightEquipmentPenalty = 0.6, DogfightParams = {20, 2, 4}, StrafeParams = {30, 2, 4},
    TailGunParams = {40, 1}, DivebombParams = {40, 2}, LevelbombParams = {50, 4}, TorpedoParams = {60, 2} },
  BulletTypeAccuracy = { MachineGun = {0.3, 0.2, 0.15, 0.1}, Artillery = {0.02, 0.1, 0.2, 0.3},
    Bomb = {0, 0.2, 0.3, 0.4}, Torpedo = {0.4, 0.3}, Flak = {0.2, 0.1, 0.1, 0.1} } } }
Bullets = {
  [2] = {Type = 'Bullet', Name = 'MG', DamageMin = 2, DamageMax = 3, WaterDamage = 0},
  [3] = {Type = 'Bullet', Name = 'AA 25mm', DamageMin = 6, DamageMax = 9},
  [4] = {Type = 'Artillery', Name = 'Shell 127mm', DamageMin = 60, DamageMax = 90, WaterDamage = 1,
    Blast = {BlastRange = 12, BlastDamageMin = 30, BlastDamageMax = 50}},
  [5] = {Type = 'Bomb', Name = 'Bomb', DamageMin = 300, DamageMax = 400,
    Blast = {BlastRange = 25, BlastDamageMin = 150, BlastDamageMax = 250}},
  [7] = {Type = 'Flak', Name = 'Flak', DamageMin = 8, DamageMax = 12,
    Blast = {BlastRange = 10, BlastDamageMin = 10, BlastDamageMax = 25}},
  [8] = {Type = 'Artillery', Name = 'Shell 203mm', DamageMin = 160, DamageMax = 220, WaterDamage = 2},
  [10] = {Type = 'Torpedo', Name = 'Torpedo', DamageMin = 300, DamageMax = 500} }
DeviceClass = {
  [40] = {Type = 'Single_Turning_Gun', Name = 'Turret', Bullet = {{Bullet = 4, ReloadTime = 4},
    {Bullet = 3, ReloadTime = 1}, {Bullet = 8, ReloadTime = 6}}},
  [41] = {Type = 'Rapid_Turning_Gun', Name = 'Flak', Bullet = {{Bullet = 7, ReloadTime = 1},
    {Bullet = 3, ReloadTime = 0.5}, {Bullet = 2, ReloadTime = 0.2}}},
  [60] = {Type = 'Single_Turning_Gun', Name = 'Tubes', Bullet = {{Bullet = 10, ReloadTime = 45},
    {Bullet = 4, ReloadTime = 5}, {Bullet = 3, ReloadTime = 1}}},
  [80] = {Type = 'Rapid_Fixed_Slave_Gun', Name = 'Guns', Bullet = {{Bullet = 2, ReloadTime = 0.1}}},
  [81] = {Type = 'BombPlatform', Name = 'Torpedo rack', Bullet = {{Bullet = 10, ReloadTime = 60}}},
  [82] = {Type = 'BombPlatform', Name = 'Bomb rack', Bullet = {{Bullet = 5, ReloadTime = 60}}} }
local turrets = {}
for n = 0, 11 do turrets[n] = {Gun = {n % 4 == 3 and 60 or (n % 2 == 0 and 40 or 41)}} end
local planeGuns = { [0] = {PilotFires = true, Gun = {80}}, [1] = {Gun = {81}}, [2] = {Gun = {82}} }
function Ship(i) return {HP = 800 + 60 * i, Armour = 5 + i, MaxSpeed = 14 + i, Cost = 800 + 60 * i,
  Platforms = turrets} end
function Plane(i) return {HP = 100 + 10 * i, Armour = i % 3, MaxSpd = 100 + 5 * i, Cost = 600 + 50 * i,
  Platforms = planeGuns, DefaultEquipment = 1 + i % 2,
  Equipments = { { [0] = {Platform = 80, Ammo = 300}, [1] = {Platform = 81, Ammo = 1} },
                 { [0] = {Platform = 80, Ammo = 300}, [1] = {Platform = 82, Ammo = 1} } } } end
)";

struct cComposeScene {
    cComposeScene() {
        context.Open(cScriptContext::kMaskBaseMath);
        SetGameScriptContext(&context);
        const int32_t top = context.GetTop();
        context.DoString(kTables);
        lua_settop(context.State(), top);
        GetHighLvlAIGlobalsStore()->Read(context.Globals().Field("HighLvlAIGlobals"));
        for (int32_t i = 0; i < kShipCandidates; ++i)
            candidates.push_back(Make(i % 2 ? VehicleKind::Cruiser : VehicleKind::Destroyer, "Ship", i));
        for (int32_t i = 0; i < kPlaneCandidates; ++i)
            candidates.push_back(Make(i % 3 == 0   ? VehicleKind::Fighter
                                      : i % 3 == 1 ? VehicleKind::TorpedoBomber
                                                   : VehicleKind::DiveBomber,
                                      "Plane", i));
        for (int32_t j = 0; j < kShipTargets + kPlaneTargets; ++j) {
            const MVehicleClass* c = j < kShipTargets ? Make(VehicleKind::Destroyer, "Ship", j + 3)
                                                      : Make(VehicleKind::TorpedoBomber, "Plane", j);
            AiUnitDesc target;
            SetAiUnitDesc(target, c, c->defaultEquipment, 2.0f, 0, 1.0f, false, 0.0f, 0.0f);
            targets.push_back(target);
        }
        request.resourcePoints = 2000.0f;
    }
    ~cComposeScene() { SetGameScriptContext(nullptr); }

    const MVehicleClass* Make(VehicleKind kind, const char* maker, int32_t i) {
        lua_State* state = context.State();
        const int32_t top = lua_gettop(state);
        lua_getglobal(state, maker);
        lua_pushinteger(state, i);
        lua_call(state, 1, 1);
        lua_setglobal(state, "made");
        lua_settop(state, top);
        MVehicleClass* c = CreateVehicleClassOfKind(kind);
        c->LoadClass(context.Globals().Field("made"));
        classes.emplace_back().Attach(c);
        return c;
    }

    float Compose() {
        std::vector<AiUnitDesc> group;
        return ComposeSkirmishAttackGroup(group, targets, candidates, request);
    }

    cScriptContext context;
    std::vector<cRefPtr<MVehicleClass>> classes;
    std::vector<const MVehicleClass*> candidates;
    std::vector<AiUnitDesc> targets;
    ComposeRequest request;
};

cComposeScene& Scene() {
    static cComposeScene scene;
    return scene;
}

void BM_ComposeWarmTable(benchmark::State& state) {
    cComposeScene& scene = Scene();
    ClearVehicleVsTable();
    scene.Compose();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.Compose());
}
BENCHMARK(BM_ComposeWarmTable);

void BM_ComposeColdTable(benchmark::State& state) {
    cComposeScene& scene = Scene();
    for (auto _ : state) {
        ClearVehicleVsTable();
        benchmark::DoNotOptimize(scene.Compose());
    }
}
BENCHMARK(BM_ComposeColdTable);

} // namespace
