#include "units/naval/ShipGlobals.h"

#include "support/TestPaths.h"
#include "support/ScriptFolder.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipWeaponQueries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kPath = "Scripts/datatables/ShipGlobals.lua";

std::string ShippedTable() {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/shipglobals.lua");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShipGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { DestroyShipGlobals(); }
    void TearDown() override { DestroyShipGlobals(); }

    // The tuning loaded from a file holding the text.
    MShipGlobals* LoadText(const std::string& text) {
        folder.Write(kPath, text);
        DestroyShipGlobals();
        return GetShipGlobals();
    }

    cScriptFolder folder;
};

} // namespace

TEST_F(ShipGlobalsTest, ShippedFileHoldsEveryRequiredTable) {
    const MShipGlobals* g = LoadText(ShippedTable());
    EXPECT_TRUE(g->avoidAllShipCollision);
    EXPECT_FLOAT_EQ(g->shipAvoidance.collectDist, 1500.0f);
    EXPECT_FLOAT_EQ(g->formationShipDist, 150.0f);
    EXPECT_FLOAT_EQ(g->submarinePeriscopeLevel, 8.0f);
    EXPECT_FLOAT_EQ(g->navigator.turnMultiplierMedSpeed[1], 1.2f);
    EXPECT_FLOAT_EQ(g->water.killDepth, -40.0f);
    EXPECT_EQ(g->failures.size(), 4u);
    EXPECT_EQ(g->physics.sets[0].kitevo, 1.0f);
    EXPECT_EQ(g->physics.sets[1].kitevo, 2.0f);
    ASSERT_EQ(g->rightOfWayValues.size(), 5u);
    EXPECT_EQ(g->rightOfWayValues[0].unitType, 9);
    EXPECT_EQ(g->rightOfWayValues[2].unitType, 10);
    EXPECT_EQ(g->rightOfWayValues[4].unitType, 6);
    // The cruiser values come from the depth blocks' cruiser rows.
    EXPECT_EQ(g->cruiserValues[0][2], 1);
    EXPECT_EQ(g->cruiserValues[0][3], 2);
    EXPECT_EQ(GetShipGlobals(), g);
}

TEST_F(ShipGlobalsTest, DefaultsConversionsAndOptionalTables) {
    const MShipGlobals* g = LoadText(R"(ShipGlobals = {
        ShipAvoidance = { NearbyShip_GoAwaySpdAdd = "fast",
            RightOfWayValues = { { "destroyer", 2 }, { "no such type", 5 }, { "SUBMARINE", 1 } } },
        AvoidanceCheat = { TurnSpdLimit = 180 },
        PlayerArtilleryThrow = { ThrowIncrementTime_HasTarget = 0, ThrowIncrementTime_NoTarget = 4 },
        Sinking = { StartAngularVelocity = 90 },
        Failures = { { SectionName = "STEERING" }, { SectionName = "engineroom", FireFailure = true },
                     { SectionName = "keel" }, nil, { SectionName = "body" } },
        Flag = { WindPowerMin = 2 },
    })");
    EXPECT_FLOAT_EQ(g->shipAvoidance.nearbyShipGoAwaySpdAdd, 3.0f);
    ASSERT_EQ(g->rightOfWayValues.size(), 2u);
    EXPECT_EQ(g->rightOfWayValues[0].unitType, 7);
    EXPECT_EQ(g->rightOfWayValues[1].unitType, 8);
    EXPECT_FLOAT_EQ(g->avoidanceCheat.turnSpdLimit, 3.1415927f);
    EXPECT_FLOAT_EQ(g->throwIncrementTimeHasTarget, 10.0f);
    EXPECT_FLOAT_EQ(g->throwIncrementTimeNoTarget, 0.25f);
    EXPECT_FLOAT_EQ(g->sinking.startAngularVelocity, 1.5707964f);
    EXPECT_FLOAT_EQ(g->bodyRepairTickPercentage, 0.002f);
    ASSERT_EQ(g->failures.size(), 3u);
    EXPECT_EQ(g->failures[0].section, 7);
    EXPECT_EQ(g->failures[1].section, 5);
    EXPECT_TRUE(g->failures[1].fireFailure);
    EXPECT_EQ(g->failures[2].section, -1);
    EXPECT_FLOAT_EQ(g->failures[0].failureDuration, 10.0f);
    // Flag present without NeedFlag: false.
    EXPECT_FALSE(g->needFlag);
    // Without a Physics table the drag sets keep the table defaults.
    EXPECT_FLOAT_EQ(g->physics.sets[2].kitevo, 1.5f);
    EXPECT_FLOAT_EQ(g->dofParams.maxAmount, 0.5f);
    // The cumulative debris weights rise to 1.
    ASSERT_EQ(g->floatingDebrisWeights.size(), 6u);
    for (size_t i = 1; i < 6; ++i)
        EXPECT_GE(g->floatingDebrisWeights[i], g->floatingDebrisWeights[i - 1]);
    EXPECT_NEAR(g->floatingDebrisWeights.back(), 1.0f, 1e-6f);
}

TEST_F(ShipGlobalsTest, MissingFileOrTablesReadZerosAndDefaults) {
    const MShipGlobals* g = LoadText("ShipGlobals = 7\n");
    EXPECT_TRUE(g->needFlag);
    EXPECT_FLOAT_EQ(g->shipAvoidance.collectDist, 0.0f);
    EXPECT_FLOAT_EQ(g->shipAvoidance.nearbyShipArriveTimeMin, 3.0f);
    EXPECT_TRUE(g->failures.empty());
    EXPECT_TRUE(g->rightOfWayValues.empty());
    EXPECT_FLOAT_EQ(g->GetTorpedoDelay(nullptr), 1.0f);
}

TEST_F(ShipGlobalsTest, RightOfWayFirstMatchingEntryWins) {
    MShipGlobals* g = LoadText("ShipGlobals = {}\n");
    MShip ship;
    ship.SetTypeCode(7);
    g->rightOfWayValues = {{6, 1.0f}, {7, 2.0f}};
    EXPECT_FLOAT_EQ(g->GetRightOfWayValue(&ship), 1.0f);
    g->rightOfWayValues = {{7, 2.0f}, {6, 1.0f}};
    EXPECT_FLOAT_EQ(g->GetRightOfWayValue(&ship), 2.0f);
    SEntity other;
    other.SetTypeCode(19);
    EXPECT_FLOAT_EQ(g->GetRightOfWayValue(&other), 0.0f);
    // A destroyer waits the ship's delay between torpedoes, a submarine its own.
    EXPECT_FLOAT_EQ(g->GetTorpedoDelay(&ship), 1.0f);
    ship.SetTypeCode(8);
    EXPECT_FLOAT_EQ(g->GetTorpedoDelay(&ship), 1.5f);
}

TEST(WeaponAccuracyTableTest, AccuracyOverSizeAndRange) {
    WeaponAccuracyTable t;
    for (size_t i = 0; i < 10; ++i) {
        t.acc1[i] = 1.0f - 0.1f * static_cast<float>(i);
        t.acc2[i] = 0.5f - 0.05f * static_cast<float>(i);
    }
    struct Case {
        float size, relRange, expected;
    };
    const Case cases[] = {
        {50.0f, 0.05f, 1.0f}, {250.0f, 0.05f, 0.5f}, {150.0f, 0.05f, 0.75f},
        {50.0f, 1.3f, 0.1f},  {50.0f, 0.35f, 0.75f}, {250.0f, 1.0f, 0.05f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(t.GetAccuracy(c.size, c.relRange), c.expected, 1e-5f) << c.size << " " << c.relRange;
    EXPECT_FLOAT_EQ(t.GetRelativeRange(50.0f, 1.5f), 0.1f);
    EXPECT_FLOAT_EQ(t.GetRelativeRange(50.0f, 0.1f), 1.0f);
    EXPECT_NEAR(t.GetRelativeRange(50.0f, 0.75f), 0.35f, 1e-5f);
    // The second row alone: 0.275 lies half way between its 60% (0.25) and 50% (0.3) values.
    EXPECT_NEAR(t.GetRelativeRange(250.0f, 0.275f), 0.55f, 1e-5f);
    // A negative size weighs the rows half and half: 0.35 and 0.1 (above the second row's top).
    EXPECT_NEAR(t.GetRelativeRange(-1.0f, 0.75f), 0.225f, 1e-5f);
    // Equal reference sizes use the first row only.
    t.refSize2 = t.refSize1;
    EXPECT_NEAR(t.GetAccuracy(500.0f, 0.05f), 1.0f, 1e-6f);
}

TEST_F(ShipGlobalsTest, AccuracyClassesChooseTheirTable) {
    MShipGlobals* g = LoadText("ShipGlobals = {}\n");
    g->accuracy[MShipGlobals::kAA].acc1.fill(0.25f);
    g->accuracy[MShipGlobals::kAA].acc2.fill(0.25f);
    EXPECT_FLOAT_EQ(g->GetHitAccuracy(0, 100.0f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(g->GetHitAccuracy(5, 100.0f, 0.5f), 0.25f);
    // Without the sub-tables every accuracy reads 0.
    EXPECT_FLOAT_EQ(g->GetHitAccuracy(3, 100.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(g->GetAccuracyRange(12, 100.0f, 800.0f, 0.5f), 800.0f);
    EXPECT_FLOAT_EQ(g->GetAccuracyRange(1, 100.0f, 800.0f, 0.9f), 80.0f);
}

TEST_F(ShipGlobalsTest, AccuracyFactorScalesTheReachByTheKindsTable) {
    MShipGlobals* g = LoadText("ShipGlobals = {}\n");
    WeaponAccuracyTable& table = g->accuracy[MShipGlobals::kTorpedo];
    table.refSize1 = 50.0f;
    table.refSize2 = 150.0f;
    table.acc1.fill(0.8f);
    table.acc2.fill(0.4f);
    // Length 100 lies half way between the sizes: 0.6 of the reach; 150 takes the second row.
    EXPECT_FLOAT_EQ(AccuracyFactor(*g, 7, 100.0f, 2000.0f, 1.0f), 1200.0f);
    EXPECT_FLOAT_EQ(AccuracyFactor(*g, 7, 150.0f, 2000.0f, 1.0f), 800.0f);
    EXPECT_FLOAT_EQ(AccuracyFactor(*g, 0, 100.0f, 2000.0f, 1.0f), 2000.0f) << "a kind without a table";
}
