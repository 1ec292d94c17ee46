// Object particles: the numbered model variants of a file name, the spin about the model's own
// axis, a model's way out of the scene, and the demo's crate debris thrown by a breaking hull.
#include "environment/particles/ObjectParticleKind.h"

#include "core/SingletonRegistry.h"
#include "core/random/RandomThreads.h"
#include "environment/EffectDef.h"
#include "environment/effects/ParticleElement.h"
#include "environment/particles/ParticleEmitter.h"
#include "scene/3dNode.h"
#include "scene/ModelResource.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/DemoDataMount.h"
#include "support/FileHelpers.h"
#include "support/ModelFiles.h"
#include "tests/environment/particles/ParticleTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

class ObjectParticleTest : public ::testing::Test {
protected:
    void WriteCrate(const std::string& name) {
        files.Write(name, [](cModelWriter& w) {
            w.Begin("Resource");
            w.Mesh("Mesh", FanMesh(4));
            w.End();
            w.Begin("Hierarchy");
            w.Begin("item");
            w.Begin("Name");
            w.Str("crate");
            w.End();
            w.End();
            w.Begin("Items");
            w.End();
            w.End();
        });
    }

    cModelFolder files;
};

} // namespace

TEST_F(ObjectParticleTest, NumberedNamesGiveTheirVariants) {
    for (const char* name : {"models/crate01.mmod", "models/crate02.mmod", "models/crate03.mmod", "models/crate04.mmod",
                             "models/crate.mmod", "models/box7.mmod", "5.mmod", "6.mmod", "models/set.v01.mmod",
                             "models/set.v02.mmod"})
        WriteCrate(name);
    struct sCase {
        const char* model;
        int32_t variants;
    };
    const sCase cases[] = {
        {"models/crate01.mmod", 4},
        {"models/crate03.mmod", 2},
        {"models/crate1.mmod", 0},
        {"models/crate.mmod", 1},
        {"models/crate05.mmod", 0},
        {"models/nothing.mmod", 0},
        {"models/box7.mmod", 1},
        // The first character never counts as a digit: "5" is a plain name, not the start of 5, 6, ...
        {"5.mmod", 1},
        // The name splits at its first dot: "set" has no number, so the file is taken alone.
        {"models/set.v01.mmod", 1},
    };
    for (const sCase& c : cases) {
        cObjectParticleKind kind("debris", nullptr, nullptr);
        kind.SetModel(c.model);
        EXPECT_EQ(kind.VariantCount(), c.variants) << c.model;
    }
    // Read from a definition; a second Model line replaces the variants.
    const cRefPtr<cParticleSystemDef> def =
        ParticleDefFromText("ParticleSystem s\n{\nLayer main\n{\nParam MaxParticles 0 Const 4\n}\n"
                            "Emitter e ConeEmitter\n{\nParam Lifetime 0 Const 10\nParticle o ObjectParticle\n{\n"
                            "Param Model models/crate.mmod\nParam Model models/crate02.mmod\n"
                            "Param Size 10 Const 3\nParam RotationSpeed 20 Const 45\n}\n}\n}\n");
    auto* kind = dynamic_cast<cObjectParticleKind*>(def->Emitter(0)->Type(0));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->Code(), cParticleType::kObject);
    EXPECT_EQ(kind->VariantCount(), 3);
    EXPECT_FLOAT_EQ(kind->sizeFirstValue, 3.0f);
    EXPECT_FLOAT_EQ(kind->rotationSpeed->range, 0.2f);
}

TEST(ObjectParticleVariants, DrawReachingTheCountTakesTheLast) {
    struct sCase {
        float draw;
        int32_t count, index;
    };
    const sCase cases[] = {{0.0f, 4, 0}, {0.5f, 4, 2}, {0.9999f, 4, 3}, {1.0f, 4, 3}, {1.0f, 1, 0}, {NAN, 3, 0}};
    for (const sCase& c : cases)
        EXPECT_EQ(cObjectParticleKind::VariantIndex(c.draw, c.count), c.index) << c.draw << " of " << c.count;
}

TEST_F(ObjectParticleTest, SpinsAboutItsOwnAxisAndMoves) {
    WriteCrate("crate01.mmod");
    cObjectParticleKind kind("debris", nullptr, nullptr);
    kind.SetModel("crate01.mmod");
    ASSERT_EQ(kind.VariantCount(), 1);
    kind.lifetime = cKeyframeCurve::MakeConst(2.0f);
    kind.speed = cKeyframeCurve::MakeConst(1.0f);
    kind.verticalSpeed = cKeyframeCurve::MakeConst(2.0f);
    kind.rotationSpeed = cKeyframeCurve::MakeConst(90.0f);
    kind.size = cKeyframeCurve::MakeConst(4.0f);
    sEmitterState emitter;
    cParticle p;
    p.type = &kind;
    p.velocity = {3.0f, 0.0f, 0.0f};
    p.birthPosition = {0.0f, 0.0f, 5.0f};
    kind.InitParticle(p, emitter);
    ASSERT_NE(p.model, nullptr);
    ASSERT_NE(p.orientation, nullptr);
    EXPECT_FLOAT_EQ(p.lifetime, 2.0f);
    EXPECT_EQ(p.typeWord2, 1.0f); // no RandomRotationDirection: every particle turns the same way
    EXPECT_FLOAT_EQ(p.sizeFactor, 4.0f);
    c3dNode* root = p.model->GetRoot();
    ASSERT_NE(root, nullptr);

    sParticleWriteContext context;
    EXPECT_EQ(kind.WriteVertices(p, 0.0f, cMatrix4{}, context), 0);
    const cMatrix4 born = root->GetLocalMatrix();
    EXPECT_EQ(born.Translation().z, 5.0f);
    // At death (p = 100, s = 0.02) it has turned 90 x 100 x 0.02 degrees = pi about the model's own
    // z axis: that turn comes first, so the first two rows of its matrix flip and the third stays.
    EXPECT_EQ(kind.WriteVertices(p, 100.0f, cMatrix4{}, context), 0);
    const cMatrix4 dead = root->GetLocalMatrix();
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(dead.m[0][c], -born.m[0][c], 1e-5f);
        EXPECT_NEAR(dead.m[1][c], -born.m[1][c], 1e-5f);
        EXPECT_NEAR(dead.m[2][c], born.m[2][c], 1e-5f);
    }
    // Moved (3, 0, 0) x 100 x 0.02 and up the space's second row by 2 x 100 x 0.02.
    EXPECT_FLOAT_EQ(p.position.x, 6.0f);
    EXPECT_FLOAT_EQ(p.position.y, 4.0f);
    EXPECT_FLOAT_EQ(dead.Translation().x, 6.0f);
    cVector3 centre;
    float radius = 0.0f;
    kind.GetBoundingSphere(p, 50.0f, centre, radius);
    EXPECT_FLOAT_EQ(radius, 8.0f); // size value 4 x Size 4 x 0.5

    EXPECT_TRUE(kind.ReleaseParticle(p, false));
    EXPECT_EQ(p.model, nullptr);
    EXPECT_EQ(p.orientation, nullptr);
}

TEST_F(ObjectParticleTest, WithoutAModelNothingMoves) {
    cObjectParticleKind kind("debris", nullptr, nullptr);
    kind.SetModel("missing01.mmod");
    kind.speed = cKeyframeCurve::MakeConst(1.0f);
    sEmitterState emitter;
    cParticle p;
    p.type = &kind;
    p.velocity = {3.0f, 0.0f, 0.0f};
    kind.InitParticle(p, emitter);
    EXPECT_EQ(p.model, nullptr);
    p.lifetime = 2.0f;
    sParticleWriteContext context;
    EXPECT_EQ(kind.WriteVertices(p, 50.0f, cMatrix4{}, context), 0);
    EXPECT_EQ(p.position.x, 0.0f);
    EXPECT_TRUE(kind.ReleaseParticle(p, true));
}

TEST(ObjectParticleData, CrateDebrisThrowsTheFourCrates) {
    cScriptedRenderer renderer;
    cFileSystemX86* files = MountDemoData({});
    files->AddExtensionFolder("pes", "particles\\");
    cRefPtr<cParticleSystemDef> def;
    def.Attach(new cParticleSystemDef(cString("crate_debris.pes")));
    ASSERT_TRUE(def->LoadFile(cString("crate_debris.pes")));
    auto* kind = dynamic_cast<cObjectParticleKind*>(def->Emitter(0)->Type(0));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->VariantCount(), 4);
    sEmitterState emitter;
    cParticle p;
    p.type = kind;
    kind->InitParticle(p, emitter);
    ASSERT_NE(p.model, nullptr);
    EXPECT_NE(p.model->GetRoot(), nullptr);
    EXPECT_TRUE(kind->ReleaseParticle(p, false));

    // The blast of a breaking hull throws them.
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    std::ifstream in(VARDECK_SOURCE_PATH("/data/scripts/datatables/autoload/effects.lua"));
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_EQ(context.DoString(text.str().c_str()), 0);
    cRefPtr<cEffectDef> blast = Adopt(new cEffectDef());
    blast->Load(context.Globals().Field("Effects").Index(154));
    int32_t index = -1;
    auto* debris = dynamic_cast<cParticleElement*>(blast->FindElement(cString("Debris"), index));
    ASSERT_NE(debris, nullptr);
    EXPECT_TRUE(debris->autostart);
    ASSERT_EQ(debris->systems.size(), 1u);
    auto* thrown = dynamic_cast<cObjectParticleKind*>(debris->systems[0]->Emitter(0)->Type(0));
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->VariantCount(), 4);
    blast.Reset();
    context.Close();
    def.Reset();
    DestroySingletons();
}

TEST_F(ObjectParticleTest, BirthDrawsEachFactorFromItsOwnCurve) {
    cObjectParticleKind kind("debris", nullptr, nullptr);
    kind.speed = cKeyframeCurve::MakeConst(1.0f);
    kind.speed->range = 0.5f;
    kind.verticalSpeed = cKeyframeCurve::MakeConst(1.0f);
    kind.verticalSpeed->range = 0.3f;
    kind.windSensitivity = cKeyframeCurve::MakeConst(1.0f);
    kind.rotationSpeed = cKeyframeCurve::MakeConst(90.0f);
    kind.rotationSpeed->range = 0.2f;
    sEmitterState emitter;
    SeedRandom(0, 11);
    for (bool randomDirection : {false, true}) {
        kind.randomRotationDirection = randomDirection;
        int reversed = 0;
        bool speedSpread = false, verticalSpread = false;
        for (int i = 0; i < 400; ++i) {
            cParticle p;
            p.type = &kind;
            p.velocity = {2.0f, 0.0f, 0.0f};
            kind.InitParticle(p, emitter);
            ASSERT_GE(p.velocity.x, 1.0f);
            ASSERT_LT(p.velocity.x, 3.0f);
            ASSERT_GE(p.verticalSpeedFactor, 0.7f);
            ASSERT_LT(p.verticalSpeedFactor, 1.3f);
            ASSERT_EQ(p.windFactor, 1.0f); // no spread, no draw
            ASSERT_GE(std::fabs(p.typeWord2), 0.8f);
            ASSERT_LT(std::fabs(p.typeWord2), 1.2f);
            ASSERT_GE(p.typeWord1, 0.0f);
            ASSERT_LE(p.typeWord1, 6.2831855f);
            speedSpread |= p.velocity.x != 2.0f;
            verticalSpread |= p.verticalSpeedFactor != 1.0f;
            reversed += p.typeWord2 < 0.0f;
        }
        EXPECT_TRUE(speedSpread);
        EXPECT_TRUE(verticalSpread);
        if (randomDirection) {
            EXPECT_GT(reversed, 150);
            EXPECT_LT(reversed, 250);
        } else {
            EXPECT_EQ(reversed, 0);
        }
    }
}

TEST_F(ObjectParticleTest, WindTheSpacesUpAndTheEmittersMotionCarryIt) {
    WriteCrate("crate01.mmod");
    cObjectParticleKind kind("debris", nullptr, nullptr);
    kind.SetModel("crate01.mmod");
    kind.lifetime = cKeyframeCurve::MakeConst(2.0f);
    kind.speed = cKeyframeCurve::MakeConst(1.0f);
    kind.verticalSpeed = cKeyframeCurve::MakeConst(2.0f);
    kind.windSensitivity = cKeyframeCurve::MakeConst(1.0f);
    kind.inheritedSpeed = cKeyframeCurve::MakeConst(0.5f);
    sEmitterState emitter;
    cParticle p;
    p.type = &kind;
    p.velocity = {3.0f, 0.0f, 0.0f};
    p.birthPosition = {0.0f, 0.0f, 5.0f};
    p.inheritedVelocity = {0.0f, 0.0f, 4.0f};
    kind.InitParticle(p, emitter);
    ASSERT_NE(p.model, nullptr);
    p.verticalSpeedFactor = 0.5f;
    p.windFactor = 2.0f;
    // A space turned a quarter about z: its second row, the particles' up, is (-1, 0, 0).
    cMatrix4 space;
    MatrixRotationZ(space, 1.5707964f);
    sParticleWriteContext context;
    EXPECT_EQ(kind.WriteVertices(p, 100.0f, space, context), 0);
    // At death (s = 0.02): speed 3 x 2; up -1 x 2 x 2 x 0.02 x 100 x 0.5 = -2 along x;
    // wind (0.7071, 0, 0.7071) x 1 x 2 x 2 = 2.8284 each way; carried (0, 0, 4) x 0.5 x 2 = 4.
    EXPECT_NEAR(p.position.x, 6.0f - 2.0f + 2.8284271f, 1e-4f);
    EXPECT_NEAR(p.position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.position.z, 5.0f + 2.8284271f + 4.0f, 1e-4f);
    EXPECT_NEAR(p.model->GetRoot()->GetLocalMatrix().Translation().x, p.position.x, 1e-5f);
    // A system that keeps its particles in its own space stands 100 m along x: the model goes there
    // with it, the particle's own position stays in the system's space.
    context.lightOffset = {100.0f, 0.0f, 0.0f};
    kind.WriteVertices(p, 100.0f, space, context);
    EXPECT_NEAR(p.model->GetRoot()->GetLocalMatrix().Translation().x, 100.0f + p.position.x, 1e-4f);
    EXPECT_NEAR(p.position.x, 6.0f - 2.0f + 2.8284271f, 1e-4f);
    EXPECT_TRUE(kind.ReleaseParticle(p, false));
}
