// Cloud models of 1,000 puffs. Relighting both channels (self-shadowing and smoothing, both
// quadratic, and the height gradient) against a plain nested loop over packed arrays doing the same
// arithmetic (target: within 1.5x); SortPuffs against std::sort of the same keys (within 1.5x).
#include "core/math/Matrix4.h"
#include "environment/sky/CloudModel.h"
#include "environment/sky/SkyObjectFactory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int32_t kPuffs = 1000;
constexpr float kDensity = 0.5f;
constexpr float kBlur = 3.0f;

cRefPtr<cCloudModel> MakeModel() {
    static cSkyObjectFactory* factory = new cSkyObjectFactory();
    (void)factory;
    cRefPtr<cCloudModel> model;
    model.Attach(new cCloudModel(nullptr, nullptr, sCloudSpheres{}, cString("puff.tga"), 1.0f));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-600.0f, 600.0f);
    while (model->PuffCount() < kPuffs)
        model->PlacePuff(cVector3{spread(random), spread(random) * 0.3f, spread(random) * 0.5f}, 0.0f, 30.0f);
    return model;
}

const cVector3 kSun{0.48f, 0.8f, 0.36f};
const cVector3 kDown{0.0f, -1.0f, 0.0f};

void BM_CloudRelight(benchmark::State& state) {
    cRefPtr<cCloudModel> model = MakeModel();
    for (auto _ : state) {
        model->Light(0, kSun, kDensity, kBlur);
        model->Light(1, kDown, kDensity, kBlur);
        benchmark::DoNotOptimize(model->Puff(0)->light[0]);
    }
}
BENCHMARK(BM_CloudRelight)->Unit(benchmark::kMillisecond);

// The same arithmetic on packed arrays: project, shadow every puff by the ones before it, smooth
// over the blur reach, grade by height; for both channels.
void BM_CloudRelightBaseline(benchmark::State& state) {
    cRefPtr<cCloudModel> model = MakeModel();
    const size_t n = kPuffs;
    std::vector<float> px(n), py(n), pz(n), size(n), x(n), y(n), raw(n), light0(n), light1(n);
    for (size_t i = 0; i < n; ++i) {
        const cCloudPuff* p = model->Puff(static_cast<int32_t>(i));
        px[i] = p->position.x, py[i] = p->position.y, pz[i] = p->position.z, size[i] = p->size;
    }
    const float mid = model->Box().min.y + (model->Box().max.y - model->Box().min.y) / 2.0f;
    const float half = (model->Box().max.y - model->Box().min.y) / 2.0f;
    for (auto _ : state) {
        for (int32_t channel = 0; channel < 2; ++channel) {
            const cVector3 dir = channel == 0 ? kSun : kDown;
            cMatrix4 view;
            MatrixLookAt(view, dir * 1000.0f, cVector3{},
                         dir.y > 0.9f ? cVector3{0.0f, 0.0f, 1.0f} : cVector3{0.0f, 1.0f, 0.0f});
            for (size_t i = 0; i < n; ++i) {
                cVector3 projected;
                TransformPoint(projected, cVector3{px[i], py[i], pz[i]}, view);
                x[i] = projected.x, y[i] = projected.y;
            }
            for (size_t i = 0; i < n; ++i) {
                float shadow = 1.0f;
                for (size_t j = 0; j < i; ++j) {
                    const float dx = x[i] - x[j], dy = y[i] - y[j];
                    shadow *= std::clamp(kDensity + std::sqrt(dx * dx + dy * dy) / (size[j] + size[i]), 0.0f, 1.0f);
                }
                raw[i] = shadow;
            }
            std::vector<float>& light = channel == 0 ? light0 : light1;
            for (size_t i = 0; i < n; ++i) {
                float m = raw[i], t = 1.0f;
                const float reach = size[i] * kBlur;
                for (size_t k = 0; k < n; ++k) {
                    const float dx = px[i] - px[k], dy = py[i] - py[k], dz = pz[i] - pz[k];
                    if (dx * dx + dy * dy + dz * dz < reach * reach) {
                        m += raw[k];
                        t += 1.0f;
                    }
                }
                light[i] = m / t;
            }
            for (size_t i = 0; i < n; ++i) {
                const float g = py[i] < mid ? std::clamp((mid - py[i]) / half, 0.0f, 1.0f) : 0.0f;
                light0[i] *= 1.0f - g;
                light1[i] = g;
            }
        }
        benchmark::DoNotOptimize(light0.data());
        benchmark::DoNotOptimize(light1.data());
    }
}
BENCHMARK(BM_CloudRelightBaseline)->Unit(benchmark::kMillisecond);

// Two view points in turn, so every sort reorders the list.
void BM_CloudSortPuffs(benchmark::State& state) {
    cRefPtr<cCloudModel> model = MakeModel();
    bool flip = false;
    for (auto _ : state) {
        model->SortPuffs(flip ? cVector3{1000.0f, 200.0f, 0.0f} : cVector3{-300.0f, 100.0f, 900.0f});
        flip = !flip;
        benchmark::DoNotOptimize(model->Puff(0));
    }
}
BENCHMARK(BM_CloudSortPuffs)->Unit(benchmark::kMicrosecond);

// std::sort of the same keys, farthest first, from the same alternating starting orders.
void BM_CloudSortPuffsBaseline(benchmark::State& state) {
    cRefPtr<cCloudModel> model = MakeModel();
    std::vector<float> keys[2];
    for (int32_t side = 0; side < 2; ++side) {
        model->SortPuffs(side ? cVector3{-300.0f, 100.0f, 900.0f} : cVector3{1000.0f, 200.0f, 0.0f});
        // The keys of the other point in this order: what the next sort starts from.
        const cVector3 point = side ? cVector3{1000.0f, 200.0f, 0.0f} : cVector3{-300.0f, 100.0f, 900.0f};
        cVector3 target;
        Vec3NormalizeTo(target, point);
        target = target * model->Radius();
        for (int32_t i = 0; i < model->PuffCount(); ++i)
            keys[side].push_back((model->Puff(i)->position - target).Length());
    }
    std::vector<float> work;
    int32_t side = 0;
    for (auto _ : state) {
        work = keys[side];
        std::sort(work.begin(), work.end(), std::greater<float>());
        side ^= 1;
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_CloudSortPuffsBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
