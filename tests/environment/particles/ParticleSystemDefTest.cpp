#include "environment/particles/ParticleSystemDef.h"

#include "environment/particles/ParticleEmitter.h"
#include "environment/particles/ParticleType.h"
#include "tests/environment/particles/ParticleTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(ParticleSystemDef, AnEmptySystemKeepsItsDefaults) {
    bool ok = false;
    const auto def = ParticleDefFromText("ParticleSystem smoke\n{\n}\n", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(def->frameRate, 30);
    EXPECT_EQ(def->maxEmitters, 1);
    EXPECT_EQ(def->lodInnerDistance, 3000.0f);
    EXPECT_EQ(def->lodOuterDistance, 3000.0f);
    EXPECT_EQ(def->colorBurn, 60.0f);
    EXPECT_EQ(def->SphereRadius(), 0.0f);
    EXPECT_EQ(def->EmitterCount(), 0);

    EXPECT_FALSE(ParticleDefFromText("", &ok)->HasLoopingEmitter());
    EXPECT_FALSE(ok);
    ParticleDefFromText("Particles x\n{\nParam FrameRate 0 Const 5\n}\n", &ok);
    EXPECT_FALSE(ok);
}

TEST(ParticleSystemDef, SettingsTakeTheFirstValueOfTheirCurves) {
    const auto def = ParticleDefFromText("ParticleSystem s\n"
                                         "\t{\n"
                                         "Param FrameRate 10 Const 25.9\n"
                                         "Param MaxEmitters 0 Linear 2 0 4 100 9\n"
                                         "Param PerPixelNormal 1\n"
                                         "Param SoftParticle 1\n"
                                         "Param LocalSpace 0\n"
                                         "Param ColorBurn 12.5\n"
                                         "Param LODInnerDistance 0 Const 100\n"
                                         "Param LODOuterDistance 0 Const 300\n"
                                         "Layer a\n{\nParam Sort 1\nParam LODFadeOut 0 Const 40\n}\n"
                                         "}\n"
                                         "BoundSphere\n{\nParam Coords 1 2 3 4 5\n}\n");
    EXPECT_EQ(def->frameRate, 25);
    EXPECT_EQ(def->maxEmitters, 4);
    EXPECT_FALSE(def->perPixelNormal);
    EXPECT_TRUE(def->softParticle);
    EXPECT_FALSE(def->localSpace);
    EXPECT_EQ(def->colorBurn, 12.5f);
    EXPECT_EQ(def->SphereCentre(), (cVector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(def->SphereRadius(), 9.0f);
    ASSERT_EQ(def->LayerCount(), 1);
    EXPECT_TRUE(def->Layer(0)->sort);
    EXPECT_EQ(def->Layer(0)->maxParticles, 0);
    EXPECT_EQ(def->Layer(0)->lodFadeOut, 40.0f);

    // The scaled distance is the clip-space length; a 40 degree field of view leaves it as it is.
    float distance = 0.0f;
    const float fov = 40.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(def->DistanceFade({200.0f, 0.0f, 0.0f}, cMatrix4{}, fov, distance), 0.5f, 1e-5f);
    EXPECT_NEAR(distance, 200.0f, 1e-3f);
    EXPECT_NEAR(def->DistanceFade({250.0f, 0.0f, 0.0f}, cMatrix4{}, fov, distance), 0.25f, 1e-5f);
    EXPECT_EQ(def->DistanceFade({50.0f, 0.0f, 0.0f}, cMatrix4{}, fov, distance), 1.0f);
    EXPECT_EQ(def->DistanceFade({300.0f, 0.0f, 0.0f}, cMatrix4{}, fov, distance), 0.0f);
    // A wider view shows a thing smaller: it counts as farther.
    def->DistanceFade({200.0f, 0.0f, 0.0f}, cMatrix4{}, 2.0f * std::atan(2.0f * std::tan(fov / 2)), distance);
    EXPECT_NEAR(distance, 400.0f, 1e-2f);

    // "{" with another word opens no block: the whole file is skipped looking for one.
    const auto closed = ParticleDefFromText("ParticleSystem s\n{ x\nParam FrameRate 0 Const 5\n");
    EXPECT_EQ(closed->frameRate, 30);
}

TEST(ParticleSystemDef, LayerFadeOverDistance) {
    cParticleLayerDef layer("l", nullptr);
    layer.lodFadeIn = 10.0f;
    layer.lodFadeInWidth = 20.0f;
    layer.lodFadeOut = 100.0f;
    layer.lodFadeOutWidth = 50.0f;
    const struct {
        float d, fade;
    } cases[] = {{5.0f, 0.0f},   {10.0f, 0.0f},  {20.0f, 0.5f},  {30.0f, 1.0f},
                 {100.0f, 1.0f}, {125.0f, 0.5f}, {150.0f, 0.0f}, {400.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(layer.DistanceFade(c.d), c.fade) << c.d;
    // The defaults draw from just above 0 to just below 5000.
    cParticleLayerDef plain("p", nullptr);
    EXPECT_EQ(plain.DistanceFade(0.0f), 0.0f);
    EXPECT_EQ(plain.DistanceFade(0.01f), 1.0f);
    EXPECT_EQ(plain.DistanceFade(4999.0f), 1.0f);
    EXPECT_EQ(plain.DistanceFade(5000.0f), 0.0f);
}

TEST(ParticleSystemDef, EmittersLayersAndTypesAreRead) {
    const auto def = ParticleDefFromText(OneEmitterSystem("Param FrameRate 0 Const 20\n",
                                                          "Param Looping 1\nParam PartEmissionType PerMeter\n"
                                                          "Param ParticleEmission 0 Const 4\nParam Stops 0\n"
                                                          "Param MaxAngle 50 Const 10\n",
                                                          "Param Shader additive\nParam BornRatio 50 Const 3\n"
                                                          "Param Size 20 Const 2\nParam AnimEndFrame 0 Const 9\n"));
    ASSERT_EQ(def->EmitterCount(), 1);
    const cParticleEmitterDef* e = def->Emitter(0);
    EXPECT_TRUE(e->looping);
    EXPECT_TRUE(def->HasLoopingEmitter());
    EXPECT_FALSE(e->stops);
    EXPECT_EQ(e->partEmissionType, cParticleEmitterDef::kPerMeter);
    EXPECT_EQ(e->emitEmissionType, cParticleEmitterDef::kPerSec);
    EXPECT_FLOAT_EQ(static_cast<const cConeEmitter*>(e)->maxAngle->range, 0.5f);
    ASSERT_EQ(e->TypeCount(), 1);
    const cParticleType* t = e->Type(0);
    EXPECT_TRUE(t->additive);
    EXPECT_EQ(t->bornRatio, 3.0f); // the spread of a plain number is ignored
    EXPECT_EQ(e->typeRatioSum, 3.0f);
    EXPECT_EQ(t->animEndFrame, 0); // one frame: the end frame is clamped to it
    EXPECT_STREQ(def->Layer(0)->vertexFormat.CStr(), "ParticleSprite.mvfm");
    ASSERT_EQ(t->Frames().size(), 1u);
    EXPECT_FLOAT_EQ(t->Frames()[0].umax, 0.98f);
}

namespace {

std::string Repeat(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

} // namespace

TEST(ParticleSystemDef, HostileFilesStayWithinTheLimits) {
    const std::string cone = "Emitter e ConeEmitter\n{\nParam Lifetime 0 Const 1\n}\n";
    const std::string layer = "Layer l\n{\nParam MaxParticles 0 Const 1e12\n}\n";
    const auto many = ParticleDefFromText("ParticleSystem s\n{\n"
                                          "Emitter odd WhirlEmitter\n{\nParam Lifetime 0 Const 1\n"
                                          "Emitter c ConeEmitter\n{\n}\n}\n" +
                                          Repeat(cone, 12) + Repeat(layer, 12) +
                                          "Param MaxEmitters 0 Const 100000\nParam FrameRate 0 Const nan\n}\n");
    EXPECT_EQ(many->EmitterCount(), 8);
    EXPECT_STREQ(many->Emitter(0)->name.CStr(), "e");
    EXPECT_EQ(many->CountEmitters(), 8);
    EXPECT_EQ(many->LayerCount(), 8);
    EXPECT_EQ(many->Layer(7)->maxParticles, 65535);
    EXPECT_EQ(many->maxEmitters, 256);
    EXPECT_EQ(many->frameRate, 0);

    const std::string child = "Emitter c SphereEmitter\n{\n}\n";
    const std::string sprite = "Particle p SpriteParticle\n{\nParam Size 0 Const 1\n}\n";
    const auto crowded =
        ParticleDefFromText("ParticleSystem s\n{\nEmitter e ConeEmitter\n{\n" + Repeat(child, 6) +
                            "Particle q AxeParticle\n{\nParam Size 0 Const 1\n}\n" + Repeat(sprite, 7) + "}\n}\n");
    ASSERT_EQ(crowded->EmitterCount(), 1);
    EXPECT_EQ(crowded->Emitter(0)->ChildCount(), 4);
    EXPECT_EQ(crowded->Emitter(0)->TypeCount(), 5);

    // Children nested 40 deep: the tree stops at 16 levels, the rest is skipped with its blocks.
    std::string nested;
    for (int i = 0; i < 40; ++i)
        nested += "Emitter n SmartAreaEmitter\n{\n";
    for (int i = 0; i < 40; ++i)
        nested += "}\n";
    const auto deep = ParticleDefFromText("ParticleSystem s\n{\n" + nested + cone + "}\n");
    ASSERT_EQ(deep->EmitterCount(), 2);
    EXPECT_EQ(deep->Emitter(0)->CountTree(), 16);
    EXPECT_EQ(deep->Emitter(1)->CountTree(), 1);
}
