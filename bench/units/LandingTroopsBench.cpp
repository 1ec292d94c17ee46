// Blasts among the landing troops and a flotsam field in view. A blast inside one of 20 landing
// groups of 60 soldier figures, against a loop over every figure without the groups' boxes; one
// frame of a 200 x 200 flotsam field with a twentieth of it in view, against testing every cell's
// box against the view.
#include "app/Game.h"
#include "core/math/BoundingBox.h"
#include "script/ScriptContext.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/debris/DebrisPiece.h"
#include "units/debris/SoldierClass.h"
#include "units/traffic/FlotsamField.h"
#include "units/traffic/LandingTroops.h"
#include "units/traffic/TrafficManager.h"
#include "units/traffic/TrafficView.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kGroups = 20;
constexpr int32_t kFigures = 60;
constexpr int32_t kCells = 200;
constexpr float kGap = 10.0f;

class cEverythingInView : public cTrafficView {
public:
    bool HasCamera() const override { return true; }
    bool IsBoxVisible(const cBoundingBox&) const override { return true; }
};

// Sees the boxes that reach into the field's first ten columns: a twentieth of it.
class cStripInView : public cTrafficView {
public:
    bool HasCamera() const override { return true; }
    bool IsBoxVisible(const cBoundingBox& box) const override { return box.min.x < 10.0f * kGap - 0.5f; }
};

class cFlatSea : public cDebrisSurface {
public:
    float WaterHeight(float, float) const override { return 0.0f; }
    float GroundHeight(const cVector3&) const override { return -1000.0f; }
    bool IsShipAtPoint(float, float, float) const override { return false; }
};

struct cLandingScene {
    GGame game{""};
    TrafficManager* manager = nullptr;
    cRefPtr<MDestroyer> shipClass;
    std::vector<LandingTroops*> groups;

    cLandingScene() {
        game.Context().Open(cScriptContext::kMaskBaseTable);
        luaL_dostring(game.Context().State(),
                      "SoldierClass = { Rifleman = {} }\n"
                      "LandingTroopClass = { [0] = { Speed = 2, Classes = { { Type = 'Soldier', ClassName = "
                      "'Rifleman', Weight = 1, MaxEntity = 60, MaxinRow = 6 } } } }");
        game.world.worldObjects = std::make_unique<WorldOperator>();
        auto made = std::make_unique<TrafficManager>();
        manager = made.get();
        manager->SetView(std::make_unique<cEverythingInView>());
        game.world.traffic = std::move(made);
        shipClass.Attach(new MDestroyer());
        shipClass->debarkationPoints = {{-4.0f, 0.0f, -10.0f}, {4.0f, 0.0f, 10.0f}};
        WorldOperator* world = game.world.worldObjects.get();
        auto* ship = new MDestroyerShip();
        ship->SetVehicleClass(shipClass.Get());
        ship->AddToScene(nullptr, world, cMatrix4{});
        for (int32_t g = 0; g < kGroups; ++g) {
            const float x = 1000.0f * static_cast<float>(g);
            const auto path = [&](std::initializer_list<cVector3> points) {
                auto* entity = new GamePath();
                entity->AddToScene(nullptr, world, cMatrix4{});
                for (const cVector3& p : points)
                    entity->path.AddPoint(p);
                entity->path.RebuildSegments();
                return entity;
            };
            auto* point = new LandingPoint();
            point->AddToScene(nullptr, world, cMatrix4{});
            point->landingPaths = {
                {path({{x, 0, 0}, {x, 0, 60}}), path({{x - 20, 0, 80}, {x + 20, 0, 80}}), nullptr, nullptr}};
            manager->OnLandingShipArrived(point, nullptr, ship);
            LandingTroops* group = manager->FindLanding(TrafficManager::LaneKey(point->landingPaths[0]));
            point->landingPaths[0].pendingAttackerWaves = 1;
            group->SpawnWave();
            group->CreateMemberEntities();
            // Six rows of ten, two metres apart, on the beach of the lane.
            int32_t n = 0;
            for (auto& member : group->Members(LandingTroopType::kAttackers)) {
                member.state = LandingTroops::kRunning;
                member.entity->localMatrix.SetTranslation(
                    {x + 2.0f * static_cast<float>(n % 10), 0.0f, 20.0f + 2.0f * static_cast<float>(n / 10)});
                member.entity->InvalidateWorldMatrix();
                ++n;
            }
            groups.push_back(group);
        }
    }
    ~cLandingScene() {
        game.world.traffic.reset();
        game.world.worldObjects.reset();
        MSoldierClass::ClearAll();
    }
};

// The blast falls between the figures of the first group: every one of them is measured, none
// is hit, and nothing changes from one round to the next.
const cVector3 kBlast{9.0f, 0.0f, 29.0f};
constexpr float kBlastRadius = 0.9f;

void HitSoldiersInSphere(benchmark::State& state) {
    cLandingScene scene;
    for (auto _ : state)
        scene.manager->HitSoldiersInSphere(kBlast, kBlastRadius);
    state.SetItemsProcessed(state.iterations() * kGroups * kFigures);
}

void AllFiguresLoop(benchmark::State& state) {
    cLandingScene scene;
    const float r2 = kBlastRadius * kBlastRadius;
    for (auto _ : state) {
        int32_t hits = 0;
        for (LandingTroops* group : scene.groups)
            for (int32_t l = 0; l < 3; ++l)
                for (auto& member : group->Members(l)) {
                    if (!member.entity || member.state == LandingTroops::kDying) continue;
                    member.entity->UpdateWorldMatrix();
                    if ((member.entity->GetWorldPosition() - kBlast).LengthSquared() < r2) ++hits;
                }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kFigures);
}

struct cFlotsamScene {
    GGame game{""};
    cStripInView view;
    cFlatSea sea;
    TrafficItem root{nullptr};
    std::unique_ptr<FlotsamField> field;

    cFlotsamScene() {
        game.Context().Open(cScriptContext::kMaskBaseTable);
        luaL_dostring(game.Context().State(), "BuoyClass = { A = {} }");
        game.world.worldObjects = std::make_unique<WorldOperator>();
        BuoyFieldDesc desc;
        desc.maxCorner = {kGap * (kCells - 1), 0.0f, kGap * (kCells - 1)};
        desc.classNames = {cString("A")};
        desc.typeWeights = {1.0f};
        desc.gap = kGap;
        desc.deviation = 2.0f;
        field = std::make_unique<FlotsamField>(&root, desc, cString("bench"), view, sea);
        field->Update(0.0f);
    }
    ~cFlotsamScene() {
        field.reset();
        game.world.worldObjects.reset();
    }
};

void FlotsamFieldUpdate(benchmark::State& state) {
    cFlotsamScene scene;
    for (auto _ : state)
        scene.field->Update(0.016f);
    state.counters["shown"] = static_cast<double>(scene.field->ShownCount());
    state.SetItemsProcessed(state.iterations() * kCells * kCells);
}

void EveryCellBoxTest(benchmark::State& state) {
    cFlotsamScene scene;
    const float margin = 2.0f + 5.0f;
    for (auto _ : state) {
        int32_t shown = 0;
        for (int32_t i = 0; i < kCells; ++i)
            for (int32_t j = 0; j < kCells; ++j) {
                const cVector3 at = scene.field->CellPosition(i, j);
                cBoundingBox box;
                box.min = at - cVector3{margin, 5.0f, margin};
                box.max = at + cVector3{margin, 5.0f, margin};
                if (scene.view.IsBoxVisible(box)) ++shown;
            }
        benchmark::DoNotOptimize(shown);
    }
    state.SetItemsProcessed(state.iterations() * kCells * kCells);
}

} // namespace

BENCHMARK(AllFiguresLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(HitSoldiersInSphere)->Unit(benchmark::kMicrosecond);
BENCHMARK(EveryCellBoxTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(FlotsamFieldUpdate)->Unit(benchmark::kMicrosecond);
