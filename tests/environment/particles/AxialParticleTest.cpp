// Axial particles: the fixed axis from its angles, the strip's offsets by alignment, the axis that
// follows the motion, and what the type leaves out (lights, the emitter's carrying).
#include "environment/particles/AxialParticleType.h"

#include "core/random/RandomThreads.h"
#include "environment/particles/ParticleEmitter.h"
#include "support/BytesAt.h"
#include "tests/environment/particles/ParticleTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The axial type of a one-layer system read from its "Param" lines.
struct sAxialDef {
    explicit sAxialDef(const std::string& params) {
        def = ParticleDefFromText("ParticleSystem s\n{\nLayer main\n{\nParam MaxParticles 0 Const 4\n}\n"
                                  "Emitter e ConeEmitter\n{\nParam Lifetime 0 Const 10\n"
                                  "Particle a AxialParticle\n{\n" +
                                  params + "}\n}\n}\n");
        type = dynamic_cast<cAxialParticleType*>(def->Emitter(0)->Type(0));
    }
    cRefPtr<cParticleSystemDef> def;
    cAxialParticleType* type = nullptr;
};

// Half-way through a 2 s life, length 2 and width 0.5, moving along +x at 1 per second of curve.
struct sAxialFixture {
    sAxialFixture() : type("spark", nullptr, nullptr) {
        type.speed = cKeyframeCurve::MakeConst(1.0f);
        type.alpha = cKeyframeCurve::MakeConst(0.5f);
        type.colorR = cKeyframeCurve::MakeConst(1.0f);
        type.length = cKeyframeCurve::MakeConst(2.0f);
        type.width = cKeyframeCurve::MakeConst(0.5f);
        particle.type = &type;
        particle.lifetime = 2.0f;
        particle.age = 1.0f;
        particle.velocity = {3.0f, 0.0f, 4.0f};
        particle.birthPosition = {0.0f, 0.0f, 10.0f};
        particle.inheritedVelocity = {0.0f, 7.0f, 0.0f};
        quads.resize(224);
        stream = {quads.data(), 1};
        context.quads = &stream;
    }
    int32_t Write() { return type.WriteVertices(particle, particle.LifePercent(), cMatrix4{}, context); }

    cAxialParticleType type;
    cParticle particle;
    std::vector<uint8_t> quads;
    sParticleVertexStream stream;
    sParticleWriteContext context;
};

} // namespace

TEST(AxialParticle, FixedAxisFromTheAngles) {
    struct sCase {
        const char* params;
        float x, y, z;
    };
    const sCase cases[] = {
        {"", 0.0f, 0.0f, 1.0f},
        {"Param AngleElevation 0 Const 90\n", 0.0f, 1.0f, 0.0f},
        {"Param AngleHeading 0 Const 90\n", 1.0f, 0.0f, 0.0f},
        // (cos 30 sin 60, sin 30, cos 30 cos 60); the second key recomputes with the first kept.
        {"Param AngleElevation 0 Const 30\nParam AngleHeading 0 Const 60\n", 0.75f, 0.5f, 0.4330127f},
        {"Param AngleHeading 0 Const -90\nParam AngleElevation 0 Const -45\n", -0.7071068f, -0.7071068f, 0.0f},
    };
    for (const sCase& c : cases) {
        sAxialDef d(c.params);
        ASSERT_NE(d.type, nullptr) << c.params;
        EXPECT_NEAR(d.type->fixedDirection.x, c.x, 1e-5f) << c.params;
        EXPECT_NEAR(d.type->fixedDirection.y, c.y, 1e-5f) << c.params;
        EXPECT_NEAR(d.type->fixedDirection.z, c.z, 1e-5f) << c.params;
    }
}

TEST(AxialParticle, ReadsItsWordKeys) {
    sAxialDef bottom("Param AxialScaleType bottom\nParam FollowDirection 1\nParam Length 20 Const 3\n");
    ASSERT_NE(bottom.type, nullptr);
    EXPECT_EQ(bottom.type->axialScaleType, cAxialParticleType::kBottom);
    EXPECT_TRUE(bottom.type->followDirection);
    ASSERT_TRUE(bottom.type->length);
    EXPECT_FLOAT_EQ(bottom.type->length->Value(50.0f), 3.0f);
    EXPECT_FLOAT_EQ(bottom.type->length->range, 0.2f);
    EXPECT_STREQ(bottom.def->Layer(0)->vertexFormat.CStr(), "ParticleAxial.mvfm");

    sAxialDef other("Param AxialScaleType Right\nParam AxialScaleType Sideways\nParam FollowDirection 0\n");
    EXPECT_EQ(other.type->axialScaleType, cAxialParticleType::kCenter);
    EXPECT_FALSE(other.type->followDirection);
    sAxialDef right("Param AxialScaleType RIGHT\n");
    EXPECT_EQ(right.type->axialScaleType, cAxialParticleType::kRight);
}

TEST(AxialParticle, StripOffsetsAndBoundsByAlignment) {
    // Length 2 (L) and width 0.5 (W), size factor 1: offsets along and across for corners 1 to 4,
    // and how far the bounding centre lies from the particle along the fixed axis.
    struct sCase {
        int32_t scale;
        float along[4];
        float across[4];
        float centreShift; // along the fixed axis (0, 0, 1)
    };
    const sCase cases[] = {
        {cAxialParticleType::kCenter, {2, 2, -2, -2}, {0.5f, -0.5f, 0.5f, -0.5f}, 0.0f},
        {cAxialParticleType::kBottom, {4, 4, 0, 0}, {0.5f, -0.5f, 0.5f, -0.5f}, 2.0f},
        {cAxialParticleType::kTop, {0, 0, -4, -4}, {0.5f, -0.5f, 0.5f, -0.5f}, -2.0f},
        {cAxialParticleType::kLeft, {2, 2, 0, 0}, {0.5f, 0, 0.5f, 0}, 0.0f},
        {cAxialParticleType::kRight, {2, 2, 0, 0}, {0.5f, 0, 0.5f, 0}, 0.0f},
    };
    for (const sCase& c : cases) {
        sAxialFixture f;
        f.type.axialScaleType = c.scale;
        ASSERT_EQ(f.Write(), 1);
        EXPECT_EQ(f.stream.cursor, f.quads.data() + 224);
        EXPECT_EQ(f.stream.freeQuads, 0);
        for (size_t corner = 0; corner < 4; ++corner) {
            const size_t base = corner * 56;
            EXPECT_FLOAT_EQ(At<float>(f.quads, base + 44), c.along[corner]) << c.scale << " corner " << corner;
            EXPECT_FLOAT_EQ(At<float>(f.quads, base + 48), c.across[corner]) << c.scale << " corner " << corner;
        }
        cVector3 centre;
        float radius = 0.0f;
        f.type.GetBoundingSphere(f.particle, 50.0f, centre, radius);
        // The particle moved (3, 0, 4) x 50 x 0.02 = (3, 0, 4).
        EXPECT_FLOAT_EQ(centre.x, 3.0f);
        EXPECT_FLOAT_EQ(centre.z, 14.0f + c.centreShift) << c.scale;
        EXPECT_NEAR(radius, std::sqrt(4.25f), 1e-6f);
    }
}

TEST(AxialParticle, QuadBytes) {
    sAxialFixture f;
    f.type.additive = true;
    f.particle.sizeFactor = 0.5f;
    ASSERT_EQ(f.Write(), 1);
    const uint16_t u[4] = {FloatToHalf(0.0f), FloatToHalf(0.98f), FloatToHalf(0.0f), FloatToHalf(0.98f)};
    const uint16_t v[4] = {FloatToHalf(0.0f), FloatToHalf(0.0f), FloatToHalf(0.98f), FloatToHalf(0.98f)};
    for (size_t corner = 0; corner < 4; ++corner) {
        const size_t base = corner * 56;
        EXPECT_FLOAT_EQ(At<float>(f.quads, base + 0), 3.0f);
        EXPECT_FLOAT_EQ(At<float>(f.quads, base + 8), 14.0f);
        EXPECT_EQ(At<float>(f.quads, base + 12), 0.0f);
        // Red at alpha 0.5 premultiplied; an additive alpha byte of 1.
        EXPECT_EQ(At<uint32_t>(f.quads, base + 16), 0x017F0000u);
        EXPECT_EQ(At<float>(f.quads, base + 20), 0.0f);
        EXPECT_EQ(At<float>(f.quads, base + 28), 1.0f);
        EXPECT_EQ(At<uint16_t>(f.quads, base + 36), u[corner]);
        EXPECT_EQ(At<uint16_t>(f.quads, base + 38), v[corner]);
        EXPECT_EQ(At<uint16_t>(f.quads, base + 52), FloatToHalf(1.0f));
        EXPECT_EQ(At<uint16_t>(f.quads, base + 54), FloatToHalf(1.0f));
    }
    // The size factor scales the length and the width alike.
    EXPECT_FLOAT_EQ(At<float>(f.quads, 44), 1.0f);
    EXPECT_FLOAT_EQ(At<float>(f.quads, 48), 0.25f);
}

TEST(AxialParticle, AxisFollowsTheMotion) {
    sAxialFixture f;
    f.type.followDirection = true;
    ASSERT_EQ(f.Write(), 1);
    EXPECT_FLOAT_EQ(At<float>(f.quads, 20), 0.6f);
    EXPECT_FLOAT_EQ(At<float>(f.quads, 24), 0.0f);
    EXPECT_FLOAT_EQ(At<float>(f.quads, 28), 0.8f);

    // Rising along the space's second row at 4 per second of curve: (3, 4, 4) ... normalised.
    sAxialFixture rising;
    rising.type.followDirection = true;
    rising.type.verticalSpeed = cKeyframeCurve::MakeConst(4.0f);
    rising.particle.velocity = {3.0f, 0.0f, 0.0f};
    ASSERT_EQ(rising.Write(), 1);
    EXPECT_FLOAT_EQ(At<float>(rising.quads, 20), 0.6f);
    EXPECT_FLOAT_EQ(At<float>(rising.quads, 24), 0.8f);
    EXPECT_FLOAT_EQ(rising.particle.position.y, 4.0f);
    // Bottom alignment moves the bounding centre one length along the motion.
    rising.type.axialScaleType = cAxialParticleType::kBottom;
    cVector3 centre;
    float radius = 0.0f;
    rising.type.GetBoundingSphere(rising.particle, 50.0f, centre, radius);
    EXPECT_FLOAT_EQ(centre.x, 3.0f + 1.2f);
    EXPECT_FLOAT_EQ(centre.y, 4.0f + 1.6f);

    sAxialFixture still;
    still.type.followDirection = true;
    still.type.speed = cKeyframeCurve::MakeConst(0.0f);
    ASSERT_EQ(still.Write(), 1);
    for (size_t offset : {20u, 24u, 28u})
        EXPECT_EQ(At<float>(still.quads, offset), 0.0f);
}

TEST(AxialParticle, NoLightNoCarryingAndFadedStrips) {
    sAxialFixture f;
    f.type.emitLight = true;
    f.type.inheritedSpeed = cKeyframeCurve::MakeConst(1.0f);
    sEmitterState emitter;
    f.type.InitParticle(f.particle, emitter);
    EXPECT_EQ(f.particle.light, nullptr);
    EXPECT_FLOAT_EQ(f.particle.lifetime, 0.0f); // no Lifetime curve
    // One factor, drawn from the Length spread, scales both extents.
    f.type.length->range = 0.5f;
    bool spread = false;
    for (int i = 0; i < 16; ++i) {
        cParticle p;
        f.type.InitParticle(p, emitter);
        EXPECT_GE(p.sizeFactor, 0.5f);
        EXPECT_LT(p.sizeFactor, 1.5f);
        spread = spread || p.sizeFactor != 1.0f;
    }
    EXPECT_TRUE(spread);
    f.particle.lifetime = 2.0f;
    ASSERT_EQ(f.Write(), 1);
    EXPECT_FLOAT_EQ(f.particle.position.y, 0.0f);

    // Too faint: nothing written, but the particle has moved.
    sAxialFixture faint;
    faint.type.alpha = cKeyframeCurve::MakeConst(0.003f);
    EXPECT_EQ(faint.Write(), 0);
    EXPECT_FLOAT_EQ(faint.particle.position.x, 3.0f);
    EXPECT_EQ(faint.stream.freeQuads, 1);
    // A faded layer moves nothing.
    sAxialFixture faded;
    faded.context.layerAlpha = 0.003f;
    EXPECT_EQ(faded.Write(), 0);
    EXPECT_EQ(faded.particle.position.x, 0.0f);
}

TEST(AxialParticle, WindCarriesTheStripAndTurnsAFollowingAxis) {
    sAxialFixture f;
    f.type.windSensitivity = cKeyframeCurve::MakeConst(2.0f);
    f.type.followDirection = true;
    f.particle.windFactor = 0.5f;
    ASSERT_EQ(f.Write(), 1);
    // Half its life (s = 0.02, 50 percent): (3, 0, 4) x 1, and the wind (0.7071, 0, 0.7071) x 2 x 1 x 0.5.
    EXPECT_NEAR(f.particle.position.x, 3.0f + 0.7071068f, 1e-5f);
    EXPECT_NEAR(f.particle.position.z, 14.0f + 0.7071068f, 1e-5f);
    // The motion of the moment: (3, 0, 4) x 0.02 + wind x 2 x 0.02 x 0.5 = (0.0741, 0, 0.0941), normalised.
    EXPECT_NEAR(At<float>(f.quads, 20), 0.6187154f, 1e-5f);
    EXPECT_NEAR(At<float>(f.quads, 24), 0.0f, 1e-6f);
    EXPECT_NEAR(At<float>(f.quads, 28), 0.7856152f, 1e-5f);
}

TEST(AxialParticle, EachBirthFactorComesFromItsOwnCurve) {
    cAxialParticleType type("t", nullptr, nullptr);
    const float ranges[] = {0.5f, 0.3f, 0.0f, 0.2f, 0.4f, 0.1f};
    std::unique_ptr<cKeyframeCurve>* curves[] = {&type.speed,  &type.verticalSpeed, &type.windSensitivity,
                                                 &type.length, &type.alpha,         &type.animPlaySpeed};
    for (size_t i = 0; i < 6; ++i) {
        *curves[i] = cKeyframeCurve::MakeConst(1.0f);
        (*curves[i])->range = ranges[i];
    }
    type.width = cKeyframeCurve::MakeConst(1.0f);
    type.width->range = 0.9f; // the width's spread is never drawn
    sEmitterState state;
    SeedRandom(0, 3);
    bool spread[6] = {};
    for (int i = 0; i < 300; ++i) {
        cParticle p;
        p.velocity = {0.0f, 2.0f, 0.0f};
        type.InitParticle(p, state);
        const float factors[6] = {p.velocity.y / 2.0f, p.verticalSpeedFactor, p.windFactor,
                                  p.sizeFactor,        p.alphaFactor,         p.animSpeedFactor};
        for (size_t k = 0; k < 6; ++k) {
            ASSERT_GE(factors[k], 1.0f - ranges[k]) << k;
            ASSERT_LE(factors[k], 1.0f + ranges[k]) << k;
            spread[k] |= factors[k] != 1.0f;
        }
    }
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(spread[k], ranges[k] > 0.0f) << k;
}
