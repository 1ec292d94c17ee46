// The minimap's capture gauge: while the ship lies in a neutral command building's landing range it
// grows to full size over a quarter second, pulsing, with the balance of the capture as one side's
// arc (a sixth of the rim for a full capture); once the building is left it shrinks away over a
// quarter second and hides.
#include "screens/map/Minimap.h"

#include "units/buildings/CommandBuilding.h"
#include "units/buildings/CommandBuildingClass.h"

#include <gtest/gtest.h>

TEST(MinimapGaugeTest, TheGaugeGrowsWithTheCaptureBalanceAndShrinksAwayAfterTheBuildingIsLeft) {
    GIMinimap minimap;
    cRefPtr<MCommandBuildingClass> cls;
    cls.Attach(new MCommandBuildingClass);
    MCommandBuilding building;
    building.SetVehicleClass(cls.Get());
    building.captureValue = 1000;
    building.captureProgress = 500.0f;
    // At game time 0 the pulse is 0.5: the icons are 5 % over the gauge's size.
    minimap.UpdateGauge(0.05f, 0.0f, &building);
    const GIMinimap::sGaugeArcs& arcs = minimap.GaugeArcs();
    ASSERT_TRUE(arcs.shown);
    EXPECT_NEAR(arcs.scale, 0.2f * 1.05f, 1e-5f);
    EXPECT_NEAR(arcs.background, 0.2f / 3.0f, 1e-5f);
    EXPECT_NEAR(arcs.blue, 0.5f * 60.0f / 360.0f, 1e-5f) << "party 0's half capture";
    EXPECT_FLOAT_EQ(arcs.red, 0.0f);
    for (int32_t i = 0; i < 4; ++i)
        minimap.UpdateGauge(0.05f, 0.0f, &building);
    EXPECT_NEAR(arcs.scale, 1.05f, 1e-5f) << "full size after a quarter second";
    EXPECT_NEAR(arcs.background, 1.0f / 3.0f, 1e-5f);
    // Party 1 pushes the balance the other way.
    building.captureProgress = -250.0f;
    minimap.UpdateGauge(0.05f, 0.0f, &building);
    EXPECT_FLOAT_EQ(arcs.blue, 0.0f);
    EXPECT_NEAR(arcs.red, 0.25f * 60.0f / 360.0f, 1e-5f);

    // Left: the last balance shrinks with the gauge.
    minimap.UpdateGauge(0.05f, 0.0f, nullptr);
    EXPECT_TRUE(arcs.shown);
    EXPECT_NEAR(arcs.scale, 0.8f * 1.05f, 1e-5f);
    EXPECT_NEAR(arcs.background, 0.8f / 3.0f, 1e-5f);
    EXPECT_NEAR(arcs.red, 0.8f * 0.25f * 60.0f / 360.0f, 1e-5f);
    for (int32_t i = 0; i < 3; ++i)
        minimap.UpdateGauge(0.05f, 0.0f, nullptr);
    EXPECT_TRUE(arcs.shown) << "0.2 s into the fade";
    minimap.UpdateGauge(0.05f, 0.0f, nullptr);
    EXPECT_FALSE(arcs.shown) << "gone at a quarter second";
    // Back in range, it grows again from nothing.
    minimap.UpdateGauge(0.05f, 0.0f, &building);
    EXPECT_NEAR(arcs.background, 0.2f / 3.0f, 1e-5f);
}
