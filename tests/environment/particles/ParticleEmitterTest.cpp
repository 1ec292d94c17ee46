// The emitter shapes' sampling and the spreading of a step's particles along the emitter's path.
#include "environment/particles/ParticleEmitter.h"

#include "core/random/RandomThreads.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::unique_ptr<cKeyframeCurve> Linear(float a, float b) {
    cKeyframeCurveDef def;
    def.SetDefault(a, b);
    return def.Compile();
}

} // namespace

TEST(ParticleEmitter, ConeWithoutAngleEmitsAlongItsUpAxis) {
    cConeEmitter cone("c", nullptr, nullptr);
    cone.maxAngle = cKeyframeCurve::MakeConst(0.0f);
    cone.innerDistance = Linear(0.0f, 10.0f);
    cone.outerDistance = cKeyframeCurve::MakeConst(50.0f);
    cone.innerEmitSpeed = cKeyframeCurve::MakeConst(7.0f);
    cone.outerEmitSpeed = cKeyframeCurve::MakeConst(70.0f);
    sEmitterState state;
    state.def = &cone;
    state.position = {1.0f, 1.0f, 1.0f};
    // Up turned onto +x.
    state.orientation.m[0][0] = 0.0f;
    state.orientation.m[0][1] = -1.0f;
    state.orientation.m[1][0] = 1.0f;
    state.orientation.m[1][1] = 0.0f;
    state.lifetime = 1.0f;
    state.age = 0.3f;
    cVector3 point, velocity;
    cone.Emit(state, point, velocity);
    EXPECT_NEAR(point.x, 1.0f + 3.0f, 1e-5f);
    EXPECT_NEAR(point.y, 1.0f, 1e-5f);
    EXPECT_NEAR(velocity.x, 7.0f, 1e-5f);
    EXPECT_NEAR(velocity.y, 0.0f, 1e-5f);
    // Past its lifetime the emitter reads its curves at 100.
    state.age = 5.0f;
    cone.Emit(state, point, velocity);
    EXPECT_NEAR(point.x, 1.0f + 10.0f, 1e-4f);

    // With an angle, distance and speed blend by the share of the angle taken.
    cone.maxAngle = cKeyframeCurve::MakeConst(60.0f);
    for (int i = 0; i < 200; ++i) {
        cone.Emit(state, point, velocity);
        const cVector3 offset = point - state.position;
        const float theta = std::acos(std::clamp(offset.x / offset.Length(), -1.0f, 1.0f));
        const float t = theta / (60.0f * 0.017453289f);
        ASSERT_LE(t, 1.0001f);
        EXPECT_NEAR(offset.Length(), t * 50.0f + (1.0f - t) * 10.0f, 1e-2f);
        EXPECT_NEAR(velocity.Length(), t * 70.0f + (1.0f - t) * 7.0f, 1e-2f);
    }
}

TEST(ParticleEmitter, SphereShellOfOneRadiusDrawsTwoNumbers) {
    cSphereEmitter sphere("s", nullptr, nullptr);
    sphere.innerRadius = cKeyframeCurve::MakeConst(4.0f);
    sphere.outerRadius = cKeyframeCurve::MakeConst(4.0f);
    sphere.emittedSpeed = cKeyframeCurve::MakeConst(3.0f);
    sEmitterState state;
    state.def = &sphere;
    state.lifetime = 1.0f;
    state.position = {0.0f, 10.0f, 0.0f};
    SeedRandom(0, 9);
    RandomUInt(0);
    RandomUInt(0);
    const uint32_t third = RandomUInt(0);
    SeedRandom(0, 9);
    cVector3 point, velocity;
    sphere.Emit(state, point, velocity);
    EXPECT_EQ(RandomUInt(0), third);
    EXPECT_NEAR((point - state.position).Length(), 4.0f, 1e-4f);
    EXPECT_NEAR(velocity.Length(), 3.0f, 1e-4f);
    // Outwards: the velocity points along the offset.
    EXPECT_NEAR(cVector3::Dot(point - state.position, velocity), 12.0f, 1e-3f);
}

TEST(ParticleEmitter, SphereShellBetweenTwoRadiiTakesItsDistanceFromTheThirdDraw) {
    cSphereEmitter sphere("s", nullptr, nullptr);
    sphere.innerRadius = cKeyframeCurve::MakeConst(2.0f);
    sphere.outerRadius = cKeyframeCurve::MakeConst(6.0f);
    sphere.emittedSpeed = cKeyframeCurve::MakeConst(1.0f);
    sEmitterState state;
    state.def = &sphere;
    state.lifetime = 1.0f;
    for (uint32_t seed : {3u, 11u, 40u}) {
        SeedRandom(0, seed);
        RandomUnit(0);
        RandomUnit(0);
        const float third = RandomUnit(0);
        SeedRandom(0, seed);
        cVector3 point, velocity;
        sphere.Emit(state, point, velocity);
        // inner + u * (outer - inner)
        EXPECT_NEAR(point.Length(), 2.0f + third * 4.0f, 1e-4f) << seed;
    }
}

TEST(ParticleEmitter, SmartAreaLeansAndSpeedsUpTowardsTheRim) {
    cSmartAreaEmitter area("a", nullptr, nullptr);
    area.radius = cKeyframeCurve::MakeConst(10.0f);
    area.radiusAngle = Linear(0.0f, 90.0f);
    area.radiusSpeed = Linear(1.0f, 3.0f);
    area.emittedSpeed = cKeyframeCurve::MakeConst(2.0f);
    sEmitterState state;
    state.def = &area;
    state.lifetime = 1.0f;
    for (int i = 0; i < 300; ++i) {
        cVector3 point, velocity;
        area.Emit(state, point, velocity);
        EXPECT_EQ(point.y, 0.0f);
        // The squared share of the radius picks the tilt and the speed factor.
        const float d = (point.x * point.x + point.z * point.z) / 100.0f;
        const float theta = 90.0f * d * 0.017453292f;
        const float speed = 2.0f * (1.0f + 2.0f * d);
        EXPECT_NEAR(velocity.y, std::cos(theta) * speed, 1e-3f);
        EXPECT_NEAR(std::hypot(velocity.x, velocity.z), std::sin(theta) * speed, 1e-3f);
        // Leaning outwards, the way of the offset.
        EXPECT_GE(velocity.x * point.x + velocity.z * point.z, -1e-4f);
    }
}

TEST(ParticleEmitter, ParticlesOfAStepSpreadAlongThePath) {
    cConeEmitter cone("c", nullptr, nullptr);
    cone.innerDistance = cKeyframeCurve::MakeConst(1.0f);
    sEmitterState state;
    state.def = &cone;
    state.lifetime = 1.0f;
    state.previousPosition = {0.0f, 0.0f, 0.0f};
    state.position = {10.0f, 0.0f, 0.0f};
    cVector3 point, velocity;
    state.SpawnPoint(0.5f, point, velocity);
    EXPECT_NEAR(point.x, 5.0f, 1e-5f);
    EXPECT_NEAR(point.y, 1.0f, 1e-5f);
    state.SpawnPoint(1.0f, point, velocity);
    EXPECT_NEAR(point.x, 10.0f, 1e-5f);
}
