// The minimap's capture gauge: while the ship lies in a neutral command building's landing range it
// grows to full size over a quarter second, pulsing, with the balance of the capture as one side's
// arc (a sixth of the rim for a full capture); once the building is left it shrinks away over a
// quarter second and hides.
#include "screens/map/Minimap.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "support/LayoutGui.h"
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

namespace {

cGuiElement* MinimapElement(const char* name) {
    cGuiLayer* layer = cGuiManager::Instance()->FindLayer(cString("GUI_minimap"));
    return layer ? layer->FindChild(name) : nullptr;
}

} // namespace

// On the game's own layout the gauge lies over the minimap: it moves with the minimap on a wide
// display, its flag sits in the minimap's middle, and only the flag, not a plain square nor the
// undriven hit flash, shows while the ship is in range.
TEST(MinimapGaugeTest, OnItsLayoutTheGaugeShowsTheFlagInTheMinimapsMiddle) {
    const cLayoutGui gui({"_Common", "GUI_minimap"});
    GIMinimap minimap;
    minimap.Create();
    cGuiElement* back = MinimapElement("minimap_back_Icon");
    cGuiElement* group = MinimapElement("capture_icon_Group");
    ASSERT_TRUE(group);
    auto* flag = ClassCast<cGuiIcon>(group->FindChild("icon_big_item_Icon"));
    cGuiElement* hit = group->FindChild("icon_big_item_hit_Icon");
    ASSERT_TRUE(back && flag && hit);
    EXPECT_EQ(group->GetWideScreenAlign(), back->GetWideScreenAlign()) << "moves with the minimap";
    EXPECT_NE(group->GetWideScreenAlign(), 0);
    EXPECT_FLOAT_EQ(group->GetPosition().x, back->GetPosition().x);
    EXPECT_FLOAT_EQ(group->GetPosition().y, back->GetPosition().y);
    // The minimap's middle is its back's corner (0.8, 0.05) plus half its size: (0.88335, 0.1611).
    const float middleX = group->GetPosition().x + flag->GetPosition().x + flag->GetWidth() / 2.0f;
    const float middleY = group->GetPosition().y + flag->GetPosition().y + flag->GetHeight() / 2.0f;
    EXPECT_NEAR(middleX, 0.88335f, 0.005f);
    EXPECT_NEAR(middleY, 0.1611f, 0.005f);
    // The balance arcs go round the radar disc's own rim: a section reads its height in width units,
    // so the disc's square size, not the minimap box's taller one, keeps them round.
    cGuiElement* disc = MinimapElement("minimap_islandmap_Section");
    ASSERT_TRUE(disc);
    for (const char* name : {"capturebg_Section", "bluecapture_Section", "redcapture_Section"}) {
        cGuiElement* arc = group->FindChild(name);
        ASSERT_TRUE(arc) << name;
        EXPECT_FLOAT_EQ(arc->GetWidth(), disc->GetWidth()) << name;
        EXPECT_FLOAT_EQ(arc->GetHeight(), disc->GetHeight()) << name;
    }
    ASSERT_GT(flag->GetStateCount(), 0);
    EXPECT_STREQ(flag->GetState(0)->textureName.CStr(), "common/flag");

    cRefPtr<MCommandBuildingClass> cls;
    cls.Attach(new MCommandBuildingClass);
    MCommandBuilding building;
    building.SetVehicleClass(cls.Get());
    EXPECT_FALSE(group->IsShown()) << "hidden until a building is near";
    minimap.UpdateGauge(0.3f, 0.0f, &building);
    EXPECT_TRUE(flag->IsShown());
    EXPECT_FALSE(hit->IsShown());
}
