// Wrecks choose their first stage by their class's chances, their scene properties or their save
// data, then burn, smoke, remain and go.
#include "units/debris/Wreck.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/terrain/Terrain.h"
#include "environment/terrain/TerrainNode.h"
#include "script/ScriptTableWriter.h"
#include "script/proptree/PropTree.h"
#include "support/DebugLogCapture.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "support/SlopeTerrain.h"
#include "units/debris/WreckClass.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/Landscape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class WreckTest : public ::testing::Test {
protected:
    void SetUp() override {
        MWreckClass::ClearAll();
        ASSERT_TRUE(script.Run(
            "Effects = {[5] = {Name = 'Glow', Type = 'Light', L = {Type = 'Light', Duration = 1, Radius = 2}}}\n"
            "WreckClass = {\n"
            "  Hull = {Fire = {Chance = 0.3, EmitterEfx = 5, TimeMin = 10, TimeMax = 20},\n"
            "          Smoke = {Chance = 0.5, EmitterEfx = 5, TimeMin = 30, TimeMax = 40},\n"
            "          Remain = {TimeMin = 50, TimeMax = 60}},\n"
            "  Crowded = {Fire = {Chance = 0.6}, Smoke = {Chance = 0.6}},\n"
            "  Bare = {Remain = {TimeMin = 5, TimeMax = 5}},\n"
            "}\n"));
    }
    void TearDown() override { MWreckClass::ClearAll(); }

    // A wreck of the class, activated as one made at run time, from a scene tree or from save data.
    std::unique_ptr<MWreck> Make(const char* className, std::unique_ptr<SEntityPropertySource> source = nullptr) {
        std::unique_ptr<MWreck> wreck(static_cast<MWreck*>(MWreckClass::GetPrepared(className)->CreateEntity()));
        wreck->SetPropertySource(std::move(source));
        wreck->Activate();
        return wreck;
    }
    static std::unique_ptr<SEntityPropertySource> Tree(const CPropTree& tree) {
        return std::make_unique<SEntityPropertySource>(tree);
    }

    cScriptErrorCapture errors;
    cGameScript script;
    cRandomThreadScope thread;
};

} // namespace

TEST_F(WreckTest, NewWrecksStartAtTheStageTheirChancesPick) {
    SeedRandom(0, 99);
    int stages[3] = {};
    for (int i = 0; i < 1000; ++i) {
        auto wreck = Make("Hull");
        ++stages[wreck->Stage()];
        const float t = wreck->TimeLeft();
        const float low[3] = {50, 30, 10};
        EXPECT_GE(t, low[wreck->Stage()]);
        EXPECT_LE(t, low[wreck->Stage()] + 10.0f);
        EXPECT_EQ(wreck->FireEffect() != nullptr, wreck->Stage() == MWreck::kBurning);
        EXPECT_EQ(wreck->SmokeEffect() != nullptr, wreck->Stage() >= MWreck::kSmoking);
    }
    EXPECT_NEAR(stages[MWreck::kBurning], 300, 45);
    EXPECT_NEAR(stages[MWreck::kSmoking], 500, 50);
    EXPECT_NEAR(stages[MWreck::kRemains], 200, 40);

    // Chances above 1 together leave nothing to start as remains.
    for (int i = 0; i < 200; ++i)
        EXPECT_NE(Make("Crowded")->Stage(), MWreck::kRemains);
}

TEST_F(WreckTest, SceneWrecksTakeTheirPropertiesAndANonPositiveDurationIsEndless) {
    CPropTree burning;
    burning.SetBool("Fire", true).SetBool("Smoke", true).SetInt("Duration", 0);
    auto forever = Make("Hull", Tree(burning));
    EXPECT_EQ(forever->Stage(), MWreck::kBurning);
    forever->Step(1e6f);
    EXPECT_EQ(forever->Stage(), MWreck::kBurning);

    CPropTree smoking;
    smoking.SetBool("Fire", false).SetBool("Smoke", true).SetInt("Duration", 4);
    auto wreck = Make("Hull", Tree(smoking));
    EXPECT_EQ(wreck->Stage(), MWreck::kSmoking);
    EXPECT_FLOAT_EQ(wreck->TimeLeft(), 4.0f);
    EXPECT_EQ(wreck->FireEffect(), nullptr);

    CPropTree plain;
    plain.SetFloat("Duration", 2.5f);
    EXPECT_EQ(Make("Hull", Tree(plain))->Stage(), MWreck::kRemains);
}

TEST_F(WreckTest, EachOvershootingStepMovesOneStageAndLogsIt) {
    cDebugLogCapture log;
    CPropTree tree;
    tree.SetBool("Fire", true).SetFloat("Duration", 0.01f);
    auto wreck = Make("Hull", Tree(tree));
    EXPECT_TRUE(log.Has("MWreck Hull: burning"));
    ASSERT_NE(wreck->FireEffect(), nullptr);

    wreck->Step(0.05f);
    EXPECT_EQ(wreck->Stage(), MWreck::kSmoking);
    EXPECT_GE(wreck->TimeLeft(), 30.0f);
    EXPECT_LE(wreck->TimeLeft(), 40.0f);
    EXPECT_TRUE(wreck->FireEffect()->stopped) << "the fire stops, the handle stays";
    EXPECT_FALSE(wreck->SmokeEffect()->stopped);
    EXPECT_TRUE(log.Has("MWreck Hull: smoking"));

    wreck->Step(100.0f);
    EXPECT_EQ(wreck->Stage(), MWreck::kRemains);
    EXPECT_GE(wreck->TimeLeft(), 50.0f);
    EXPECT_TRUE(wreck->SmokeEffect()->stopped);
    EXPECT_TRUE(log.Has("MWreck Hull: remains"));

    EXPECT_FALSE(wreck->removalPending);
    wreck->Step(100.0f);
    EXPECT_TRUE(wreck->removalPending);
}

TEST_F(WreckTest, ASmokingWreckComesBackFromItsSaveData) {
    CPropTree tree;
    tree.SetBool("Smoke", true).SetFloat("Duration", 12.5f);
    auto saved = Make("Hull", Tree(tree));
    ASSERT_TRUE(script.Run("_savedata = {_entities = {{}, {}}}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("_savedata").Field("_entities").Index(1));
        saved->Save(writer);
    }
    EXPECT_EQ(script.Text("_savedata._entities[1].wreckclass"), "Hull");
    EXPECT_EQ(script.Text("_savedata._entities[1]._wreck.state"), "1");
    EXPECT_EQ(script.Text("_savedata._entities[1]._wreck.timeLeft"), "12.5");

    auto restored = Make("Hull", SEntityPropertySource::ForSave(1));
    EXPECT_EQ(restored->Stage(), MWreck::kSmoking);
    EXPECT_FLOAT_EQ(restored->TimeLeft(), 12.5f);
    EXPECT_NE(restored->SmokeEffect(), nullptr);
    EXPECT_EQ(restored->FireEffect(), nullptr);

    // Save data without "_wreck" is taken as a wreck made now.
    auto fresh = Make("Bare", SEntityPropertySource::ForSave(2));
    EXPECT_EQ(fresh->Stage(), MWreck::kRemains);
    EXPECT_FLOAT_EQ(fresh->TimeLeft(), 5.0f);
}

// A wreck on an island sits on the ground under its place and leans with it: the ground's height
// less the landscape's own height, the ground's normal as its up row.
TEST_F(WreckTest, AWreckOnALandscapeSitsOnItsGroundAndLeansWithIt) {
    GameWorld& world = script.Game().world;
    if (!world.worldObjects) world.worldObjects = std::make_unique<WorldOperator>();
    // One tile rising 0.1 per unit along x from its west edge at x = -150.
    const cRefPtr<cTerrain> terrain = MakeEastwardSlope();
    auto* ground = new MLandscape;
    cMatrix4 raised = cMatrix4::Identity();
    raised.SetTranslation({0.0f, 2.0f, 0.0f});
    ground->AddToScene(nullptr, world.worldObjects.get(), raised);
    ground->SetTerrain(terrain.Get());

    auto* wreck = static_cast<MWreck*>(MWreckClass::GetPrepared("Bare")->CreateEntity());
    cMatrix4 at = cMatrix4::Identity();
    at.SetTranslation({10.0f, 50.0f, 5.0f});
    wreck->AddToScene(ground, world.worldObjects.get(), at);
    wreck->Activate();
    // At x = 10, 160 units up the slope: 16 high, 14 above the landscape's own height of 2.
    const cMatrix4& m = wreck->localMatrix;
    EXPECT_NEAR(m.Translation().x, 10.0f, 1e-4f);
    EXPECT_NEAR(m.Translation().y, 14.0f, 1e-3f);
    EXPECT_NEAR(m.Translation().z, 5.0f, 1e-4f);
    // Up along (-0.1, 1, 0), normalised.
    const float k = 1.0f / std::sqrt(1.01f);
    EXPECT_NEAR(m.Axis(1).x, -0.1f * k, 1e-4f);
    EXPECT_NEAR(m.Axis(1).y, k, 1e-4f);
    EXPECT_NEAR(m.Axis(1).z, 0.0f, 1e-4f);
}
