// Attack-group composition with 20 candidate classes against 10 targets and 2,000 resource points:
// with the vehicle value table warm (every pair a lookup after the first call) against the same with
// the table emptied before each call, so that every pair is computed again. Target: warm at least
// 5x faster than cold.
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/ComposeAttackGroup.h"
#include "ai/strategy/VehicleVsTable.h"
#include "core/String.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/classes/VehicleClass.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCandidates = 20;
constexpr int32_t kTargets = 10;

// Landing ships of different strengths against command buildings of different armour: the
// capture terms give every pair a value.
struct cComposeScene {
    cComposeScene() {
        context.Open(cScriptContext::kMaskBaseMath);
        std::string text =
            "HighLvlAIGlobals = { IslandCaptureParams_Rookie = { UnitWeights = { LandingShip = 1, CommandBuilding = 2 "
            "},\n"
            "  AttackerVSTarget = { ValueRandomMul = {0.8, 1.2}, DamageCalcTime = 60, MaxTargetKillRatio = 2 } } }\n"
            "ships = {} buildings = {}\n";
        char line[160];
        for (int32_t i = 0; i < kCandidates; ++i) {
            std::snprintf(line, sizeof line,
                          "ships[%d] = {HP = %d, LandedDamage = %d, LandedCapturePower = %d, Cost = %d}\n", i + 1,
                          200 + 10 * i, 10 + 3 * i, 2 + i % 7, 60 + 5 * i);
            text += line;
        }
        for (int32_t j = 0; j < kTargets; ++j) {
            std::snprintf(line, sizeof line, "buildings[%d] = {HP = %d, Armour = %d}\n", j + 1, 2000 + 300 * j, 5 * j);
            text += line;
        }
        const int32_t top = context.GetTop();
        context.DoString(text.c_str());
        lua_settop(context.State(), top);
        GetHighLvlAIGlobalsStore()->Read(context.Globals().Field("HighLvlAIGlobals"));
        for (int32_t i = 0; i < kCandidates; ++i) {
            MVehicleClass* c = CreateVehicleClassOfKind(VehicleKind::LandingShip);
            c->LoadClass(context.Globals().Field("ships").Index(i + 1));
            classes.emplace_back().Attach(c);
            candidates.push_back(c);
        }
        for (int32_t j = 0; j < kTargets; ++j) {
            MVehicleClass* c = CreateVehicleClassOfKind(VehicleKind::CommandBuilding);
            c->LoadClass(context.Globals().Field("buildings").Index(j + 1));
            classes.emplace_back().Attach(c);
            AiUnitDesc target;
            SetAiUnitDesc(target, c, 0, 2.0f, 0, 1.0f, false, 0.0f, 0.0f);
            targets.push_back(target);
        }
        request.resourcePoints = 2000.0f;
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
