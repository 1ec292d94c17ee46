// The debris class registries, ship explosions and break-up rules read from real script tables in
// the game's script state.
#include "app/ClassTableSteps.h"
#include "core/random/RandomThreads.h"
#include "environment/EffectDef.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/air/PlaneBreakUpRules.h"
#include "units/debris/PlanePart.h"
#include "units/debris/PlanePartClass.h"
#include "units/debris/ShipExplosion.h"
#include "units/debris/ShipPartClass.h"
#include "units/debris/SoldierClass.h"
#include "units/debris/WreckClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

const char* const kDataScript =
    "Effects = {[5] = {Name = 'Puff', Type = 'Light', L = {Type = 'Light', Duration = 1, Radius = 2}}}\n"
    "PlanePartClass = {\n"
    "  Wing = {Mesh = 'wing.mmod', TimeToLive = {4, 9}, StartVelocityAdd = {1, 2}, StartVelocityDirAdd = {0.1, 0.2},\n"
    "          AirDrag = {0.5, 0.7}, GravityMul = 2.5, RotationSpeed = {3, 6}, RotationDecline = {0.25, 0.5},\n"
    "          WaterSplashEfx = 6, SmokeEfx = 5},\n"
    "  Tail = {Mesh = 'tail.mmod'},\n"
    "  Hostile = {TimeToLive = 7, AirDrag = {'1', '2'}, GravityMul = 'heavy', RotationSpeed = 'fast', SmokeEfx = "
    "'5'},\n"
    "}\n"
    "ShipPartClass = {Spar = {StartVelocity = {10, 20}, StartVelocityAngle = {0.5, 1}, GravityMul = 0.5},\n"
    "                 Boom = {}}\n";

class DebrisClassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records and explosions of earlier tests in this process would be found instead of read.
        TearDown();
        ASSERT_TRUE(script.Run(kDataScript));
    }
    void TearDown() override {
        MPlanePartClass::ClearAll();
        MSoldierClass::ClearAll();
        MWreckClass::ClearAll();
        ClearShipExplosions();
        GetPlaneBreakUpRules() = PlaneBreakUpRules{};
    }

    cScriptErrorCapture errors;
    cGameScript script;
};

} // namespace

TEST_F(DebrisClassesTest, APlanePartClassReadsItsRangesAndEffectsOnceWhateverTheCase) {
    MPlanePartClass* wing = MPlanePartClass::Get("Wing");
    EXPECT_EQ(std::string(wing->MeshName().CStr()), "wing.mmod");
    EXPECT_FLOAT_EQ(wing->timeToLive.min, 4.0f);
    EXPECT_FLOAT_EQ(wing->timeToLive.max, 9.0f);
    EXPECT_FLOAT_EQ(wing->startVelocityAdd.max, 2.0f);
    EXPECT_FLOAT_EQ(wing->startVelocityDirAdd.min, 0.1f);
    EXPECT_FLOAT_EQ(wing->airDrag.max, 0.7f);
    EXPECT_FLOAT_EQ(wing->gravityMul, 2.5f);
    EXPECT_FLOAT_EQ(wing->rotationSpeed.min, 3.0f);
    EXPECT_FLOAT_EQ(wing->rotationDecline.max, 0.5f);
    // Effect 5 has an entry; 6 has none and is not made up.
    ASSERT_NE(wing->smokeEffect.Get(), nullptr);
    EXPECT_EQ(wing->waterSplashEffect.Get(), nullptr);

    ASSERT_TRUE(script.Run("PlanePartClass.Wing.GravityMul = 9"));
    EXPECT_EQ(MPlanePartClass::Get("WING"), wing);
    EXPECT_EQ(MPlanePartClass::Get("wing"), wing);
    EXPECT_FLOAT_EQ(wing->gravityMul, 2.5f);

    // Loading the record again holds one reference on the definition, not two.
    cEffectDef* smoke = wing->smokeEffect.Get();
    const int32_t held = smoke->RefCount();
    wing->Load(script.Context().Globals().Field("PlanePartClass").Field("Wing"));
    EXPECT_EQ(wing->smokeEffect.Get(), smoke);
    EXPECT_EQ(smoke->RefCount(), held);

    auto piece = std::unique_ptr<SEntity>(wing->CreateEntity());
    EXPECT_TRUE(piece->IsType(63) && piece->IsType(55) && piece->IsType(0));
    EXPECT_FALSE(piece->IsType(64));
    EXPECT_FLOAT_EQ(static_cast<MPlanePart*>(piece.get())->opacity, 1.0f);
}

TEST_F(DebrisClassesTest, MissingAndHostileEntriesGiveZerosAndTheGravityDefault) {
    for (const char* name : {"Nowhere", "Tail", "Hostile"}) {
        SCOPED_TRACE(name);
        MPlanePartClass* part = MPlanePartClass::Get(name);
        EXPECT_FLOAT_EQ(part->timeToLive.min, 0.0f);
        EXPECT_FLOAT_EQ(part->timeToLive.max, 0.0f);
        EXPECT_FLOAT_EQ(part->airDrag.min, 0.0f);
        EXPECT_FLOAT_EQ(part->airDrag.max, 0.0f);
        EXPECT_FLOAT_EQ(part->rotationSpeed.max, 0.0f);
        EXPECT_FLOAT_EQ(part->gravityMul, 1.0f);
        EXPECT_EQ(part->smokeEffect.Get(), nullptr);
    }
    MShipPartClass* mast = MShipPartClass::Get("Boom");
    EXPECT_FLOAT_EQ(mast->gravityMul, 1.0f);
    EXPECT_FLOAT_EQ(mast->startVelocity.max, 0.0f);
    EXPECT_TRUE(std::unique_ptr<SEntity>(mast->CreateEntity())->IsType(64));
}

TEST_F(DebrisClassesTest, ClearingReloadsAndTheReleasedTablesLeaveShipPartsAlone) {
    MPlanePartClass* before = MPlanePartClass::Get("Wing");
    ASSERT_TRUE(script.Run("PlanePartClass.Wing.GravityMul = 4"));
    MPlanePartClass::ClearAll();
    EXPECT_FLOAT_EQ(MPlanePartClass::Get("Wing")->gravityMul, 4.0f);
    (void)before;

    ASSERT_TRUE(script.Run("SoldierClass = {Rifleman = {LoopLengths = {run = 2}}}\n"
                           "WreckClass = {Hull = {Fire = {Chance = 0.5}}}\n"));
    ReleaseClassTables(false);
    EXPECT_EQ(script.Text("type(PlanePartClass)"), "nil");
    EXPECT_EQ(script.Text("type(SoldierClass)"), "nil");
    EXPECT_EQ(script.Text("type(WreckClass)"), "nil");
    EXPECT_EQ(script.Text("type(ShipPartClass)"), "table");

    // Names asked for after the release load from nothing; records made before stay.
    MPlanePartClass::ClearAll();
    EXPECT_FLOAT_EQ(MPlanePartClass::Get("Wing")->gravityMul, 1.0f);
    EXPECT_FLOAT_EQ(MWreckClass::Get("Hull")->fireChance, 0.0f);
    EXPECT_FLOAT_EQ(MShipPartClass::Get("Spar")->startVelocity.max, 20.0f);
    EXPECT_FLOAT_EQ(MShipPartClass::Get("Spar")->gravityMul, 0.5f);
}

TEST_F(DebrisClassesTest, ShipExplosionsLoadFromZeroWithoutGapsAndPickByWeight) {
    ASSERT_TRUE(
        script.Run("ShipExplosion = {\n"
                   "  ['0'] = {PartsNum = {2, 5}, Part0 = {Class = 'Spar', Weight = 3},\n"
                   "           Part2 = {Class = 'Boom', Weight = 1}, Part99 = {Class = 'Spar', Weight = 50}},\n"
                   "  ['1'] = {Part0 = {Class = 'Boom', Weight = 0}, Part1 = {Class = 'Spar', Weight = 5},\n"
                   "           Part3 = 'junk', Part4 = {Class = 'Boom', Weight = -4}},\n"
                   "  ['3'] = {Part0 = {Class = 'Boom', Weight = 2147483647}, Part1 = {Class = 'Spar', Weight = 9}},\n"
                   "}\n"));
    LoadShipExplosions();
    EXPECT_EQ(ShipExplosionCount(), 2);
    LoadShipExplosions();
    EXPECT_EQ(ShipExplosionCount(), 2);

    MShipExplosion* first = MShipExplosion::Get(0, false);
    EXPECT_EQ(first->partCount[0], 2);
    EXPECT_EQ(first->partCount[1], 5);
    ASSERT_EQ(first->parts.size(), 2u) << "Part99 lies beyond the keys read";
    EXPECT_EQ(first->totalWeight, 4);
    EXPECT_EQ(first->parts[0]->shipPartClass, MShipPartClass::Get("Spar"));
    EXPECT_EQ(first->parts[1]->shipPartClass, MShipPartClass::Get("Boom"));

    cRandomThreadScope thread;
    SeedRandom(0, 2024);
    std::map<const MShipExplosionPart*, int> picks;
    for (int i = 0; i < 4000; ++i)
        ++picks[first->PickPart()];
    EXPECT_NEAR(picks[first->parts[0].get()] / 4000.0, 0.75, 0.03);
    EXPECT_NEAR(picks[first->parts[1].get()] / 4000.0, 0.25, 0.03);

    // Weights 0 and 5 (a negative weight counts 0; a part that is no table is skipped).
    MShipExplosion* second = MShipExplosion::Get(1, false);
    ASSERT_EQ(second->parts.size(), 3u);
    EXPECT_EQ(second->totalWeight, 5);
    EXPECT_EQ(second->parts[2]->weight, 0);
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(second->PickPart(), second->parts[1].get());

    // Explosion 3 is read when asked for; its sum stops at the largest integer.
    MShipExplosion* third = MShipExplosion::Get(3, false);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->totalWeight, 2147483647);
    EXPECT_EQ(ShipExplosionCount(), 3);
    EXPECT_EQ(MShipExplosion::Get(3, false), third);

    EXPECT_EQ(MShipExplosion::Get(7, false), nullptr);
    MShipExplosion* made = MShipExplosion::Get(7, true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->parts.empty());
    EXPECT_EQ(made->PickPart(), nullptr);
    EXPECT_EQ(MShipExplosion::Get(7, false), made);
}

TEST_F(DebrisClassesTest, BreakUpRulesNormaliseEachWeightColumnAndTruncateCounts) {
    ASSERT_TRUE(script.Run("PlanePartClassWeights = {Wing = {2, 1, 0}, Tail = {2, 3}}\n"
                           "PlanePartClassMaxNum = {Wing = {3, 6}}\n"
                           "SmallPlanePartCount = {2.7, 5.2}\n"
                           "LargePlanePartCount = {4, 8}\n"
                           "PlanePartBornRange = {5, 12}\n"
                           "ExplosionChance = {0.25, 0.75}\n"
                           "SinglePartBornTime = {1, 2}\n"));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        LoadPlaneBreakUpRules(script.Context().Globals());
        const PlaneBreakUpRules& rules = GetPlaneBreakUpRules();
        ASSERT_EQ(rules.classes.size(), 2u);
        ASSERT_EQ(rules.weightsSmall.size(), 2u);
        const size_t wing = rules.classes[0] == MPlanePartClass::Get("Wing") ? 0 : 1;
        const size_t tail = 1 - wing;
        EXPECT_EQ(rules.classes[tail], MPlanePartClass::Get("Tail"));
        EXPECT_FLOAT_EQ(rules.weightsSmall[wing], 0.5f);
        EXPECT_FLOAT_EQ(rules.weightsSmall[tail], 0.5f);
        EXPECT_FLOAT_EQ(rules.weightsLarge[wing], 0.25f);
        EXPECT_FLOAT_EQ(rules.weightsLarge[tail], 0.75f);
        EXPECT_TRUE(std::isnan(rules.weightsSingle[wing]) && std::isnan(rules.weightsSingle[tail]));
        EXPECT_EQ(rules.smallPartCount[0], 2);
        EXPECT_EQ(rules.smallPartCount[1], 5);
        EXPECT_EQ(rules.largePartCount[1], 8);
        EXPECT_FLOAT_EQ(rules.bornRange[1], 12.0f);
        EXPECT_FLOAT_EQ(rules.explosionChance[1], 0.75f);
        EXPECT_FLOAT_EQ(rules.singlePartBornTime[0], 1.0f);
        // One maximum for two classes: the second class has no limit.
        EXPECT_EQ(rules.MaxPieces(0, false), 3);
        EXPECT_EQ(rules.MaxPieces(0, true), 6);
        EXPECT_EQ(rules.MaxPieces(1, false), -1);
    }
    MPlanePartClass::ClearAll();
    EXPECT_TRUE(GetPlaneBreakUpRules().classes.empty());
    EXPECT_TRUE(GetPlaneBreakUpRules().weightsLarge.empty());
    EXPECT_EQ(GetPlaneBreakUpRules().smallPartCount[1], 5) << "the scalars stay";
}
