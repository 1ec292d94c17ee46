// Sprite particles: the closed-form motion, the quad's bytes and the skips of the vertex writer.
#include "environment/particles/SpriteParticleType.h"

#include "core/random/RandomThreads.h"
#include "environment/particles/ParticleEmitter.h"
#include "support/BytesAt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct sSpriteFixture {
    sSpriteFixture() : type("puff", nullptr, nullptr) {
        type.speed = cKeyframeCurve::MakeConst(1.0f);
        type.verticalSpeed = cKeyframeCurve::MakeConst(2.0f);
        type.rotationSpeed = cKeyframeCurve::MakeConst(90.0f);
        type.alpha = cKeyframeCurve::MakeConst(0.5f);
        type.size = cKeyframeCurve::MakeConst(2.0f);
        type.colorR = cKeyframeCurve::MakeConst(1.0f);
        type.colorG = cKeyframeCurve::MakeConst(0.5f);
        particle.type = &type;
        particle.lifetime = 2.0f;
        particle.age = 1.0f; // half its life
        particle.velocity = {1.0f, 0.0f, 0.0f};
        particle.birthPosition = {0.0f, 0.0f, 10.0f};
        particle.inheritedVelocity = {0.0f, 0.0f, 4.0f};
        particle.typeWord2 = 1.0f;
        particle.nextFrame = 1.0f;
        quads.resize(224);
        distortion.resize(224);
        quadStream = {quads.data(), 1};
        distortionStream = {distortion.data(), 1};
        context.quads = &quadStream;
        context.distortion = &distortionStream;
    }
    int32_t Write() { return type.WriteVertices(particle, particle.LifePercent(), cMatrix4{}, context); }

    cSpriteParticleType type;
    cParticle particle;
    std::vector<uint8_t> quads, distortion;
    sParticleVertexStream quadStream, distortionStream;
    sParticleWriteContext context;
};

} // namespace

TEST(SpriteParticle, PositionAndQuadFollowTheCurves) {
    sSpriteFixture f;
    ASSERT_EQ(f.Write(), 1);
    // birth + velocity x 50 x 0.02 + up x 2 x 50 x 0.02; no InheritedSpeed curve, no carrying.
    EXPECT_FLOAT_EQ(f.particle.position.x, 1.0f);
    EXPECT_FLOAT_EQ(f.particle.position.y, 2.0f);
    EXPECT_FLOAT_EQ(f.particle.position.z, 10.0f);
    EXPECT_EQ(f.quadStream.freeQuads, 0);
    EXPECT_EQ(f.quadStream.cursor, f.quads.data() + 224);

    const float pi = 3.14159265f;
    const float cornerAngles[4] = {pi / 2 - 3 * pi / 4, pi / 2 - pi / 4, pi / 2 + 3 * pi / 4, pi / 2 + pi / 4};
    const uint16_t u[4] = {FloatToHalf(0.0f), FloatToHalf(0.98f), FloatToHalf(0.0f), FloatToHalf(0.98f)};
    const uint16_t v[4] = {FloatToHalf(0.98f), FloatToHalf(0.98f), FloatToHalf(0.0f), FloatToHalf(0.0f)};
    for (size_t corner = 0; corner < 4; ++corner) {
        const size_t base = corner * 56;
        EXPECT_FLOAT_EQ(At<float>(f.quads, base + 0), 1.0f);
        EXPECT_FLOAT_EQ(At<float>(f.quads, base + 4), 2.0f);
        EXPECT_NEAR(At<float>(f.quads, base + 12), cornerAngles[corner], 1e-4f);
        // Alpha 0.5 premultiplied: red 127, green 63, blue 0, alpha 127.
        EXPECT_EQ(At<uint32_t>(f.quads, base + 16), 0x7F7F3F00u);
        EXPECT_EQ(At<float>(f.quads, base + 20), 1.0f);
        EXPECT_EQ(At<uint16_t>(f.quads, base + 36), u[corner]);
        EXPECT_EQ(At<uint16_t>(f.quads, base + 38), v[corner]);
        EXPECT_FLOAT_EQ(At<float>(f.quads, base + 44), 2.0f);
        EXPECT_NEAR(At<float>(f.quads, base + 48), pi / 2, 1e-4f);
        EXPECT_EQ(At<uint16_t>(f.quads, base + 54), 0);
    }

    sSpriteFixture additive;
    additive.type.additive = true;
    additive.type.inheritedSpeed = cKeyframeCurve::MakeConst(1.0f);
    ASSERT_EQ(additive.Write(), 1);
    EXPECT_EQ(At<uint32_t>(additive.quads, 16), 0x017F3F00u);
    EXPECT_EQ(At<uint16_t>(additive.quads, 54), FloatToHalf(1.0f));
    EXPECT_FLOAT_EQ(additive.particle.position.z, 14.0f); // carried by the emitter's motion
}

TEST(SpriteParticle, SkipsFadedFullViewAndFullStreams) {
    sSpriteFixture faded;
    faded.context.layerAlpha = 0.003f;
    EXPECT_EQ(faded.Write(), 0);
    EXPECT_EQ(faded.particle.position.x, 0.0f); // not even moved

    // Size x factor over depth: 20 at depth 10 fills the view; 10 at depth 10 is drawn.
    sSpriteFixture big;
    big.type.size = cKeyframeCurve::MakeConst(20.0f);
    EXPECT_EQ(big.Write(), 0);
    big.type.distort = true;
    EXPECT_EQ(big.Write(), 1);
    EXPECT_EQ(big.distortionStream.freeQuads, 0);
    EXPECT_EQ(big.quadStream.freeQuads, 1);

    sSpriteFixture half;
    half.type.size = cKeyframeCurve::MakeConst(5.0f);
    half.context.projectionFactor = 1.0f;
    EXPECT_EQ(half.Write(), 1);

    sSpriteFixture full;
    full.quadStream.freeQuads = 0;
    EXPECT_EQ(full.Write(), 0);
}

TEST(SpriteParticle, BirthDrawsItsFactors) {
    cSpriteParticleType type("t", nullptr, nullptr);
    type.lifetime = cKeyframeCurve::MakeConst(4.0f);
    type.initialRotation = cKeyframeCurve::MakeConst(180.0f);
    type.lifetime->range = 0.2f;
    sEmitterState state;
    SeedRandom(0, 5);
    int reversed = 0;
    for (bool random : {false, true}) {
        type.randomRotationDirection = random;
        reversed = 0;
        for (int i = 0; i < 1000; ++i) {
            cParticle p;
            p.velocity = {0.0f, 2.0f, 0.0f};
            type.InitParticle(p, state);
            EXPECT_GE(p.lifetime, 3.2f);
            EXPECT_LT(p.lifetime, 4.8f);
            EXPECT_NEAR(p.typeWord1, 3.14159265f, 1e-5f);
            EXPECT_EQ(p.velocity.y, 2.0f);
            if (p.typeWord2 < 0.0f) ++reversed;
        }
        if (!random) {
            EXPECT_EQ(reversed, 0);
        }
    }
    EXPECT_GT(reversed, 400);
    EXPECT_LT(reversed, 600);
}

TEST(SpriteParticle, WindTheSpacesUpAndTheFrames) {
    sSpriteFixture f;
    f.type.windSensitivity = cKeyframeCurve::MakeConst(3.0f);
    f.particle.verticalSpeedFactor = 0.5f;
    f.particle.windFactor = 2.0f;
    // Frames 0 to 3; the particle stands a quarter of the way from frame 1 towards frame 3.
    for (int i = 1; i < 4; ++i)
        f.type.MutableFrames().emplace_back(0.25f * static_cast<float>(i), 0.0f, 0.25f * static_cast<float>(i + 1),
                                            0.5f);
    f.type.animEndFrame = 3;
    f.particle.frame = 1.25f;
    f.particle.nextFrame = 3.0f;
    // A space turned a quarter about z: its second row, the particles' up, is (-1, 0, 0).
    cMatrix4 space;
    MatrixRotationZ(space, 1.5707964f);
    ASSERT_EQ(f.type.WriteVertices(f.particle, 50.0f, space, f.context), 1);
    // Half its life (s = 0.02, 50 percent): speed (1, 0, 0) x 1; up -1 x 2 x 1 x 0.5 = -1 along x;
    // wind (0.7071, 0, 0.7071) x 3 x 1 x 2 = 4.2426 each way.
    EXPECT_NEAR(f.particle.position.x, 1.0f - 1.0f + 4.2426405f, 1e-4f);
    EXPECT_NEAR(f.particle.position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(f.particle.position.z, 10.0f + 4.2426405f, 1e-4f);
    EXPECT_FLOAT_EQ(At<float>(f.quads, 32), 0.25f); // the blend towards the next frame
    for (size_t corner = 0; corner < 4; ++corner) {
        // Corners 1 to 4 take umin, umax, umin, umax of frame 1 (0.25 to 0.5) and of frame 3 (0.75 to 1).
        const bool right = corner % 2 == 1;
        EXPECT_EQ(At<uint16_t>(f.quads, corner * 56 + 36), FloatToHalf(right ? 0.5f : 0.25f)) << corner;
        EXPECT_EQ(At<uint16_t>(f.quads, corner * 56 + 40), FloatToHalf(right ? 1.0f : 0.75f)) << corner;
        EXPECT_EQ(At<uint16_t>(f.quads, corner * 56 + 42), FloatToHalf(corner < 2 ? 0.5f : 0.0f)) << corner;
    }
}

TEST(SpriteParticle, NearTheCameraTheSquaredFadeDecides) {
    // Alpha 0.5 at depth 10: a size of q x 10 fades by (1 - q)^2, and a sprite whose faded alpha is
    // below 0.007 is skipped (the fade does not dim what is drawn).
    struct sCase {
        float size;
        int32_t written;
    };
    for (const sCase c : {sCase{8.5f, 1}, sCase{9.0f, 0}, sCase{9.5f, 0}}) {
        sSpriteFixture f;
        f.type.verticalSpeed.reset();
        f.type.size = cKeyframeCurve::MakeConst(c.size);
        EXPECT_EQ(f.Write(), c.written) << c.size;
        if (c.written) {
            EXPECT_EQ(At<uint32_t>(f.quads, 16) >> 24, 127u);
        }
    }
}

TEST(SpriteParticle, EachBirthFactorComesFromItsOwnCurve) {
    cSpriteParticleType type("t", nullptr, nullptr);
    const float ranges[] = {0.5f, 0.3f, 0.0f, 0.2f, 0.4f};
    std::unique_ptr<cKeyframeCurve>* curves[] = {&type.speed, &type.verticalSpeed, &type.windSensitivity, &type.size,
                                                 &type.alpha};
    for (size_t i = 0; i < 5; ++i) {
        *curves[i] = cKeyframeCurve::MakeConst(1.0f);
        (*curves[i])->range = ranges[i];
    }
    sEmitterState state;
    SeedRandom(0, 7);
    bool spread[5] = {};
    for (int i = 0; i < 300; ++i) {
        cParticle p;
        p.velocity = {0.0f, 2.0f, 0.0f};
        type.InitParticle(p, state);
        const float factors[5] = {p.velocity.y / 2.0f, p.verticalSpeedFactor, p.windFactor, p.sizeFactor,
                                  p.alphaFactor};
        for (size_t k = 0; k < 5; ++k) {
            ASSERT_GE(factors[k], 1.0f - ranges[k]) << k;
            ASSERT_LE(factors[k], 1.0f + ranges[k]) << k;
            spread[k] |= factors[k] != 1.0f;
        }
    }
    for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ(spread[k], ranges[k] > 0.0f) << k;
}
