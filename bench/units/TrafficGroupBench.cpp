// One frame of ambient traffic: the placement of 20 visible path groups of 50 rows by 3 columns of
// soldiers with the demo's sailor model, against a plain loop of the same path sampling and sine
// math. Once the entities exist the placement must not touch the heap.
#include "../support/HeapAllocations.h"
#include "app/Game.h"
#include "core/math/BoundingBox.h"
#include "files/FileSystemX86.h"
#include "scene/ResourceManager.h"
#include "scene/resources/AnimationResource.h"
#include "script/ScriptContext.h"
#include "script/proptree/Enum.h"
#include "script/proptree/EnumLibrary.h"
#include "units/debris/SoldierClass.h"
#include "units/traffic/TrafficGroup.h"
#include "units/traffic/TrafficItem.h"
#include "units/traffic/TrafficManager.h"
#include "units/traffic/TrafficView.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kGroups = 20;
constexpr int32_t kRows = 50;
constexpr int32_t kColumns = 3;

class cEverythingInView : public cTrafficView {
public:
    bool HasCamera() const override { return true; }
    bool IsBoxVisible(const cBoundingBox&) const override { return true; }
};

class cBenchGroup : public TrafficGroup {
public:
    using TrafficGroup::TrafficGroup;
    bool IsActive() override { return true; }
};

std::string DataFolder() {
    const std::string file = __FILE__;
    return file.substr(0, file.rfind("/bench/")) + "/data/";
}

struct cTrafficScene {
    GGame game{""};
    CEnumLibrary enums;
    std::unique_ptr<TrafficManager> manager = std::make_unique<TrafficManager>();
    TrafficItem root{nullptr};
    std::vector<GamePath*> paths;
    std::vector<std::unique_ptr<cBenchGroup>> groups;

    cTrafficScene() {
        auto* files = new cFileSystemX86;
        files->Mount(cString(DataFolder().c_str()), cString("."), 0, true, -1);
        GetResourceManager()->RegisterFactory(GetAnimationResourceFactory());
        game.Context().Open(cScriptContext::kMaskBaseTable);
        luaL_dostring(game.Context().State(),
                      "SoldierClass = { Sailor = { Mesh = 'soldiers/sailor.mmod', LoopLengths = { run = 3.2 } } }");
        auto types = std::make_unique<CEnum>();
        types->Add("Sailor", 1);
        enums.Add("SoldierTypes", std::move(types));
        game.world.worldObjects = std::make_unique<WorldOperator>();
        manager->SetView(std::make_unique<cEverythingInView>());
        for (int32_t g = 0; g < kGroups; ++g) {
            auto* path = new GamePath();
            path->AddToScene(nullptr, game.world.worldObjects.get(), cMatrix4{});
            // A bent loop: 50 rows spread round it, so that no slot retires and none is made.
            for (int32_t i = 0; i <= 7; ++i)
                path->path.AddPoint({70.0f * static_cast<float>(i), 3.0f * std::sin(static_cast<float>(i)),
                                     100.0f * static_cast<float>(g) + 20.0f * std::sin(0.7f * static_cast<float>(i))});
            path->path.RebuildSegments();
            TrafficParams record = TrafficParams::SceneDefaults();
            record.path = &path->path;
            record.startPt = 0;
            record.endPt = 7;
            record.columns = kColumns;
            record.columnGap = 2.0f;
            record.cyclic = true;
            record.rowGap = path->path.GetTotalLength() / static_cast<float>(kRows);
            record.randomFactor = 0.2f;
            record.rowDev = 1.0f;
            record.columnDev = 0.5f;
            record.templates[1] = 1.0f;
            record.anims[cString("run")] = 1.0f;
            paths.push_back(path);
            groups.push_back(std::make_unique<cBenchGroup>(&root, record, manager.get(), "bench"));
            groups.back()->PlaceRows();
        }
    }
    ~cTrafficScene() {
        groups.clear();
        game.world.worldObjects.reset();
        MSoldierClass::ClearAll();
    }
};

void TrafficPlaceRows(benchmark::State& state) {
    cTrafficScene scene;
    const int64_t before = HeapAllocations();
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.016f;
        for (auto& group : scene.groups) {
            group->SetProgress(t);
            group->PlaceRows();
        }
    }
    if (HeapAllocations() != before) state.SkipWithError("the placement allocated");
    state.SetItemsProcessed(state.iterations() * kGroups * kRows * kColumns);
}

// The same sampling of each row (the world point for the view test and the frame point) and the
// same wobble per slot, written to plain matrices.
void PlainRowLoop(benchmark::State& state) {
    cTrafficScene scene;
    std::vector<cMatrix4> out(static_cast<size_t>(kRows * kColumns));
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.016f;
        for (GamePath* path : scene.paths) {
            const float length = path->path.GetTotalLength();
            const float gap = length / static_cast<float>(kRows);
            float rowPos = length + t * 5.0f;
            int32_t slot = 0;
            for (int32_t row = 0; row < kRows; ++row, rowPos -= gap) {
                float along = std::fmod(rowPos, length);
                if (along < 0.0f) along += length;
                cVector3 world;
                path->path.GetWorldPointAtDistance(along, world, nullptr);
                benchmark::DoNotOptimize(world);
                cVector3 position;
                cVector3 direction;
                path->path.GetPointAt(along, position, direction);
                cMatrix4 frame;
                frame.SetAxis(2, direction);
                frame.SetAxis(1, {0.0f, 1.0f, 0.0f});
                frame.SetTranslation(position);
                MatrixOrthonormalizeUp(frame);
                for (int32_t c = 0; c < kColumns; ++c, ++slot) {
                    cMatrix4& m = out[static_cast<size_t>(slot)];
                    m = frame;
                    const float s = static_cast<float>(slot);
                    cVector3 p = m.Translation() + m.Axis(0) * (static_cast<float>(c) - 1.0f) * 2.0f;
                    p.x += std::sin(rowPos * 0.12f + s * 42.0f) * std::sin(rowPos * 0.11f + s * 97.0f);
                    p.z += std::sin(rowPos * 0.13f + s * 54.0f) * std::sin(rowPos * 0.14f + s * 83.0f);
                    m.SetTranslation(p);
                }
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kRows * kColumns);
}

} // namespace

BENCHMARK(PlainRowLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(TrafficPlaceRows)->Unit(benchmark::kMicrosecond);
