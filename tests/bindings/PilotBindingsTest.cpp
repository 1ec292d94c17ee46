// The squadron's avoidance switches: each script function sets or clears its own bit of the
// avoidance mask the squadron's pilots read; the travel altitude a script gives the pilots; the
// ship approach and its drop; the attack and release altitudes and the two bombing switches.
#include "bindings/BindingGame.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/squadron/SquadronGameUnit.h"

#include <gtest/gtest.h>

TEST(PilotBindingsTest, TheAvoidanceSwitchesSetAndClearTheirOwnBitOfTheSquadronsMask) {
    cBindingGame script;
    auto* squadron = script.Adopt(new MPlaneSquadron(), "patrol", EntityType::kPlaneSquadron, {0, 400, 0});
    ASSERT_EQ(squadron->avoidanceMask, 255);
    const struct {
        const char* call;
        int32_t mask;
    } rows[] = {
        {"SquadronEnableTerrainAvoidance(patrol, false)", 254},
        {"SquadronEnableGunfireAvoidance(patrol, false)", 250},
        {"SquadronEnableVehicleAvoidance(patrol, false)", 248},
        {"SquadronEnableGunfireAvoidance(patrol, true)", 252},
        {"SquadronEnableTerrainAvoidance(patrol, true)", 253},
        {"SquadronEnableVehicleAvoidance(patrol, true)", 255},
        // Anything but a squadron is left alone.
        {"SquadronEnableVehicleAvoidance(nil, false)", 255},
    };
    for (const auto& row : rows) {
        script.Run(row.call);
        EXPECT_EQ(squadron->avoidanceMask, row.mask) << row.call;
    }
}

TEST(PilotBindingsTest, TheTravelAltitudeIsFreshForHalfASecondKeptOnlyByAThirdArgumentAndFlownWithoutRandomPart) {
    cBindingGame script;
    auto* squadron = script.Adopt(new MPlaneSquadron(), "patrol", EntityType::kPlaneSquadron, {0, 400, 0});
    ASSERT_TRUE(squadron->enableAltRandom);
    const struct {
        const char* call;
        float altitude;
        bool hold;
    } rows[] = {
        {"SquadronSetTravelAlt(patrol, 900, true)", 900.0f, true},
        {"SquadronSetTravelAlt(patrol, 700)", 700.0f, false},
        {"SquadronSetTravelAlt(patrol, 650, true, 1)", 650.0f, false},
    };
    for (const auto& row : rows) {
        squadron->newTravelAlt = false;
        squadron->enableAltRandom = true;
        squadron->travelAltTimer = -1.0f;
        script.Run(row.call);
        EXPECT_FLOAT_EQ(squadron->travelAltitude, row.altitude) << row.call;
        EXPECT_EQ(squadron->travelAltHold, row.hold) << row.call;
        EXPECT_FLOAT_EQ(squadron->travelAltTimer, 0.5f) << row.call;
        EXPECT_TRUE(squadron->newTravelAlt) << row.call;
        EXPECT_FALSE(squadron->enableAltRandom) << row.call;
    }
    script.Run("SquadronSetTravelAlt(nil, 100)");
    EXPECT_FLOAT_EQ(squadron->travelAltitude, 650.0f);
}

TEST(PilotBindingsTest, TheShipApproachIsOrderedAndItsDropOnlyRaisesTheAttackRunOfThatOrder) {
    cBindingGame script;
    auto* squadron = script.Adopt(new MPlaneSquadron(), "patrol", EntityType::kPlaneSquadron, {0, 400, 0});
    squadron->Activate();
    ASSERT_NE(squadron->GameUnit(), nullptr);
    script.Adopt(new SGameEntity(true, 0), "escort", EntityType::kShip, {0, 0, 3000});
    squadron->SetAttackMode(0);
    // Not yet ordered: the drop changes nothing.
    ASSERT_TRUE(script.Run("PilotCloseToShipDrop(patrol)")) << script.lastError;
    EXPECT_EQ(squadron->AttackMode(), 0);
    ASSERT_TRUE(script.Run("PilotCloseToShip(patrol, escort)")) << script.lastError;
    EXPECT_EQ(squadron->GameUnit()->GetCurrentOrder(), &g_orderKinds.closetoship);
    ASSERT_TRUE(script.Run("PilotCloseToShipDrop(patrol)")) << script.lastError;
    EXPECT_EQ(squadron->AttackMode(), 2);
    // A higher stage stays.
    squadron->SetAttackMode(3);
    ASSERT_TRUE(script.Run("PilotCloseToShipDrop(patrol)")) << script.lastError;
    EXPECT_EQ(squadron->AttackMode(), 3);
}

TEST(PilotBindingsTest, TheAttackAndReleaseAltitudesAreSetLikeTheTravelAltitudeAndTheBombingSwitchesWritten) {
    cBindingGame script;
    auto* squadron = script.Adopt(new MPlaneSquadron(), "bombers", EntityType::kPlaneSquadron, {0, 400, 0});
    const struct {
        const char* call;
        float* altitude;
        bool* hold;
        float* timer;
        bool* fresh;
        float value;
        bool kept;
    } rows[] = {
        {"SquadronSetAttackAlt(bombers, 950)", &squadron->attackAltitude, &squadron->attackAltHold,
         &squadron->attackAltTimer, &squadron->newAttackAlt, 950.0f, false},
        {"SquadronSetAttackAlt(bombers, 1100, true)", &squadron->attackAltitude, &squadron->attackAltHold,
         &squadron->attackAltTimer, &squadron->newAttackAlt, 1100.0f, true},
        {"SquadronSetReleaseAlt(bombers, 450, true)", &squadron->releaseAltitude, &squadron->releaseAltHold,
         &squadron->releaseAltTimer, &squadron->newReleaseAlt, 450.0f, true},
        {"SquadronSetReleaseAlt(bombers, 300, true, 1)", &squadron->releaseAltitude, &squadron->releaseAltHold,
         &squadron->releaseAltTimer, &squadron->newReleaseAlt, 300.0f, false},
    };
    for (const auto& row : rows) {
        *row.fresh = false;
        *row.timer = -1.0f;
        squadron->enableAltRandom = true;
        script.Run(row.call);
        EXPECT_FLOAT_EQ(*row.altitude, row.value) << row.call;
        EXPECT_EQ(*row.hold, row.kept) << row.call;
        EXPECT_FLOAT_EQ(*row.timer, 0.5f) << row.call;
        EXPECT_TRUE(*row.fresh) << row.call;
        EXPECT_FALSE(squadron->enableAltRandom) << row.call;
    }
    EXPECT_FLOAT_EQ(squadron->MaxReleaseAltitude(), 300.0f);
    // A fresh choice goes stale after half a second, a held one never.
    squadron->Update(0.6f);
    EXPECT_LT(squadron->releaseAltTimer, 0.0f);
    EXPECT_FLOAT_EQ(squadron->attackAltTimer, 0.5f);
    EXPECT_FALSE(squadron->oldStyleBombing);
    EXPECT_FALSE(squadron->forceRelease);
    script.Run("SquadronSetOldStyleBombing(bombers, true) SquadronSetForceRelease(bombers, true)");
    EXPECT_TRUE(squadron->oldStyleBombing);
    EXPECT_TRUE(squadron->forceRelease);
    script.Run("SquadronSetForceRelease(bombers, false) SquadronSetOldStyleBombing(nil, false)");
    EXPECT_FALSE(squadron->forceRelease);
    EXPECT_TRUE(squadron->oldStyleBombing);
}
