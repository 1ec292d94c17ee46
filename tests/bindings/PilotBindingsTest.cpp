// The squadron's avoidance switches: each script function sets or clears its own bit of the
// avoidance mask the squadron's pilots read; the travel altitude a script gives the pilots; the
// ship approach and its drop.
#include "bindings/BindingGame.h"
#include "units/PlaneSquadron.h"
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
