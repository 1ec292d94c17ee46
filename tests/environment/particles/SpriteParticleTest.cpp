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
