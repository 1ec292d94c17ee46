// The unit panel: award notices seven seconds apart, the weapon texts, the order icon and the
// health bars with a ship's predicted health.
#include "screens/hud/UnitPanel.h"

#include <gtest/gtest.h>

#include <string>

TEST(UnitPanelTest, AwardsAreShownOneAfterTheOtherSevenSecondsApart) {
    cUnitPanel panel;
    panel.QueueAward("award.first", "interface/gui/medals/gui/first.dds");
    panel.QueueAward("award.second", "gui_second.dds");
    panel.StepAwards(0.5f);
    EXPECT_EQ(panel.MedalText(), "award.first");
    // Every "gui/" goes, a "gui" without the slash stays.
    EXPECT_EQ(panel.MedalTexture(), "interface/fe/medals/fe/first.dds");
    EXPECT_FLOAT_EQ(panel.AwardTimer(), 7.0f);
    for (int i = 0; i < 13; ++i)
        panel.StepAwards(0.5f);
    EXPECT_EQ(panel.MedalText(), "award.first") << "6.5 s shown";
    panel.StepAwards(0.5f);
    EXPECT_EQ(panel.MedalText(), "award.second");
    EXPECT_EQ(panel.MedalTexture(), "gui_second.dds");
    EXPECT_EQ(panel.AwardsWaiting(), 0u);
}

TEST(UnitPanelTest, WeaponTextsNameTheActiveWeaponWithItsCountAsLiteralText) {
    const struct {
        bool ordnanceMode;
        cUnitPanel::Ordnance kind;
        int32_t count;
        bool gun;
        const char* expected;
    } planes[] = {
        {true, cUnitPanel::kBombs, 2, true, ".2x |ingame.selector_bomb"},
        {true, cUnitPanel::kTorpedoes, 1, false, ".1x |ingame.selector_torpedo"},
        {true, cUnitPanel::kDepthCharges, 4, false, ".4x |ingame.selector_depthcharge"},
        {true, cUnitPanel::kRockets, 8, false, ".8x |ingame.selector_rocket"},
        {true, cUnitPanel::kNoOrdnance, 0, true, "ingame.selector_machinegun"},
        {true, cUnitPanel::kNoOrdnance, 0, false, "."},
        {false, cUnitPanel::kBombs, 2, true, "ingame.selector_machinegun"},
    };
    for (const auto& p : planes)
        EXPECT_EQ(cUnitPanel::PlaneWeaponText(p.ordnanceMode, p.kind, p.count, p.gun), p.expected) << p.expected;
    const struct {
        int32_t role;
        bool ship;
        const char* expected;
    } roles[] = {
        {0, true, "ingame.selector_noweapon"},     {1, true, "ingame.selector_aagun"},
        {2, true, "ingame.selector_aaflak"},       {3, true, "ingame.selector_atrillery"},
        {4, true, ".6x |ingame.selector_torpedo"}, {4, false, "ingame.selector_torpedo"},
        {5, false, "ingame.selector_depthcharge"}, {9, true, "ingame.selector_noweapon"},
    };
    for (const auto& r : roles)
        EXPECT_EQ(cUnitPanel::GunRoleText(r.role, r.ship, 6), r.expected) << r.role;
}

TEST(UnitPanelTest, TheOrderIconShowsTheKindOfTheCurrentOrder) {
    const struct {
        const char* order;
        int32_t frame;
    } cases[] = {
        {"artillery", 3}, {"dogfight", 3}, {"attackmove", 3}, {"follow", 1},  {"moveonpath", 1},
        {"cruise", 2},    {"land", 4},     {"stop", 0},       {"retreat", 0}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cUnitPanel::CommandIconFrame(c.order, false), c.frame) << c.order;
    EXPECT_EQ(cUnitPanel::CommandIconFrame("moveto", true), 2) << "the gunner's seat";
}

TEST(UnitPanelTest, ABurningShipsHealthyBarShowsThePredictedHealth) {
    // 0.8 - (2 x 10 / 2 + 3 x 5 / 1) / 100 = 0.8 - 0.25.
    EXPECT_FLOAT_EQ(cUnitPanel::PredictedShipHealth(0.8f, 2.0f, 10.0f, 2.0f, 3.0f, 5.0f, 1.0f, 100.0f), 0.55f);
    EXPECT_FLOAT_EQ(cUnitPanel::PredictedShipHealth(0.8f, 2.0f, 10.0f, 1.0f, 3.0f, 5.0f, 2.0f, 100.0f), 0.525f);
    cUnitPanel panel;
    panel.SetShipHealth(0.917f, false, 0.5f);
    EXPECT_FLOAT_EQ(panel.DamageBar(), 0.917f);
    EXPECT_FLOAT_EQ(panel.HealthyBar(), 0.917f) << "no leak, no fire";
    panel.SetShipHealth(0.9f, true, 0.55f);
    EXPECT_FLOAT_EQ(panel.DamageBar(), 0.9f);
    EXPECT_FLOAT_EQ(panel.HealthyBar(), 0.55f);
    panel.SetVehicleHealth(0.4f);
    EXPECT_FLOAT_EQ(panel.HealthyBar(), 0.4f);
    EXPECT_FLOAT_EQ(panel.DamageBar(), 0.0f);
}
