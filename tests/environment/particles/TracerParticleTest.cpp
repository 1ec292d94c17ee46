// Tracer particles: the ribbon settings handed to the trace line, the default textures, a particle
// that waits in its pool until its ribbon is gone, and the demo's burst that throws them.
#include "environment/particles/TracerParticleType.h"

#include "core/SingletonRegistry.h"
#include "environment/particles/AxialParticleType.h"
#include "environment/particles/ParticleEmitter.h"
#include "environment/particles/ParticlePool.h"
#include "environment/particles/ParticleSystem.h"
#include "gui/text/ParticleDefReader.h"
#include "gui/text/TextureAtlasManager.h"
#include "scene/lights/PointLight.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/TestPaths.h"
#include "tests/environment/particles/ParticleTestText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

class TracerParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tracer's default textures and a ribbon of frames trail000 to trail002.
        atlases = new cTextureAtlasManager();
        std::string text = "TextureAtlas fx.dds\n{\n";
        for (const char* name : {"cloud_snake.dds", "tr_bullet.dds", "tr_glow_add.dds", "trail000.dds", "trail001.dds",
                                 "trail002.dds", "spark.dds"})
            text += std::string("TextureItem fx/") + name + "\n{\nParam U1 0\nParam V1 0\nParam U2 1\nParam V2 1\n}\n";
        text += "}\n";
        cParticleDefReader reader;
        reader.SetText(text.data(), text.size());
        ASSERT_TRUE(atlases->ParseAtlas(reader, "fx.ats"));
    }
    void TearDown() override {
        system.Reset();
        def.Reset();
        DestroySingletons();
    }

    cTracerParticleType* Load(const std::string& params, const std::string& layerExtra = "") {
        def = ParticleDefFromText("ParticleSystem s\n{\nLayer main\n{\nParam MaxParticles 0 Const 4\n" + layerExtra +
                                  "}\nEmitter e ConeEmitter\n{\nParam Lifetime 0 Const 100\n"
                                  "Particle t TracerParticle\n{\n" +
                                  params + "}\n}\n}\n");
        return dynamic_cast<cTracerParticleType*>(def->Emitter(0)->Type(0));
    }
    cTextureAtlasItem* Item(const char* name) { return atlases->FindItem(name); }

    // A still system of the loaded definition, its emitter started.
    void Start() {
        system.Attach(new QkParticleSystem(def.Get()));
        cMatrix4 at;
        at.SetTranslation({0.0f, 0.0f, 100.0f});
        system->SetLocalMatrix(at);
        system->Update(0.0f, false);
    }
    cParticleLayer& Layer() { return *system->Layer(0); }

    cTextureAtlasManager* atlases = nullptr;
    cRefPtr<cParticleSystemDef> def;
    cRefPtr<QkParticleSystem> system;
};

} // namespace

TEST_F(TracerParticleTest, SettingsHandedToTheRibbon) {
    cTracerParticleType* type =
        Load("Param MaxSegmentNum 0 Const 12.7\nParam MinSegmentLength 0 Const 2\nParam SegmentLifeTime 0 Const 0.5\n"
             "Param Width 0 Const 0.4\nParam WidthSpeed 0 Const 1\nParam WidthSpeedEnd 0 Const 3\n"
             "Param OuterColor_R 0 Const 1.5\nParam OuterColor_G 0 Const 0.5\nParam OuterColor_B 0 Const 1\n"
             "Param Glow_R 0 Const 1\nParam Tail_B 0 Const 0.2\n"
             "Param BulletRadius 0 Const 3\nParam BulletLifeTime 0 Const 2\nParam BulletFadeBegin 0 Const 0.5\n"
             "Param BulletTailLength 0 Const 7\nParam ShowBullet 1\n"
             "Param AnimOnOff 1\nParam AnimLoop 0\nParam AnimStartFrame 0 Const 1\nParam AnimEndFrame 0 Const 2\n"
             "Param AnimPlaySpeed 0 Const 5\nParam EmitLight 1\n");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->Code(), cParticleType::kTracer);
    const sTraceLineSettings s = type->MakeSettings();
    EXPECT_TRUE(s.animated);
    EXPECT_FALSE(s.looping);
    EXPECT_EQ(s.firstFrame, 1);
    EXPECT_EQ(s.lastFrame, 2); // no frame clamping for tracers
    EXPECT_FLOAT_EQ(s.frameRate, 5.0f);
    EXPECT_FLOAT_EQ(s.width, 0.4f);
    EXPECT_FLOAT_EQ(s.growthAtBirth, 1.0f);
    EXPECT_FLOAT_EQ(s.growthAtEnd, 3.0f);
    EXPECT_EQ(s.capacity, 12);
    EXPECT_FLOAT_EQ(s.segmentLength, 2.0f);
    EXPECT_FLOAT_EQ(s.lifetime, 0.5f);
    EXPECT_FLOAT_EQ(s.tileLength, 10.0f); // no TileLength curve
    // 1.5 x 255 = 382, of which the low 8 bits are 126; 0.5 gives 127; alpha is always 0xFF.
    EXPECT_EQ(s.colour, 0xFF7E7FFFu);
    EXPECT_EQ(s.glowColour, 0xFFFF0000u);
    EXPECT_EQ(s.headColour, 0xFF000033u);
    EXPECT_TRUE(s.head);
    EXPECT_FLOAT_EQ(s.glowSize, 3.0f);
    EXPECT_FLOAT_EQ(s.headLength, 7.0f);
    EXPECT_FLOAT_EQ(s.headFadeStart, 0.5f);
    EXPECT_FLOAT_EQ(s.headFadeLength, 1.5f);

    // Without texture keys: the ribbon is "cloud_snake.dds", the bullet's tail "tr_bullet.dds" and
    // its head "tr_glow_add.dds".
    ASSERT_EQ(s.frames.size(), 1u);
    EXPECT_EQ(s.frames[0], Item("cloud_snake.dds"));
    EXPECT_EQ(s.headItem, Item("tr_bullet.dds"));
    EXPECT_EQ(s.glowItem, Item("tr_glow_add.dds"));
    ASSERT_NE(s.glowItem, nullptr);
}

TEST_F(TracerParticleTest, TextureKeysAndHostileCounts) {
    cTracerParticleType* type = Load("Param TracerTexture trail000.dds\nParam BulletHeadTexture spark.dds\n"
                                     "Param BulletTailTexture missing.dds\nParam MaxSegmentNum 0 Const 1e30\n"
                                     "Param TileLength 50 Const 4\n");
    ASSERT_NE(type, nullptr);
    const sTraceLineSettings s = type->MakeSettings();
    ASSERT_EQ(s.frames.size(), 3u);
    EXPECT_EQ(s.frames[2], Item("trail002.dds"));
    EXPECT_EQ(s.glowItem, Item("spark.dds"));
    EXPECT_EQ(s.headItem, Item("tr_bullet.dds")); // a missing name falls back to the default
    EXPECT_EQ(s.capacity, cTracerParticleType::kMaxSegments);
    EXPECT_FLOAT_EQ(s.tileLength, 4.0f); // no random spread on the tile length
    type->SetTracerTextures("spark.dds");
    ASSERT_EQ(type->tracerTextures.size(), 1u);
    type->SetTracerTextures("nothing.dds");
    EXPECT_TRUE(type->tracerTextures.empty());
    type->maxSegmentNum = -3.0f;
    EXPECT_EQ(type->MakeSettings().capacity, 0);
}

TEST_F(TracerParticleTest, ParticleWaitsForItsRibbon) {
    cTracerParticleType* type = Load("Param Lifetime 0 Const 1\nParam Speed 0 Const 1\nParam MaxSegmentNum 0 Const 8\n"
                                     "Param MinSegmentLength 0 Const 1\nParam SegmentLifeTime 0 Const 2\n"
                                     "Param EmitLight 1\n");
    ASSERT_NE(type, nullptr);
    Start();
    ASSERT_EQ(Layer().Emit(type, system->Emitters().Live(0), 1.0f), 1);
    cParticlePool& pool = *Layer().Pool();
    cParticle& p = pool.Live(0);
    ASSERT_NE(p.traceLine, nullptr);
    ASSERT_NE(p.traceSettings, nullptr);
    EXPECT_EQ(p.traceLine->Settings(), p.traceSettings);
    EXPECT_STREQ(p.traceLine->GetName().CStr(), "Traceline");
    // Birth lays the ribbon's first point where the particle is.
    ASSERT_EQ(p.traceLine->PointCount(), 1);
    EXPECT_FLOAT_EQ(p.traceLine->Point(0).position.z, p.birthPosition.z);
    EXPECT_GE(p.typeWord1, 0.0f);
    EXPECT_LE(p.typeWord1, 6.2831855f);
    // A spawn keeps quad and floating room for a tracer too; its updates count none.
    EXPECT_EQ(system->spriteCount, 1);
    EXPECT_EQ(system->floatingCount, 1);
    EXPECT_EQ(system->distortionCount, 0);

    // Its light is born where it is, as small as a light gets (the tracer gives no light range).
    ASSERT_NE(p.light, nullptr);
    EXPECT_STREQ(p.light->GetName().CStr(), "dynamic_light_test");
    const cVector3 born = p.light->GetLightPosition();
    EXPECT_FLOAT_EQ(born.z, p.birthPosition.z);
    EXPECT_FLOAT_EQ(p.light->GetRange(), 0.01f);

    // Past its lifetime with points left: the line is stopped and the particle stays.
    EXPECT_EQ(pool.Update(1.2f), 1);
    EXPECT_TRUE(p.traceLine->IsStopped());
    EXPECT_GT(p.traceLine->PointCount(), 0);
    // The pool ages the ribbon: once its point is over its 2 s the ribbon is empty and the particle goes.
    EXPECT_EQ(pool.Update(0.5f), 1);
    EXPECT_EQ(p.traceLine->PointCount(), 1);
    EXPECT_EQ(pool.Update(0.5f), 0);
    EXPECT_EQ(p.traceLine, nullptr);
    EXPECT_EQ(p.traceSettings, nullptr);
}

TEST_F(TracerParticleTest, StoppingAndLinelessParticlesLeaveAtOnce) {
    cTracerParticleType* type = Load("Param Lifetime 0 Const 5\nParam Stops 1\nParam MaxSegmentNum 0 Const 8\n"
                                     "Param SegmentLifeTime 0 Const 10\nParam EmitLight 1\n");
    ASSERT_NE(type, nullptr);
    Start();
    ASSERT_EQ(Layer().Emit(type, system->Emitters().Live(0), 2.0f), 2);
    cParticlePool& pool = *Layer().Pool();
    ASSERT_GT(pool.Live(0).traceLine->PointCount(), 0);
    // A particle whose line could not be made has no ribbon to wait for.
    cParticle lineless;
    lineless.type = type;
    EXPECT_TRUE(type->ReleaseParticle(lineless, false));
    // Stopping the system takes stopping tracers out with their ribbons (the leak check sees them go).
    pool.StopParticles();
    EXPECT_EQ(pool.LiveCount(), 0);
}

TEST_F(TracerParticleTest, EveryRibbonDrawsItsOwnFactors) {
    cTracerParticleType* type = Load("Param Width 50 Const 0.4\nParam WidthSpeed 20 Const 1\n"
                                     "Param WidthSpeedEnd 10 Const 3\nParam BulletRadius 30 Const 3\n"
                                     "Param BulletLifeTime 0 Const 2\nParam BulletFadeBegin 40 Const 0.5\n"
                                     "Param OuterColor_R 20 Const 0.5\n");
    ASSERT_NE(type, nullptr);
    struct sField {
        float value, range;
        float sTraceLineSettings::*field;
    };
    const sField fields[] = {{0.4f, 0.5f, &sTraceLineSettings::width},
                             {1.0f, 0.2f, &sTraceLineSettings::growthAtBirth},
                             {3.0f, 0.1f, &sTraceLineSettings::growthAtEnd},
                             {3.0f, 0.3f, &sTraceLineSettings::glowSize},
                             {0.5f, 0.4f, &sTraceLineSettings::headFadeStart}};
    bool spread[5] = {}, redSpread = false;
    for (int i = 0; i < 200; ++i) {
        const sTraceLineSettings s = type->MakeSettings();
        for (size_t k = 0; k < 5; ++k) {
            const float v = s.*fields[k].field;
            ASSERT_GE(v, fields[k].value * (1.0f - fields[k].range) - 1e-6f) << k;
            ASSERT_LE(v, fields[k].value * (1.0f + fields[k].range) + 1e-6f) << k;
            spread[k] |= v != fields[k].value;
        }
        // The fade lasts from its drawn start to the bullet's fixed lifetime.
        ASSERT_FLOAT_EQ(s.headFadeLength, 2.0f - s.headFadeStart);
        // Red 0.5 x (0.8 to 1.2) x 255: bytes 102 to 153.
        const uint32_t red = (s.colour >> 16) & 0xFFu;
        ASSERT_GE(red, 101u);
        ASSERT_LE(red, 153u);
        redSpread |= red != 127u;
    }
    for (size_t k = 0; k < 5; ++k)
        EXPECT_TRUE(spread[k]) << k;
    EXPECT_TRUE(redSpread);
}

TEST_F(TracerParticleTest, WindTheSpacesUpAndTheEmittersMotionMoveTheRibbonsHead) {
    cTracerParticleType* type =
        Load("Param Lifetime 0 Const 2\nParam Speed 0 Const 1\nParam VerticalSpeed 0 Const 2\n"
             "Param WindSensitivity 0 Const 1\nParam InheritedSpeed 0 Const 0.5\nParam MaxSegmentNum 0 Const 8\n"
             "Param SegmentLifeTime 0 Const 10\nParam EmitLight 1\n");
    ASSERT_NE(type, nullptr);
    Start();
    ASSERT_EQ(Layer().Emit(type, system->Emitters().Live(0), 1.0f), 1);
    cParticle& p = Layer().Pool()->Live(0);
    ASSERT_NE(p.traceLine, nullptr);
    p.birthPosition = {0.0f, 0.0f, 5.0f};
    p.velocity = {3.0f, 0.0f, 0.0f};
    p.inheritedVelocity = {0.0f, 0.0f, 4.0f};
    p.lifetime = 2.0f;
    p.verticalSpeedFactor = 0.5f;
    p.windFactor = 2.0f;
    // A space turned a quarter about z: its second row, the particles' up, is (-1, 0, 0).
    cMatrix4 space;
    MatrixRotationZ(space, 1.5707964f);
    sParticleWriteContext context;
    EXPECT_EQ(type->WriteVertices(p, 100.0f, space, context), 1);
    // At death (s = 0.02): speed 3 x 2; up -1 x 2 x 2 x 0.5 = -2 along x; wind (0.7071, 0, 0.7071)
    // x 1 x 2 x 2 = 2.8284 each way; carried (0, 0, 4) x 0.5 x 2 = 4.
    EXPECT_NEAR(p.position.x, 6.0f - 2.0f + 2.8284271f, 1e-4f);
    EXPECT_NEAR(p.position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.position.z, 5.0f + 2.8284271f + 4.0f, 1e-4f);
    // The ribbon's live end is where the particle is.
    const int32_t last = p.traceLine->PointCount() - 1;
    ASSERT_GE(last, 0);
    EXPECT_NEAR(p.traceLine->Point(last).position.x, p.position.x, 1e-5f);
    EXPECT_NEAR(p.traceLine->Point(last).position.z, p.position.z, 1e-5f);
    // Its light stays where the particle was born: the tracer moves no light.
    ASSERT_NE(p.light, nullptr);
    EXPECT_FLOAT_EQ(p.light->GetLightPosition().z, 100.0f);
}

// A dying destroyer and a plane blowing up (effects 150 and 157) burst into the fireball, a spray of
// sparks stretched along their flight and a handful of embers trailing smoke ribbons.
TEST_F(TracerParticleTest, ADyingHullThrowsSparksAndSmokingEmbers) {
    std::ifstream in(VARDECK_SOURCE_PATH("/data/particles/destroyer_death.pes"), std::ios::binary);
    def = ParticleDefFromText({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    ASSERT_EQ(def->EmitterCount(), 3);
    const auto* spark = dynamic_cast<const cAxialParticleType*>(def->Emitter(1)->Type(0));
    ASSERT_NE(spark, nullptr);
    EXPECT_TRUE(spark->followDirection);
    EXPECT_EQ(spark->axialScaleType, cAxialParticleType::kBottom);
    EXPECT_TRUE(spark->additive);
    EXPECT_EQ(spark->layerIndex, def->FindLayer("sparks"));
    EXPECT_STREQ(def->Layer(spark->layerIndex)->vertexFormat.CStr(), "ParticleAxial.mvfm");
    const auto* ember = dynamic_cast<const cTracerParticleType*>(def->Emitter(2)->Type(0));
    ASSERT_NE(ember, nullptr);
    EXPECT_TRUE(ember->showBullet);
    EXPECT_EQ(ember->layerIndex, def->FindLayer("embers"));

    Start();
    for (int i = 0; i < 6; ++i)
        system->Update(0.05f, false);
    ASSERT_NE(system->Layer(spark->layerIndex)->Pool(), nullptr);
    EXPECT_GT(system->Layer(spark->layerIndex)->Pool()->LiveCount(), 10);
    cParticlePool* embers = system->Layer(ember->layerIndex)->Pool();
    ASSERT_NE(embers, nullptr);
    ASSERT_GT(embers->LiveCount(), 2);
    EXPECT_GT(embers->Live(0).traceLine->PointCount(), 0);

    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    std::ifstream effects(VARDECK_SOURCE_PATH("/data/scripts/datatables/autoload/effects.lua"));
    const std::string text{std::istreambuf_iterator<char>(effects), std::istreambuf_iterator<char>()};
    ASSERT_EQ(context.DoString(text.c_str()), 0);
    for (int32_t id : {150, 157}) {
        const char* particle = context.Globals().Field("Effects").Index(id).Field("Fire").Field("Particle").ToString();
        ASSERT_NE(particle, nullptr) << id;
        EXPECT_STREQ(particle, "destroyer_death.pes") << id;
    }
    context.Close();
}
