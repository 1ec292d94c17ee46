// The visibility test of 5,000 decorative figures in one frame (a crowd of buoys around the eye,
// half of them behind it, at distances either side of the clip distance) beside the baseline: a
// plain loop over the same positions doing the same distance, sine and box-in-frustum math and
// keeping a flag per figure. Target: within 1.5 times the baseline and under 2 ms on one core.
#include "core/math/BoundingBox.h"
#include "core/math/PlaneSet.h"
#include "units/Buoy.h"
#include "units/BuoyClass.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kFigures = 5000;
constexpr float kHorizontalFov = 1.2f;

struct sCrowd {
    sCrowd() {
        frustum.SetCount(0);
        frustum.AddPlane(cPlane{{0.0f, 0.0f, 1.0f}, 0.0f, 0}, 1);
        view.hasCamera = true;
        view.sinFov = std::sin(kHorizontalFov);
        view.frustum = &frustum;
        view.clipDistance = 40.0f;
        for (int32_t i = 0; i < kFigures; ++i) {
            const float angle = static_cast<float>(i) * 2.399963f;
            const float distance = 20.0f + static_cast<float>(i % 97) * 12.0f;
            positions.push_back({distance * std::cos(angle), 0.0f, distance * std::sin(angle)});
            figures.push_back(std::make_unique<SBuoy>(&buoyClass));
            figures.back()->SetClipJitter(0.0f);
            figures.back()->Activate();
        }
    }
    MBuoyClass buoyClass;
    cPlaneSet frustum;
    sSceneObjectView view;
    std::vector<cVector3> positions;
    std::vector<std::unique_ptr<SBuoy>> figures;
};

void BM_SceneObjectUpdateVisibility(benchmark::State& state) {
    sCrowd crowd;
    for (auto _ : state) {
        int32_t shown = 0;
        for (int32_t i = 0; i < kFigures; ++i)
            shown += crowd.figures[i]->UpdateVisibility(crowd.positions[i], crowd.view);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_SceneObjectUpdateVisibility)->Unit(benchmark::kMicrosecond);

void BM_PlainVisibilityLoop(benchmark::State& state) {
    sCrowd crowd;
    std::vector<uint8_t> shownFlags(kFigures, 1);
    float fov = kHorizontalFov;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fov);
        int32_t shown = 0;
        for (int32_t i = 0; i < kFigures; ++i) {
            const cVector3& p = crowd.positions[i];
            const float radius = MSceneObject::kDefaultRadius;
            cBoundingBox box;
            box.min = {p.x - radius, p.y - radius, p.z - radius};
            box.max = {p.x + radius, p.y + radius, p.z + radius};
            const float measure = (p - crowd.view.eye).Length() / radius * std::sin(fov);
            const bool visible = measure < crowd.view.clipDistance && crowd.frustum.TestBox(box) != cPlaneSet::kOutside;
            shownFlags[i] = visible;
            shown += visible;
        }
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_PlainVisibilityLoop)->Unit(benchmark::kMicrosecond);

} // namespace
