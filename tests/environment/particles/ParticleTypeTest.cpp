// The settings every particle kind reads from its block: word flags, the layer by name, plain
// numbers and curves with their spread, and the finishing pass that gives each kind's layer its
// vertex format and clamps the animation frames.
#include "environment/particles/ParticleType.h"

#include "environment/particles/ParticleEmitter.h"
#include "tests/environment/particles/ParticleTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every common key once, with values that a dropped or swapped key would show; lines that are
// not "Param" lines (whatever their case) and unknown keys change nothing.
const char* const kCommonLines = "Param Stops 1\n"
                                 "Param RandomRotationDirection 0.5\n"
                                 "Param EmitLight 0\n"
                                 "PARAM Distort 2\n"
                                 "Param AnimOnOff 1\n"
                                 "Param AnimRndStartFrame 1\n"
                                 "Param AnimRandomPlay 1\n"
                                 "Param AnimLoop 0\n"
                                 "Param AnimFade 1\n"
                                 "Stops 0\n"
                                 "Setting Distort 0\n"
                                 "\n"
                                 "Param TerminateAfter 30 Const 4.5\n"
                                 "Param BornRatio 50 Const 3\n"
                                 "Param AnimStartFrame 0 Const 2.9\n"
                                 "Param AnimEndFrame 0 Const 7.6\n"
                                 "Param Lifetime 10 Const 2\n"
                                 "Param Speed 0 Linear 2 0 1 100 3\n"
                                 "Param VerticalSpeed 0 Const 4\n"
                                 "Param WindSensitivity 0 Const 5\n"
                                 "Param InheritedSpeed 0 Const 6\n"
                                 "Param Alpha 20 Const 0.5\n"
                                 "Param Color_R 0 Const 0.25\n"
                                 "Param Color_G 0 Const 0.5\n"
                                 "Param Color_B 0 Const 0.75\n"
                                 "Param AnimPlaySpeed 0 Const 7\n"
                                 "Param Unheard 0 Const 9\n";

std::string SystemWith(const char* kind, const char* layerWord, const char* shaderWord) {
    // An unknown kind's block is passed over; the known kind after it is read whole.
    return std::string("ParticleSystem s\n{\nLayer main\n{\nParam MaxParticles 0 Const 4\n}\n"
                       "Layer Second\n{\nParam MaxParticles 0 Const 4\n}\n"
                       "Emitter e ConeEmitter\n{\nParam Lifetime 0 Const 10\n"
                       "Particle odd BubbleParticle\n{\nParam Stops 0\n}\n"
                       "Particle p ") +
           kind + "\n{\nParam Layer " + layerWord + "\nParam Shader " + shaderWord + "\n" + kCommonLines +
           "}\n}\n}\n";
}

} // namespace

TEST(ParticleType, EveryKindReadsTheCommonSettings) {
    struct sCase {
        const char* kind;
        int32_t code;
        const char* layerWord;
        int32_t layer;
        const char* shaderWord;
        bool additive;
        // The vertex format the finishing pass gives the kind's layer (none for object and tracer).
        const char* format;
        // Sprite, axial and floating kinds clamp their frame range to their one frame.
        int32_t startFrame, endFrame;
    };
    const sCase cases[] = {
        {"SpriteParticle", cParticleType::kSpriteOrAxial, "SECOND", 1, "aDDitive", true, "ParticleSprite.mvfm", 0, 0},
        {"axialparticle", cParticleType::kSpriteOrAxial, "second", 1, "Additive2", false, "ParticleAxial.mvfm", 0, 0},
        {"FLOATINGPARTICLE", cParticleType::kFloating, "nowhere", 0, "additive", true, "ParticleFloating.mvfm", 0, 0},
        {"ObjectParticle", cParticleType::kObject, "Second", 1, "Additive", false, "", 2, 7},
        {"TracerParticle", cParticleType::kTracer, "main", 0, "Additive", false, "", 2, 7},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const cRefPtr<cParticleSystemDef> def = ParticleDefFromText(SystemWith(c.kind, c.layerWord, c.shaderWord));
        ASSERT_EQ(def->EmitterCount(), 1);
        ASSERT_EQ(def->Emitter(0)->TypeCount(), 1);
        const cParticleType& t = *def->Emitter(0)->Type(0);
        EXPECT_STREQ(t.Name().CStr(), "p");
        EXPECT_EQ(t.Code(), c.code);
        EXPECT_EQ(t.layerIndex, c.layer);
        EXPECT_EQ(t.additive, c.additive);
        EXPECT_STREQ(def->Layer(c.layer)->vertexFormat.CStr(), c.format);
        EXPECT_STREQ(def->Layer(1 - c.layer)->vertexFormat.CStr(), "");

        // Flags: greater than 0 sets, 0 clears, the default of AnimLoop (on) included.
        EXPECT_TRUE(t.stops);
        EXPECT_TRUE(t.randomRotationDirection);
        EXPECT_FALSE(t.emitLight);
        EXPECT_TRUE(t.distort);
        EXPECT_TRUE(t.animOnOff);
        EXPECT_TRUE(t.animRndStartFrame);
        EXPECT_TRUE(t.animRandomPlay);
        EXPECT_FALSE(t.animLoop);
        EXPECT_TRUE(t.animFade);

        // Plain numbers take the first value and drop the spread; frame numbers are truncated.
        EXPECT_FLOAT_EQ(t.terminateAfter, 4.5f);
        EXPECT_FLOAT_EQ(t.bornRatio, 3.0f);
        EXPECT_EQ(t.animStartFrame, c.startFrame);
        EXPECT_EQ(t.animEndFrame, c.endFrame);

        // Curves keep their spread as a fraction and their own values.
        ASSERT_TRUE(t.lifetime && t.speed && t.verticalSpeed && t.windSensitivity && t.inheritedSpeed && t.alpha &&
                    t.colorR && t.colorG && t.colorB && t.animPlaySpeed);
        EXPECT_FLOAT_EQ(t.lifetime->range, 0.1f);
        EXPECT_FLOAT_EQ(t.lifetime->Value(0.0f), 2.0f);
        EXPECT_FLOAT_EQ(t.speed->Value(50.0f), 2.0f);
        EXPECT_FLOAT_EQ(t.verticalSpeed->Value(0.0f), 4.0f);
        EXPECT_FLOAT_EQ(t.windSensitivity->Value(0.0f), 5.0f);
        EXPECT_FLOAT_EQ(t.inheritedSpeed->Value(0.0f), 6.0f);
        EXPECT_FLOAT_EQ(t.alpha->Value(0.0f), 0.5f);
        EXPECT_FLOAT_EQ(t.alpha->range, 0.2f);
        EXPECT_FLOAT_EQ(t.colorR->Value(0.0f), 0.25f);
        EXPECT_FLOAT_EQ(t.colorG->Value(0.0f), 0.5f);
        EXPECT_FLOAT_EQ(t.colorB->Value(0.0f), 0.75f);
        EXPECT_FLOAT_EQ(t.animPlaySpeed->Value(0.0f), 7.0f);
        EXPECT_EQ(t.animPlaySpeed->range, 0.0f);

        // No Texture key: the one frame short of the texture's edges.
        ASSERT_EQ(t.Frames().size(), 1u);
        EXPECT_FLOAT_EQ(t.Frames()[0].umax, 0.98f);
        EXPECT_FLOAT_EQ(t.Frames()[0].vmax, 0.98f);
        EXPECT_EQ(t.Frames()[0].umin, 0.0f);
    }
}

TEST(ParticleType, BirthFramesComeFromTheRange) {
    // Frames 3 to 6: a random start only with AnimRndStartFrame, a random next only with
    // AnimRandomPlay, each drawn from the whole range.
    struct sCase {
        bool randomStart, randomPlay;
    };
    for (const sCase c : {sCase{false, false}, sCase{true, false}, sCase{false, true}, sCase{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.randomStart << c.randomPlay);
        cRefPtr<cParticleSystemDef> def = ParticleDefFromText(OneEmitterSystem("", "", ""));
        cParticleType& t = *def->Emitter(0)->Type(0);
        for (int i = 0; i < 5; ++i)
            t.MutableFrames().emplace_back(0.0f, 0.0f, 1.0f, 1.0f);
        t.animStartFrame = 3;
        t.animEndFrame = 6;
        t.animRndStartFrame = c.randomStart;
        t.animRandomPlay = c.randomPlay;
        bool startSeen[7] = {}, nextSeen[8] = {};
        sEmitterState state;
        for (int i = 0; i < 400; ++i) {
            cParticle p;
            p.type = &t;
            t.InitParticle(p, state);
            ASSERT_EQ(p.frame, p.startFrame);
            ASSERT_GE(p.startFrame, 3.0f);
            ASSERT_LE(p.startFrame, 6.0f);
            startSeen[static_cast<int>(p.startFrame)] = true;
            if (!c.randomPlay) {
                ASSERT_EQ(p.nextFrame, p.frame + 1.0f);
            } else {
                ASSERT_GE(p.nextFrame, 3.0f);
                ASSERT_LE(p.nextFrame, 6.0f);
                nextSeen[static_cast<int>(p.nextFrame)] = true;
            }
        }
        for (int f = 3; f <= 6; ++f) {
            EXPECT_EQ(startSeen[f], c.randomStart || f == 3) << f;
            if (c.randomPlay) {
                EXPECT_TRUE(nextSeen[f]) << f;
            }
        }
    }
}
