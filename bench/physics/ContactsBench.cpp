// The contact pipeline against Bullet (the Debian build, single-threaded) on the same scenes with
// the same settings: step 0.05 s, one substep, 10 solver sweeps, gravity -10, no sleeping,
// restitution 0, pair friction 0.25, position correction 0.1 by split impulses.
//   Pyramid: a 20-row pyramid of unit crates (210) on a slab.
//   Stacks: 16 stacks of 5 crates, each stack one contact group.
// Our scenes run at 1, 2, 4 and 8 workers (the scheduler made before the scene), Bullet's on one
// thread. Counters: steps per second, the collide and solve sections per step (ours), and the
// quality after the run: the deepest contact and how far the top crate drifted sideways.
//
// The broad phase alone, each of our three kinds (1 sorted arrays, 2 linked lists, 3 radix
// sweep): 1k to 32k boxes, 10% or 100% of them jittering every update, and the bulk insertion of
// all of them at once, against btAxisSweep3 and btDbvtBroadphase.
// Target: 1.0 or more of Bullet's steps per second with all cores, 0.8 at one worker.
#include "bench/physics/BulletWorld.h"
#include "physics/PhysicsScene.h"
#include "physics/Profiler.h"
#include "physics/broadphase/SAPBroadPhaseManager.h"
#include "physics/broadphase/SAPBroadPhaseManager2.h"
#include "physics/broadphase/SAPRadixBroadPhaseManager.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/Shape.h"
#include "tools/physics/DemoScenes.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.05f;

struct cCrate {
    float x, y, z;
};

std::vector<cCrate> PyramidCrates() {
    std::vector<cCrate> crates;
    constexpr int kRows = 20;
    for (int row = 0; row < kRows; ++row) {
        const int count = kRows - row;
        const float start = -0.55f * static_cast<float>(count - 1);
        for (int i = 0; i < count; ++i)
            crates.push_back({start + 1.1f * static_cast<float>(i), 0.5f + static_cast<float>(row), 0.0f});
    }
    return crates;
}

std::vector<cCrate> StackCrates() {
    std::vector<cCrate> crates;
    for (int s = 0; s < 16; ++s)
        for (int level = 0; level < 5; ++level)
            crates.push_back({4.0f * static_cast<float>(s % 4) - 6.0f, 0.5f + static_cast<float>(level),
                              4.0f * static_cast<float>(s / 4) - 6.0f});
    return crates;
}

std::vector<cCrate> Crates(int64_t scene) {
    return scene == 0 ? PyramidCrates() : StackCrates();
}

// The highest crate's sideways distance from where it started.
float Drift(const cCrate& start, float x, float z) {
    return std::sqrt((x - start.x) * (x - start.x) + (z - start.z) * (z - start.z));
}

void OurScene(benchmark::State& state) {
    const std::vector<cCrate> crates = Crates(state.range(0));
    Dyn::TaskScheduler scheduler;
    scheduler.Init(static_cast<uint32_t>(state.range(1)));
    Dyn::Profiler profiler;
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    physicsdemo::AddGround(scene, 50.0f);
    Dyn::Body* top = nullptr;
    for (const cCrate& c : crates)
        top = physicsdemo::AddBox(scene, {c.x, c.y, c.z}, {0.5f, 0.5f, 0.5f});
    uint64_t collideTicks = 0, intersectTicks = 0, solveTicks = 0;
    double pairs = 0.0, manifoldCount = 0.0;
    for (auto _ : state) {
        scene.Simulate(kStep);
        if (const Dyn::ProfileSection* s = profiler.Section(2)) collideTicks += s->Total();
        if (const Dyn::ProfileSection* s = profiler.Section(15)) intersectTicks += s->Total();
        if (const Dyn::ProfileSection* s = profiler.Section(24)) solveTicks += s->Total();
        pairs += scene.GetCollisionSystem().CandidateCount();
        manifoldCount += scene.GetCollisionSystem().GetManifoldCount();
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["steps/s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
    state.counters["collide_us"] = Dyn::TicksToSeconds(collideTicks) * 1e6 / steps;
    state.counters["intersect_us"] = Dyn::TicksToSeconds(intersectTicks) * 1e6 / steps;
    state.counters["solve_us"] = Dyn::TicksToSeconds(solveTicks) * 1e6 / steps;
    // The work the task grains weigh: candidate pairs and manifolds per step.
    state.counters["pairs"] = pairs / steps;
    state.counters["manifolds"] = manifoldCount / steps;
    float deepest = 0.0f;
    const Dyn::ManifoldCache& manifolds = scene.GetCollisionSystem().GetManifolds();
    for (const Dyn::Manifold* m = manifolds.First(); m != manifolds.End(); m = m->next)
        for (int32_t i = 0; i < m->count; ++i)
            deepest = std::fmax(deepest, m->points[i].depth);
    state.counters["penetration_m"] = deepest;
    state.counters["drift_m"] = Drift(crates.back(), top->GetPosition().x, top->GetPosition().z);
}

// The crate scenes' Bullet side: a slab under unit crates.
struct cBulletCrates : cBulletWorld {
    btBoxShape crateShape{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape slabShape{btVector3(50.0f, 0.5f, 50.0f)};

    cBulletCrates() { cBulletWorld::Add(&slabShape, 0.0f, 0.0f, -0.5f, 0.0f); }
    ~cBulletCrates() { RemoveBodies(); }
    btRigidBody* Add(btCollisionShape* shape, float mass, const cCrate& at) {
        return cBulletWorld::Add(shape, mass, at.x, at.y, at.z);
    }
};

void BulletScene(benchmark::State& state) {
    const std::vector<cCrate> crates = Crates(state.range(0));
    cBulletCrates bullet;
    btRigidBody* top = nullptr;
    for (const cCrate& c : crates)
        top = bullet.Add(&bullet.crateShape, 1.0f, c);
    for (auto _ : state)
        bullet.world.stepSimulation(kStep, 1, kStep);
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    float deepest = 0.0f;
    for (int i = 0; i < bullet.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = bullet.dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j)
            deepest = std::fmax(deepest, -m->getContactPoint(j).getDistance());
    }
    state.counters["penetration_m"] = deepest;
    const btVector3 p = top->getWorldTransform().getOrigin();
    state.counters["drift_m"] = Drift(crates.back(), p.x(), p.z());
}

// Boxes of half size 0.5 on a grid 1.2 apart in a cube; a tenth of them (or all) jitter by up to
// 0.1 each update.
struct cBoxField {
    explicit cBoxField(int64_t count) {
        const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(count))));
        for (int64_t i = 0; i < count; ++i) {
            const float x = 1.2f * static_cast<float>(i % side);
            const float y = 1.2f * static_cast<float>((i / side) % side);
            const float z = 1.2f * static_cast<float>(i / (side * side));
            centres.push_back({x, y, z});
        }
        extent = 1.2f * static_cast<float>(side) + 2.0f;
    }
    Dyn::Vec3 Jittered(size_t i, uint32_t& seed) const {
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        };
        return centres[i] + Dyn::Vec3{0.2f * next(), 0.2f * next(), 0.2f * next()};
    }
    static Dyn::Bounds BoxAt(const Dyn::Vec3& c) {
        return Dyn::Bounds::FromCorners(c - Dyn::Vec3{0.5f, 0.5f, 0.5f}, c + Dyn::Vec3{0.5f, 0.5f, 0.5f});
    }
    std::vector<Dyn::Vec3> centres;
    float extent = 0.0f;
};

size_t MovingStride(int64_t percent) {
    return percent >= 100 ? 1 : 10;
}

// kind: 1 sorted arrays, 2 linked lists (the default), 3 radix sweep.
std::unique_ptr<Dyn::BroadPhaseManager> MakeManager(int64_t kind) {
    if (kind == 1) return std::make_unique<Dyn::SAPBroadPhaseManager>();
    if (kind == 3) return std::make_unique<Dyn::SAPRadixBroadPhaseManager>();
    return std::make_unique<Dyn::SAPBroadPhaseManager2>();
}

void OurBroadPhase(benchmark::State& state) {
    const cBoxField field(state.range(0));
    const std::unique_ptr<Dyn::BroadPhaseManager> owned = MakeManager(state.range(2));
    Dyn::BroadPhaseManager& manager = *owned;
    std::vector<Dyn::BroadPhaseProxy*> proxies;
    for (const Dyn::Vec3& c : field.centres)
        proxies.push_back(manager.CreateProxy(nullptr, cBoxField::BoxAt(c), false));
    manager.Update();
    const size_t stride = MovingStride(state.range(1));
    uint32_t seed = 1;
    for (auto _ : state) {
        for (size_t i = 0; i < proxies.size(); i += stride)
            proxies[i]->box = cBoxField::BoxAt(field.Jittered(i, seed));
        manager.Update();
    }
    state.counters["pairs"] = manager.GetPairCount();
}

template <class Broadphase> void BulletBroadPhase(benchmark::State& state, Broadphase& broadphase) {
    const cBoxField field(state.range(0));
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    std::vector<btBroadphaseProxy*> proxies;
    for (const Dyn::Vec3& c : field.centres)
        proxies.push_back(broadphase.createProxy(btVector3(c.x - 0.5f, c.y - 0.5f, c.z - 0.5f),
                                                 btVector3(c.x + 0.5f, c.y + 0.5f, c.z + 0.5f), BOX_SHAPE_PROXYTYPE,
                                                 nullptr, 1, -1, &dispatcher));
    broadphase.calculateOverlappingPairs(&dispatcher);
    const size_t stride = MovingStride(state.range(1));
    uint32_t seed = 1;
    for (auto _ : state) {
        for (size_t i = 0; i < proxies.size(); i += stride) {
            const Dyn::Vec3 c = field.Jittered(i, seed);
            broadphase.setAabb(proxies[i], btVector3(c.x - 0.5f, c.y - 0.5f, c.z - 0.5f),
                               btVector3(c.x + 0.5f, c.y + 0.5f, c.z + 0.5f), &dispatcher);
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
    }
    state.counters["pairs"] = broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
    for (btBroadphaseProxy* proxy : proxies)
        broadphase.destroyProxy(proxy, &dispatcher);
}

void AxisSweepBroadPhase(benchmark::State& state) {
    const cBoxField field(state.range(0));
    bt32BitAxisSweep3 broadphase(btVector3(-2, -2, -2), btVector3(field.extent, field.extent, field.extent),
                                 static_cast<unsigned int>(state.range(0) + 2));
    BulletBroadPhase(state, broadphase);
}

void DbvtBroadPhase(benchmark::State& state) {
    btDbvtBroadphase broadphase;
    BulletBroadPhase(state, broadphase);
}

void OurBulkInsertion(benchmark::State& state) {
    const cBoxField field(state.range(0));
    for (auto _ : state) {
        const std::unique_ptr<Dyn::BroadPhaseManager> manager = MakeManager(state.range(1));
        for (const Dyn::Vec3& c : field.centres)
            manager->CreateProxy(nullptr, cBoxField::BoxAt(c), false);
        manager->Update();
        benchmark::DoNotOptimize(manager->GetPairCount());
    }
}

void AxisSweepBulkInsertion(benchmark::State& state) {
    const cBoxField field(state.range(0));
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    for (auto _ : state) {
        bt32BitAxisSweep3 broadphase(btVector3(-2, -2, -2), btVector3(field.extent, field.extent, field.extent),
                                     static_cast<unsigned int>(state.range(0) + 2));
        for (const Dyn::Vec3& c : field.centres)
            broadphase.createProxy(btVector3(c.x - 0.5f, c.y - 0.5f, c.z - 0.5f),
                                   btVector3(c.x + 0.5f, c.y + 0.5f, c.z + 0.5f), BOX_SHAPE_PROXYTYPE, nullptr, 1, -1,
                                   &dispatcher);
        broadphase.calculateOverlappingPairs(&dispatcher);
        benchmark::DoNotOptimize(broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
    }
}

void DbvtBulkInsertion(benchmark::State& state) {
    const cBoxField field(state.range(0));
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    for (auto _ : state) {
        btDbvtBroadphase broadphase;
        std::vector<btBroadphaseProxy*> proxies;
        for (const Dyn::Vec3& c : field.centres)
            proxies.push_back(broadphase.createProxy(btVector3(c.x - 0.5f, c.y - 0.5f, c.z - 0.5f),
                                                     btVector3(c.x + 0.5f, c.y + 0.5f, c.z + 0.5f), BOX_SHAPE_PROXYTYPE,
                                                     nullptr, 1, -1, &dispatcher));
        broadphase.calculateOverlappingPairs(&dispatcher);
        benchmark::DoNotOptimize(broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
        for (btBroadphaseProxy* proxy : proxies)
            broadphase.destroyProxy(proxy, &dispatcher);
    }
}

void SceneArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"scene", "workers"});
    for (int64_t scene : {0, 1})
        for (int64_t workers : {1, 2, 4, 8})
            b->Args({scene, workers});
}

void BulletSceneArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"scene", "workers"});
    b->Args({0, 1});
    b->Args({1, 1});
}

void BroadPhaseArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"boxes", "moving%"});
    for (int64_t n : {1000, 4000, 16000, 32000})
        for (int64_t moving : {10, 100})
            b->Args({n, moving});
}

void OurBroadPhaseArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"boxes", "moving%", "kind"});
    for (int64_t kind : {1, 2, 3})
        for (int64_t n : {1000, 4000, 16000, 32000})
            for (int64_t moving : {10, 100})
                b->Args({n, moving, kind});
}

void OurBulkArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"boxes", "kind"});
    for (int64_t kind : {1, 2, 3})
        for (int64_t n : {1000, 4000, 16000, 32000})
            b->Args({n, kind});
}

} // namespace

// A fixed number of steps from the same start: the piles change as they run, so both libraries
// and every build are timed over the same stretch of the simulation.
constexpr int kSceneSteps = 400;
BENCHMARK(OurScene)->Apply(SceneArgs)->Unit(benchmark::kMillisecond)->Iterations(kSceneSteps)->UseRealTime();
BENCHMARK(BulletScene)->Apply(BulletSceneArgs)->Unit(benchmark::kMillisecond)->Iterations(kSceneSteps)->UseRealTime();
BENCHMARK(OurBroadPhase)->Apply(OurBroadPhaseArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(AxisSweepBroadPhase)->Apply(BroadPhaseArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(DbvtBroadPhase)->Apply(BroadPhaseArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurBulkInsertion)->Apply(OurBulkArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(AxisSweepBulkInsertion)->RangeMultiplier(4)->Range(1000, 32000)->Unit(benchmark::kMillisecond);
BENCHMARK(DbvtBulkInsertion)->RangeMultiplier(4)->Range(1000, 32000)->Unit(benchmark::kMillisecond);
