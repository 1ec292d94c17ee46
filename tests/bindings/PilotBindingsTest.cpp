// The squadron's avoidance switches: each script function sets or clears its own bit of the
// avoidance mask the squadron's pilots read.
#include "bindings/BindingGame.h"
#include "units/PlaneSquadron.h"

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
