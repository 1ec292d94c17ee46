// Floating particles: only the emitted velocity moves them, their own stream's vertex bytes, and a
// stream without a cursor.
#include "environment/particles/FloatingParticleType.h"

#include "environment/particles/ParticleEmitter.h"
#include "environment/particles/ParticleSystem.h"
#include "scene/Camera.h"
#include "support/TestPaths.h"
#include "support/BytesAt.h"
#include "tests/environment/particles/ParticleTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Half-way through a 2 s life: speed 1, turning 90 degrees per second of curve at a factor of 0.5
// from 0.5 rad.
struct sFloatingFixture {
    sFloatingFixture() : type("leaf", nullptr, nullptr) {
        type.speed = cKeyframeCurve::MakeConst(1.0f);
        type.verticalSpeed = cKeyframeCurve::MakeConst(5.0f);
        type.windSensitivity = cKeyframeCurve::MakeConst(5.0f);
        type.inheritedSpeed = cKeyframeCurve::MakeConst(1.0f);
        type.rotationSpeed = cKeyframeCurve::MakeConst(90.0f);
        type.alpha = cKeyframeCurve::MakeConst(0.5f);
        type.size = cKeyframeCurve::MakeConst(2.0f);
        type.colorG = cKeyframeCurve::MakeConst(1.0f);
        particle.type = &type;
        particle.lifetime = 2.0f;
        particle.age = 1.0f;
        particle.velocity = {1.0f, 0.0f, 2.0f};
        particle.inheritedVelocity = {0.0f, 0.0f, 9.0f};
        particle.typeWord1 = 0.5f;
        particle.typeWord2 = 0.5f;
        particle.sizeFactor = 1.5f;
        particle.nextFrame = 1.0f;
        vertices.resize(144);
        stream = {vertices.data(), 1};
        context.floating = &stream;
    }
    int32_t Write() { return type.WriteVertices(particle, particle.LifePercent(), cMatrix4{}, context); }

    cFloatingParticleType type;
    cParticle particle;
    std::vector<uint8_t> vertices;
    sParticleVertexStream stream;
    sParticleWriteContext context;
};

} // namespace

TEST(FloatingParticle, DriftsTurnsAndWritesItsOwnVertices) {
    sFloatingFixture f;
    ASSERT_EQ(f.Write(), 1);
    // Only Speed moves it: (1, 0, 2) x 50 x 0.02; no rising, wind or carrying.
    EXPECT_FLOAT_EQ(f.particle.position.x, 1.0f);
    EXPECT_FLOAT_EQ(f.particle.position.y, 0.0f);
    EXPECT_FLOAT_EQ(f.particle.position.z, 2.0f);
    EXPECT_EQ(f.stream.cursor, f.vertices.data() + 144);
    EXPECT_EQ(f.stream.freeQuads, 0);

    // 90 x 50 x 0.02 x 0.5 degrees = pi / 4 past the start.
    const float pi = 3.14159265f;
    const float rotation = 0.5f + pi / 4;
    const float corner[4] = {rotation + pi, rotation - pi / 2, rotation + pi / 2, rotation};
    const uint16_t u[4] = {FloatToHalf(0.98f), FloatToHalf(0.0f), FloatToHalf(0.98f), FloatToHalf(0.0f)};
    const uint16_t v[4] = {FloatToHalf(0.98f), FloatToHalf(0.98f), FloatToHalf(0.0f), FloatToHalf(0.0f)};
    for (size_t i = 0; i < 4; ++i) {
        const size_t base = i * 36;
        EXPECT_FLOAT_EQ(At<float>(f.vertices, base + 0), 1.0f);
        EXPECT_FLOAT_EQ(At<float>(f.vertices, base + 8), 2.0f);
        EXPECT_NEAR(At<float>(f.vertices, base + 12), corner[i], 1e-4f) << i;
        // Green at alpha 0.5 premultiplied.
        EXPECT_EQ(At<uint32_t>(f.vertices, base + 16), 0x7F007F00u);
        EXPECT_EQ(At<uint16_t>(f.vertices, base + 20), u[i]);
        EXPECT_EQ(At<uint16_t>(f.vertices, base + 22), v[i]);
        EXPECT_EQ(At<uint16_t>(f.vertices, base + 24), u[i]);
        EXPECT_EQ(At<uint16_t>(f.vertices, base + 26), v[i]);
        EXPECT_EQ(At<float>(f.vertices, base + 28), 0.0f);
        EXPECT_FLOAT_EQ(At<float>(f.vertices, base + 32), 3.0f); // size factor x Size
    }
    cVector3 centre;
    float radius = 0.0f;
    f.type.GetBoundingSphere(f.particle, 50.0f, centre, radius);
    EXPECT_FLOAT_EQ(radius, 1.5f);

    sFloatingFixture additive;
    additive.type.additive = true;
    ASSERT_EQ(additive.Write(), 1);
    EXPECT_EQ(At<uint32_t>(additive.vertices, 16), 0x01007F00u);
}

TEST(FloatingParticle, CountsWithoutACursorAndSkipsFaintOnes) {
    sFloatingFixture blind;
    blind.stream.cursor = nullptr;
    EXPECT_EQ(blind.Write(), 1);
    EXPECT_EQ(blind.stream.freeQuads, 0);
    EXPECT_EQ(At<float>(blind.vertices, 0), 0.0f);

    // A full stream is counted but not overrun.
    sFloatingFixture full;
    full.stream.freeQuads = 0;
    EXPECT_EQ(full.Write(), 1);
    EXPECT_EQ(full.stream.cursor, full.vertices.data());

    sFloatingFixture faint;
    faint.type.alpha = cKeyframeCurve::MakeConst(0.003f);
    EXPECT_EQ(faint.Write(), 0);
    EXPECT_FLOAT_EQ(faint.particle.position.z, 2.0f); // moved all the same
    EXPECT_EQ(faint.stream.freeQuads, 1);

    sFloatingFixture faded;
    faded.context.layerAlpha = 0.003f;
    EXPECT_EQ(faded.Write(), 0);
    EXPECT_EQ(faded.particle.position.z, 0.0f);
}

TEST(FloatingParticle, TurnsOneWayWhateverTheDefinitionSays) {
    const cRefPtr<cParticleSystemDef> def =
        ParticleDefFromText("ParticleSystem s\n{\nLayer main\n{\nParam MaxParticles 0 Const 64\n}\n"
                            "Emitter e ConeEmitter\n{\nParam Lifetime 0 Const 10\n"
                            "Particle f FloatingParticle\n{\nParam RandomRotationDirection 1\n"
                            "Param RotationSpeed 0 Const 30\nParam InitialRotation 0 Const 90\n"
                            "Param Lifetime 0 Const 4\nParam Size 10 Const 2\n}\n}\n}\n");
    auto* type = dynamic_cast<cFloatingParticleType*>(def->Emitter(0)->Type(0));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->Code(), cParticleType::kFloating);
    EXPECT_STREQ(def->Layer(0)->vertexFormat.CStr(), "ParticleFloating.mvfm");
    sEmitterState emitter;
    for (int i = 0; i < 32; ++i) {
        cParticle p;
        p.velocity = {1.0f, 0.0f, 0.0f};
        type->InitParticle(p, emitter);
        EXPECT_EQ(p.typeWord2, 1.0f);
        EXPECT_NEAR(p.typeWord1, 1.5707964f, 1e-5f);
        EXPECT_EQ(p.lifetime, 4.0f);
        EXPECT_GE(p.sizeFactor, 0.9f);
        EXPECT_LT(p.sizeFactor, 1.1f);
    }
}

TEST(FloatingParticle, SystemFillsTheFloatingStream) {
    const cRefPtr<cParticleSystemDef> def =
        ParticleDefFromText("ParticleSystem s\n{\nLayer main\n{\nParam MaxParticles 0 Const 8\n}\n"
                            "Emitter e ConeEmitter\n{\nParam Lifetime 0 Const 100\n"
                            "Particle f FloatingParticle\n{\nParam Lifetime 0 Const 10\nParam Alpha 0 Const 1\n"
                            "Param Size 0 Const 1\n}\n}\n}\n");
    cRefPtr<QkParticleSystem> system;
    system.Attach(new QkParticleSystem(def.Get()));
    cMatrix4 at;
    at.SetTranslation({0.0f, 0.0f, 100.0f});
    system->SetLocalMatrix(at);
    system->Update(0.0f, false);
    cParticleLayer& layer = *system->Layer(0);
    ASSERT_EQ(layer.Emit(def->Emitter(0)->Type(0), system->Emitters().Live(0), 3.0f), 3);
    EXPECT_EQ(system->floatingCount, 3);
    EXPECT_EQ(system->spriteCount, 3); // a spawn keeps room in both streams
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera(cString("view")));
    camera->LookAt({0.0f, 0.0f, 60.0f}, {0.0f, 0.0f, 100.0f});
    system->WriteVertices(sParticleCameraView::From(camera.Get()));
    EXPECT_EQ(system->floatingWritten, 3);
    ASSERT_EQ(system->FloatingVertices().size(), 3u * 144u);
    // Every particle starts at the system's position.
    EXPECT_FLOAT_EQ(At<float>(system->FloatingVertices(), 2 * 144 + 8), 100.0f);
}

// Where a hull goes under, a dark film of oil spreads in floating particles around the spray: its
// own layer, the floating vertex format, and its quads in the floating stream.
TEST(FloatingParticle, ASinkingShipLeavesAnOilFilmOnTheWater) {
    std::ifstream in(VARDECK_SOURCE_PATH("/data/particles/ship_sink.pes"), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bool loaded = false;
    const cRefPtr<cParticleSystemDef> def = ParticleDefFromText(text, &loaded);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(def->EmitterCount(), 2);
    cParticleType* film = def->Emitter(1)->Type(0);
    ASSERT_EQ(film->Code(), cParticleType::kFloating);
    const int32_t layer = def->FindLayer("film");
    ASSERT_EQ(layer, 1);
    EXPECT_EQ(film->layerIndex, layer);
    EXPECT_STREQ(def->Layer(layer)->vertexFormat.CStr(), "ParticleFloating.mvfm");

    cRefPtr<QkParticleSystem> system;
    system.Attach(new QkParticleSystem(def.Get()));
    cMatrix4 at;
    at.SetTranslation({0.0f, 0.0f, 200.0f});
    system->SetLocalMatrix(at);
    // 1.5 a second: four seconds make five or six.
    for (int i = 0; i < 40; ++i)
        system->Update(0.1f, false);
    ASSERT_NE(system->Layer(layer)->Pool(), nullptr);
    const int32_t films = system->Layer(layer)->Pool()->LiveCount();
    EXPECT_GE(films, 5);
    EXPECT_LE(films, 6);
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera(cString("view")));
    camera->LookAt({0.0f, 50.0f, 100.0f}, {0.0f, 0.0f, 200.0f});
    system->WriteVertices(sParticleCameraView::From(camera.Get()));
    // One born in the last step may still be wholly transparent (its alpha starts at 0).
    EXPECT_GE(system->floatingWritten, films - 1);
    EXPECT_LE(system->floatingWritten, films);
}
