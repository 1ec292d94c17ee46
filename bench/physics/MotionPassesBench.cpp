// A scene's two motion passes over 10,000 free bodies against a plain loop doing the same
// arithmetic over a packed array: the cost of the pooled, linked body records. Target: within
// 1.5 x the plain loop, with no allocation per step.
#include "../support/HeapAllocations.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/TaskScheduler.h"
#include "tools/physics/DemoScenes.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t kBodies = 10000;
constexpr float kStep = 0.05f;

struct cPackedBody {
    Dyn::Matrix34 transform;
    Dyn::BodyMotion motion;
    uint32_t flags;
    int32_t sleepCounter;
};

float Damping(float h, float d) {
    return Dyn::Max(0.0f, 1.0f - h * d);
}

void Limit(Dyn::Vec3& v, float maximum) {
    const float lengthSquared = v.LengthSquared();
    if (lengthSquared > maximum * maximum) v = v * (maximum / Dyn::Sqrt(lengthSquared));
}

// The formulas of both passes, written out over a packed array.
void PlainPasses(std::vector<cPackedBody>& bodies, const Dyn::Vec3& gravity, float h) {
    for (cPackedBody& b : bodies) {
        Dyn::BodyMotion& m = b.motion;
        m.linearVelocity += m.force * (h * m.inverseMass);
        m.linearVelocity += gravity * h;
        m.linearVelocity *= Damping(h, m.linearDamping);
        const Dyn::Matrix33& r = b.transform.rotation;
        Dyn::Matrix33 inertia = Dyn::Matrix33::Zero();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                inertia[i][j] = m.inverseInertia.x * r.r0[i] * r.r0[j] + m.inverseInertia.y * r.r1[i] * r.r1[j] +
                                m.inverseInertia.z * r.r2[i] * r.r2[j];
        m.angularVelocity += inertia.TransformTransposed(m.torque) * h;
        m.angularVelocity *= Damping(h, m.angularDamping);
        m.worldInverseInertia = inertia;
    }
    for (cPackedBody& b : bodies) {
        Dyn::BodyMotion& m = b.motion;
        b.transform.translation += (m.linearVelocity + m.linearCorrection) * h;
        const Dyn::Vec3 rate = (m.angularVelocity + m.angularCorrection) * 100.0f;
        const float length = rate.Length();
        if (length > 0.00001f) b.transform.rotation.RotateAboutAxis(rate / length, h * length / 100.0f);
        m.angularVelocity *= Damping(h, m.angularDamping);
        m.linearVelocity *= Damping(h, m.linearDamping);
        Limit(m.linearVelocity, m.maxLinearSpeed);
        Limit(m.angularVelocity, m.maxAngularSpeed);
        if (m.angularVelocity.LengthSquared() > 0.0f || m.linearVelocity.LengthSquared() > 0.0f) {
            b.flags &= ~0x12u;
            b.sleepCounter = 20;
        } else if (--b.sleepCounter < 0) {
            m.linearVelocity *= 0.9f;
            m.angularVelocity *= 0.9f;
            b.flags |= 0x2u;
        }
        m.force.SetZero();
        m.torque.SetZero();
        m.linearCorrection.SetZero();
        m.angularCorrection.SetZero();
    }
}

void SceneMotionPasses(benchmark::State& state) {
    Dyn::TaskScheduler scheduler;
    scheduler.Init(0);
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    physicsdemo::AddFreeBodies(scene, kBodies);
    const int64_t allocationsBefore = HeapAllocations();
    for (auto _ : state) {
        scene.IntegrateVelocities(kStep);
        scene.UpdatePositions(kStep);
    }
    state.counters["allocations"] = static_cast<double>(HeapAllocations() - allocationsBefore);
    state.SetItemsProcessed(state.iterations() * kBodies);
}

void PlainMotionLoop(benchmark::State& state) {
    Dyn::TaskScheduler scheduler;
    scheduler.Init(0);
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    physicsdemo::AddFreeBodies(scene, kBodies);
    std::vector<cPackedBody> bodies;
    for (Dyn::Body* b = scene.FirstDynamicBody(); b != scene.DynamicEnd(); b = Dyn::Scene::Next(b))
        bodies.push_back({b->GetTransform(), *b->GetMotion(), b->GetFlags(), b->GetSleepCounter()});
    for (auto _ : state)
        PlainPasses(bodies, scene.GetGravity(), kStep);
    benchmark::DoNotOptimize(bodies.data());
    state.SetItemsProcessed(state.iterations() * kBodies);
}

} // namespace

BENCHMARK(SceneMotionPasses)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainMotionLoop)->Unit(benchmark::kMicrosecond);
