// The weapon director of a ship with 12 light artillery guns choosing among 200 spotted destroyers
// for 100 think periods, with its line-of-sight cache (answers kept 1.6 to 4.8 s), beside the same
// selection casting one ray per question (time-outs of 0: every answer expires at the next think).
// The ground is 64 islands' worth of walls in the spatial grid. Target: at least 5x faster than the
// baseline, and no heap allocation in a think once the first period has run.
#include "../support/HeapAllocations.h"
#include "app/Game.h"
#include "script/ScriptContext.h"
#include "support/ScriptText.h"
#include "units/Bot.h"
#include "units/BulletClass.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/Gun.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/Globals.h"
#include "world/SpatialGrid.h"
#include "world/entity/HitRecord.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kGuns = 12;
constexpr int32_t kCandidates = 200;
constexpr int32_t kThinks = 100;
constexpr float kThinkTime = 0.5f;

// A gunner that takes every target it is handed.
class cTakingGunner : public MBot {
public:
    bool CanTarget(SEntity* entity) override { return entity != nullptr; }
    void SetTargetEntity(SEntity* entity) override { given = entity; }
    void ClearTarget() override { given = nullptr; }
    SEntity* given = nullptr;
};

// A wall of ground across x = at, 40 units wide in z around its centre, 30 high.
class cWall : public cGridShape {
public:
    cWall(float at, float z) : at(at), z(z) {}
    bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override {
        if ((start.x - at) * (end.x - at) > 0.0f || end.x == start.x) return false;
        const float t = (at - start.x) / (end.x - start.x);
        const cVector3 p = start + (end - start) * t;
        if (p.y > 30.0f || std::fabs(p.z - z) > 20.0f) return false;
        hit.hitPoint = p;
        return true;
    }
    float at, z;
};

class cDirector : public MUnitHelperBot {
public:
    cDirector(MVehicle* unit, const std::vector<SEntity*>& seen) : MUnitHelperBot(unit), seen(seen) {}
    void GatherSpotted(std::vector<SEntity*>& out) const override { out.insert(out.end(), seen.begin(), seen.end()); }
    const std::vector<SEntity*>& seen;
};

class cTarget : public MVehicle {
public:
    cTarget(float x, float z) {
        SetTypeCode(7);
        party = Party::kAxis;
        active = true;
        SetPosition({x, 0.0f, z});
    }
};

// The ship, its guns, the candidates and the ground.
class cDirectorScene {
public:
    cDirectorScene() {
        ClearDeviceClasses();
        game.Context().Open(cScriptContext::kMaskBaseTable);
        RunScriptText(game.Context(), "DeviceClass = {[1] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERY',"
                                      "  Bullet = {{ReloadTime = 4}}}}");
        shell.maxRange = 6000.0f;
        shell.kind = 5;
        deviceClass = GetDeviceClass(1, false);
        deviceClass->fireModes.At(0)->bulletClass = &shell;
        for (int32_t i = 0; i < kGuns; ++i) {
            std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
            auto* gun = dynamic_cast<MGun*>(made.get());
            made.release()->SetParent(&unit);
            gun->gunners[2].reset(new cTakingGunner);
            unit.gunLists[DeviceFunction::kLightArtillery].push_back(gun);
        }
        unit.gunRange[DeviceFunction::kLightArtillery] = 5000.0f;
        unit.party = Party::kAllied;
        unit.active = true;
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        for (int32_t i = 0; i < kCandidates; ++i) {
            const float angle = next() * 6.2831853f, radius = 500.0f + next() * 4000.0f;
            targets.push_back(std::make_unique<cTarget>(radius * std::sin(angle), radius * std::cos(angle)));
            seen.push_back(targets.back().get());
        }
        island.SetTypeCode(EntityType::kLandscape);
        for (int32_t i = 0; i < 64; ++i) {
            const float at = -3000.0f + 100.0f * static_cast<float>(i), z = -3000.0f + 95.0f * static_cast<float>(i);
            walls.push_back(std::make_unique<cWall>(at, z));
            items.push_back(std::make_unique<cSpatialGridItem>(&island));
            items.back()->AddShape(walls.back().get());
            items.back()->SetLocalBox({at - 1.0f, -10.0f, z - 20.0f}, {at + 1.0f, 30.0f, z + 20.0f});
            GetSpatialGrid()->Insert(items.back().get(), nullptr, false);
        }
        GetGlobals()->weaponDirectorThinkTime = kThinkTime;
    }
    ~cDirectorScene() {
        for (auto& item : items)
            GetSpatialGrid()->Remove(item.get());
        deviceClass->Release();
        ClearDeviceClasses();
    }

    GGame game{""};
    MBulletClass shell{1, "Shell"};
    MDeviceClass* deviceClass = nullptr;
    MVehicle unit;
    SEntity island;
    std::vector<std::unique_ptr<cTarget>> targets;
    std::vector<SEntity*> seen;
    std::vector<std::unique_ptr<cWall>> walls;
    std::vector<std::unique_ptr<cSpatialGridItem>> items;
};

void RunDirector(benchmark::State& state, float visibleTimeOut, float invisibleTimeOut) {
    cDirectorScene scene;
    GetGlobals()->visibleTimeOut = visibleTimeOut;
    GetGlobals()->invisibleTimeOut = invisibleTimeOut;
    cDirector director(&scene.unit, scene.seen);
    director.Update(kThinkTime);
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = HeapAllocations();
        for (int32_t i = 0; i < kThinks; ++i)
            director.Update(kThinkTime);
        allocations += HeapAllocations() - before;
    }
    state.counters["rays"] =
        static_cast<double>(director.lineOfSight.raysCast) / static_cast<double>(state.iterations());
    state.counters["allocations"] = static_cast<double>(allocations);
}

void BM_WeaponDirectorWithCache(benchmark::State& state) {
    RunDirector(state, 2.0f, 4.0f);
}
BENCHMARK(BM_WeaponDirectorWithCache)->Unit(benchmark::kMillisecond);

// Baseline: one ray per question.
void BM_WeaponDirectorOneRayPerQuestion(benchmark::State& state) {
    RunDirector(state, 0.0f, 0.0f);
}
BENCHMARK(BM_WeaponDirectorOneRayPerQuestion)->Unit(benchmark::kMillisecond);

} // namespace
