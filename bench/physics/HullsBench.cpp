// Convex hulls, terrain and rays against Bullet (the Debian build, single-threaded) with the
// contact benchmark's settings: step 0.05 s, one substep, 10 solver sweeps, gravity -10, no
// sleeping, restitution 0, position correction 0.1.
//   Bin: 1,000 rocks (12-point hulls) dropped into a walled bin.
//   Rocks: 4,096 rocks dropped onto 8 x 8 terrain tiles of 33 x 33 points (btHeightfieldTerrainShape).
//   Ships: 16 ship-like hulls of about 200 points, side by side and stacked two high.
// Our scenes run at 1, 2, 4 and 8 workers, Bullet's on one thread; the counter is steps per
// second. Also: hull building from 1,000-point clouds against btConvexHullComputer, and 10,000
// rays into the settled bin against btCollisionWorld::rayTest.
// Target: 1.0 or more of Bullet's steps per second with all cores.
#include "physics/PhysicsScene.h"
#include "physics/Profiler.h"
#include "physics/broadphase/SAPBroadPhaseManager2.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/ConvexHull.h"
#include "physics/shapes/HullBuilder.h"
#include "physics/shapes/Shape.h"

#include "bench/physics/BulletWorld.h"
#include "tests/support/RockPoints.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <LinearMath/btConvexHullComputer.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr float kStep = 0.05f;
constexpr int32_t kTile = 33;
constexpr int32_t kTiles = 8;

// A ship-like hull, 10 m long: stations whose sections narrow to a keel and taper to the ends.
std::vector<Dyn::Vec3> ShipPoints() {
    std::vector<Dyn::Vec3> cloud;
    for (int station = 0; station <= 20; ++station) {
        const float x = 0.5f * static_cast<float>(station) - 5.0f;
        const float taper = 1.0f - (x / 5.5f) * (x / 5.5f);
        for (int k = 0; k <= 8; ++k) {
            const float a = 3.14159265f * static_cast<float>(k) / 8.0f;
            cloud.push_back({x, -1.0f * taper * std::sin(a), 1.5f * taper * std::cos(a)});
        }
        cloud.push_back({x, 0.6f, 1.5f * taper});
    }
    return cloud;
}

float TileHeight(int32_t x, int32_t z) {
    return 0.4f * std::sin(0.25f * static_cast<float>(x)) * std::cos(0.2f * static_cast<float>(z));
}

struct cHullBody {
    int32_t hull;
    Dyn::Vec3 at;
    float mass;
};

struct cStatic {
    Dyn::Vec3 at;
    Dyn::Vec3 half;
};

// A scene as data, made the same way in both libraries.
struct cSceneLayout {
    std::vector<std::vector<Dyn::Vec3>> hulls;
    std::vector<cHullBody> bodies;
    std::vector<cStatic> boxes;
    // Terrain tiles by their corner; every tile has the same samples.
    std::vector<Dyn::Vec3> tiles;
    std::vector<float> samples;
};

cSceneLayout MakeLayout(int64_t which) {
    cSceneLayout layout;
    if (which == 0) {
        for (uint32_t i = 0; i < 8; ++i)
            layout.hulls.push_back(RockPoints(i + 1));
        layout.boxes.push_back({{0.0f, -0.5f, 0.0f}, {7.0f, 0.5f, 7.0f}});
        for (float side : {-1.0f, 1.0f}) {
            layout.boxes.push_back({{6.5f * side, 6.0f, 0.0f}, {0.5f, 6.0f, 7.0f}});
            layout.boxes.push_back({{0.0f, 6.0f, 6.5f * side}, {7.0f, 6.0f, 0.5f}});
        }
        for (int i = 0; i < 1000; ++i)
            layout.bodies.push_back(
                {i % 8,
                 {1.1f * static_cast<float>(i % 10) - 4.95f, 0.6f + 1.1f * static_cast<float>(i / 100),
                  1.1f * static_cast<float>((i / 10) % 10) - 4.95f},
                 1.0f});
    } else if (which == 1) {
        for (uint32_t i = 0; i < 8; ++i)
            layout.hulls.push_back(RockPoints(i + 11));
        for (int32_t z = 0; z < kTile; ++z)
            for (int32_t x = 0; x < kTile; ++x)
                layout.samples.push_back(TileHeight(x, z));
        const float span = static_cast<float>(kTile - 1);
        for (int32_t tz = 0; tz < kTiles; ++tz)
            for (int32_t tx = 0; tx < kTiles; ++tx)
                layout.tiles.push_back({span * static_cast<float>(tx), 0.0f, span * static_cast<float>(tz)});
        for (int i = 0; i < 4096; ++i) {
            const float x = 4.0f * static_cast<float>(i % 64) + 2.0f;
            const float z = 4.0f * static_cast<float>(i / 64) + 2.0f;
            layout.bodies.push_back({i % 8, {x, 1.5f, z}, 1.0f});
        }
    } else {
        layout.hulls.push_back(ShipPoints());
        layout.boxes.push_back({{0.0f, -0.5f, 0.0f}, {50.0f, 0.5f, 50.0f}});
        for (int i = 0; i < 16; ++i) {
            const int layer = i / 8;
            const float z = 3.1f * static_cast<float>(i % 8) - 10.85f + 1.5f * static_cast<float>(layer);
            layout.bodies.push_back({0, {0.0f, 1.05f + 2.0f * static_cast<float>(layer), z}, 20.0f});
        }
    }
    return layout;
}

Dyn::Vec3 HalfSize(const std::vector<Dyn::Vec3>& points) {
    Dyn::Vec3 h;
    for (const Dyn::Vec3& p : points)
        h = {std::fmax(h.x, std::fabs(p.x)), std::fmax(h.y, std::fabs(p.y)), std::fmax(h.z, std::fabs(p.z))};
    return h;
}

Dyn::Vec3 BoxInertia(float mass, const Dyn::Vec3& h) {
    return {mass * (h.y * h.y + h.z * h.z) / 3.0f, mass * (h.x * h.x + h.z * h.z) / 3.0f,
            mass * (h.x * h.x + h.y * h.y) / 3.0f};
}

class cOurScene {
public:
    cOurScene(const cSceneLayout& layout, Dyn::TaskScheduler& scheduler) : scene(Dyn::SceneDesc{}, scheduler) {
        for (const auto& points : layout.hulls)
            holders.emplace_back(static_cast<int32_t>(points.size()), points.data());
        for (const cStatic& box : layout.boxes) {
            Dyn::BodyDesc desc;
            desc.flags = Dyn::kBodyStatic;
            desc.transform.translation = box.at;
            Add(desc, Dyn::ShapeDesc::Box(box.half));
        }
        for (const Dyn::Vec3& corner : layout.tiles) {
            Dyn::ShapeDesc terrain;
            terrain.kind = Dyn::kShapeTerrain;
            terrain.columns = terrain.rows = kTile;
            terrain.samples = layout.samples.data();
            Dyn::BodyDesc desc;
            desc.flags = Dyn::kBodyStatic;
            desc.transform.translation = corner;
            Add(desc, terrain);
        }
        for (const cHullBody& b : layout.bodies) {
            Dyn::BodyDesc desc;
            desc.mass = b.mass;
            desc.inertia = BoxInertia(b.mass, HalfSize(layout.hulls[static_cast<size_t>(b.hull)]));
            desc.transform.translation = b.at;
            Dyn::ShapeDesc shape;
            shape.kind = Dyn::kShapeConvexMesh;
            shape.hull = &holders[static_cast<size_t>(b.hull)];
            Add(desc, shape);
        }
    }
    ~cOurScene() {
        scene.RemoveAllBodies();
        for (Dyn::ConvexMeshHolder& h : holders)
            h.DeleteHull();
    }

    Dyn::Scene scene;

private:
    void Add(Dyn::BodyDesc desc, const Dyn::ShapeDesc& shape) {
        const Dyn::ShapeDesc* shapes[] = {&shape};
        desc.shapes = shapes;
        desc.shapeCount = 1;
        scene.CreateBody(desc);
    }
    std::deque<Dyn::ConvexMeshHolder> holders;
};

struct cBulletScene : cBulletWorld {
    std::vector<std::unique_ptr<btCollisionShape>> shapes;

    explicit cBulletScene(const cSceneLayout& layout) {
        std::vector<btCollisionShape*> hulls;
        for (const auto& points : layout.hulls) {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Dyn::Vec3& p : points)
                hull->addPoint(btVector3(p.x, p.y, p.z), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            hulls.push_back(hull.get());
            shapes.push_back(std::move(hull));
        }
        for (const cStatic& box : layout.boxes) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(box.half.x, box.half.y, box.half.z)));
            Add(shapes.back().get(), 0.0f, box.at);
        }
        if (!layout.tiles.empty()) {
            float low = layout.samples[0], high = layout.samples[0];
            for (float h : layout.samples)
                low = std::fmin(low, h), high = std::fmax(high, h);
            // Bullet centres a height field on its bounds.
            shapes.push_back(std::make_unique<btHeightfieldTerrainShape>(kTile, kTile, layout.samples.data(), 1.0f, low,
                                                                         high, 1, PHY_FLOAT, false));
            const float half = 0.5f * static_cast<float>(kTile - 1);
            for (const Dyn::Vec3& corner : layout.tiles)
                Add(shapes.back().get(), 0.0f, corner + Dyn::Vec3{half, 0.5f * (low + high), half});
        }
        for (const cHullBody& b : layout.bodies)
            Add(hulls[static_cast<size_t>(b.hull)], b.mass, b.at);
    }
    void Add(btCollisionShape* shape, float mass, const Dyn::Vec3& at) {
        cBulletWorld::Add(shape, mass, at.x, at.y, at.z);
    }
};

void OurHullScene(benchmark::State& state) {
    const cSceneLayout layout = MakeLayout(state.range(0));
    Dyn::TaskScheduler scheduler;
    scheduler.Init(static_cast<uint32_t>(state.range(1)));
    cOurScene our(layout, scheduler);
    Dyn::Profiler profiler;
    // The stages timed by the profiler's sections, each as microseconds a step. The broad phase's
    // update, the merge of the pair tests' results, the grouping and the position update run on
    // the stepping thread alone: whatever the workers gain, a step takes at least their sum. The
    // broad phase's section also holds the tests of last step's pairs, which the workers run
    // beside the update and the stepping thread joins after it (with the manifold refresh); the
    // pair tests' section holds only the pairs new in the step, the intersect stage those and the
    // merge. The colouring of a large group, on the stepping thread before the workers solve it,
    // is part of the solve's time.
    struct cStage {
        int32_t section;
        const char* counter;
        uint64_t ticks;
    };
    cStage stages[] = {{3, "boxes_us", 0},      {4, "broadphase_us", 0}, {14, "manifoldupdate_us", 0},
                       {15, "intersect_us", 0}, {17, "pairtests_us", 0}, {18, "mergehits_us", 0},
                       {22, "groups_us", 0},    {24, "solve_us", 0},     {29, "colour_us", 0},
                       {27, "positions_us", 0}};
    double pairs = 0.0, manifolds = 0.0;
    for (auto _ : state) {
        our.scene.Simulate(kStep);
        for (cStage& stage : stages)
            if (const Dyn::ProfileSection* s = profiler.Section(stage.section)) stage.ticks += s->Total();
        pairs += our.scene.GetCollisionSystem().CandidateCount();
        manifolds += our.scene.GetCollisionSystem().GetManifoldCount();
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["steps/s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
    for (const cStage& stage : stages)
        state.counters[stage.counter] = Dyn::TicksToSeconds(stage.ticks) * 1e6 / steps;
    state.counters["pairs"] = pairs / steps;
    state.counters["manifolds"] = manifolds / steps;
}

// The boxes the broad phase saw in each of the scene's first kSceneSteps steps: the static bodies'
// once, the dynamic bodies' step by step, each in the order the bodies were made.
struct cBoxTrack {
    std::vector<Dyn::Bounds> statics;
    std::vector<std::vector<Dyn::Bounds>> steps;
};

const cBoxTrack& BoxTrack(int64_t which, int steps) {
    static std::vector<std::unique_ptr<cBoxTrack>> tracks(3);
    std::unique_ptr<cBoxTrack>& track = tracks[static_cast<size_t>(which)];
    if (track) return *track;
    track = std::make_unique<cBoxTrack>();
    const cSceneLayout layout = MakeLayout(which);
    Dyn::TaskScheduler scheduler;
    scheduler.Init(1);
    cOurScene our(layout, scheduler);
    for (const Dyn::Body* b = our.scene.FirstStaticBody(); b != our.scene.StaticEnd(); b = Dyn::Scene::Next(b))
        track->statics.push_back(b->WorldBox());
    for (int i = 0; i < steps; ++i) {
        std::vector<Dyn::Bounds>& boxes = track->steps.emplace_back();
        for (const Dyn::Body* b = our.scene.FirstDynamicBody(); b != our.scene.DynamicEnd(); b = Dyn::Scene::Next(b))
            boxes.push_back(b->WorldBox());
        our.scene.Simulate(kStep);
    }
    return *track;
}

// The broad phase alone, replaying a scene's boxes step by step, with its axis lists laid out
// again in list order as Update does by default (compaction:8) and never (compaction:0, the
// baseline in the same run). An iteration is the replay of 99 steps; on a busy machine its CPU
// time is the figure to compare, the real time also counts the time the thread waited for a core.
void BroadPhaseReplay(benchmark::State& state) {
    constexpr int kReplaySteps = 100;
    const cBoxTrack& track = BoxTrack(state.range(0), kReplaySteps);
    int32_t pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_unique<Dyn::SAPBroadPhaseManager2>();
        manager->SetCompactionFraction(static_cast<uint32_t>(state.range(1)));
        for (const Dyn::Bounds& box : track.statics)
            manager->CreateProxy(nullptr, box, true);
        std::vector<Dyn::BroadPhaseProxy*> proxies;
        for (const Dyn::Bounds& box : track.steps.front())
            proxies.push_back(manager->CreateProxy(nullptr, box, false));
        manager->Update();
        state.ResumeTiming();
        for (size_t step = 1; step < track.steps.size(); ++step) {
            const std::vector<Dyn::Bounds>& boxes = track.steps[step];
            for (size_t i = 0; i < proxies.size(); ++i)
                proxies[i]->box = boxes[i];
            manager->Update();
        }
        pairs = manager->GetPairCount();
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
    // The same in both variants: the layout moves nodes, never a pair.
    state.counters["pairs"] = pairs;
}

void BulletHullScene(benchmark::State& state) {
    const cSceneLayout layout = MakeLayout(state.range(0));
    cBulletScene bullet(layout);
    for (auto _ : state)
        bullet.world.stepSimulation(kStep, 1, kStep);
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

std::vector<float> Cloud(uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    std::vector<float> xyz;
    for (int i = 0; i < 1000; ++i) {
        // Points in a stretched ball, thinning out towards its surface.
        const float x = gauss(random), y = gauss(random), z = gauss(random);
        xyz.insert(xyz.end(), {2.0f * x, y, 0.7f * z});
    }
    return xyz;
}

void OurHullBuild(benchmark::State& state) {
    const std::vector<float> cloud = Cloud(3);
    Dyn::HullRequest request;
    request.pointCount = 1000;
    request.points = cloud.data();
    Dyn::HullResult result;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Dyn::HullBuilder::CreateHull(request, result));
        benchmark::DoNotOptimize(result.vertices.Count());
    }
    state.counters["vertices"] = static_cast<double>(result.vertices.Count());
}

void BulletHullBuild(benchmark::State& state) {
    const std::vector<float> cloud = Cloud(3);
    btConvexHullComputer computer;
    for (auto _ : state)
        benchmark::DoNotOptimize(computer.compute(cloud.data(), 12, 1000, 0.0f, 0.0f));
    state.counters["vertices"] = computer.vertices.size();
}

constexpr int kRays = 10000;

// Rays straight down from above the bin onto random places, and slanted ones across it.
std::vector<std::pair<Dyn::Vec3, Dyn::Vec3>> Rays() {
    std::mt19937 random(9);
    std::uniform_real_distribution<float> place(-6.0f, 6.0f);
    std::vector<std::pair<Dyn::Vec3, Dyn::Vec3>> rays;
    for (int i = 0; i < kRays; ++i) {
        const Dyn::Vec3 start{place(random), 20.0f, place(random)};
        const Dyn::Vec3 end =
            i % 2 ? Dyn::Vec3{start.x, -1.0f, start.z} : Dyn::Vec3{place(random), -1.0f, place(random)};
        rays.push_back({start, end});
    }
    return rays;
}

constexpr int kSettleSteps = 60;

void OurRays(benchmark::State& state) {
    const cSceneLayout layout = MakeLayout(0);
    Dyn::TaskScheduler scheduler;
    scheduler.Init(1);
    cOurScene our(layout, scheduler);
    for (int i = 0; i < kSettleSteps; ++i)
        our.scene.Simulate(kStep);
    const auto rays = Rays();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const auto& [start, end] : rays) {
            Dyn::Vec3 point, normal;
            const Dyn::Shape* shape = nullptr;
            hits += our.scene.RayCast(start, end, 0xFFFFFFFFu, point, normal, shape) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}

void BulletRays(benchmark::State& state) {
    const cSceneLayout layout = MakeLayout(0);
    cBulletScene bullet(layout);
    for (int i = 0; i < kSettleSteps; ++i)
        bullet.world.stepSimulation(kStep, 1, kStep);
    const auto rays = Rays();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const auto& [start, end] : rays) {
            const btVector3 from(start.x, start.y, start.z), to(end.x, end.y, end.z);
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            bullet.world.rayTest(from, to, callback);
            hits += callback.hasHit() ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}

void SceneArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"scene", "workers"});
    for (int64_t scene : {0, 1, 2})
        for (int64_t workers : {1, 2, 4, 8})
            b->Args({scene, workers});
}

void BulletSceneArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"scene", "workers"});
    for (int64_t scene : {0, 1, 2})
        b->Args({scene, 1});
}

} // namespace

// A fixed number of steps from the same start, so that both libraries time the same fall.
constexpr int kSceneSteps = 100;
BENCHMARK(OurHullScene)->Apply(SceneArgs)->Unit(benchmark::kMillisecond)->Iterations(kSceneSteps)->UseRealTime();
BENCHMARK(BulletHullScene)
    ->Apply(BulletSceneArgs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSceneSteps)
    ->UseRealTime();
BENCHMARK(BroadPhaseReplay)
    ->ArgNames({"scene", "compaction"})
    ->ArgsProduct({{0, 1}, {0, 8}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(OurHullBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BulletHullBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurRays)->Unit(benchmark::kMillisecond);
BENCHMARK(BulletRays)->Unit(benchmark::kMillisecond);
