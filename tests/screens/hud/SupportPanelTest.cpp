// The support manager's minimap fit and mapping, its command-point bars and resource texts.
#include "screens/hud/SupportInfoBars.h"
#include "screens/hud/SupportMinimap.h"

#include <gtest/gtest.h>

#include <string>

TEST(SupportPanelTest, TheMinimapKeepsTheLongerSideAndCutsTheRadarShot) {
    // A 12 km by 6 km area: w 0.4 and h 0.2 of the shot, scaled to 1 and 0.5.
    const GSupportMinimap::Fit fit = GSupportMinimap::FitArea({-6000.0f, 3000.0f, 6000.0f, -3000.0f});
    EXPECT_FLOAT_EQ(fit.width, 1.0f);
    EXPECT_FLOAT_EQ(fit.height, 0.5f);
    EXPECT_NEAR(fit.uv[0], 0.3f, 1e-6f);
    EXPECT_NEAR(fit.uv[1], 0.4f, 1e-6f);
    EXPECT_NEAR(fit.uv[2], 0.7f, 1e-6f);
    EXPECT_NEAR(fit.uv[3], 0.6f, 1e-6f);
    // An area of no extent keeps the layout's size.
    const GSupportMinimap::Fit none = GSupportMinimap::FitArea({0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(none.width, 1.0f);
    EXPECT_FLOAT_EQ(none.height, 1.0f);
}

TEST(SupportPanelTest, WorldPointsMapFromTheTopLeftCornerAndAFlatAreaKeepsTheOrigin) {
    const GSupportMinimap::Corners corners{-6000.0f, 3000.0f, 6000.0f, -3000.0f};
    const struct {
        float x, z, u, v;
    } cases[] = {{-6000.0f, 3000.0f, 0.0f, 0.0f}, {6000.0f, -3000.0f, 0.2f, 0.1f}, {0.0f, 0.0f, 0.1f, 0.05f},
                 {-3000.0f, -1500.0f, 0.05f, 0.075f}};
    for (const auto& c : cases) {
        float u = -1.0f, v = -1.0f;
        GSupportMinimap::WorldToMinimap(corners, 0.2f, 0.1f, c.x, c.z, u, v);
        EXPECT_NEAR(u, c.u, 1e-6f) << c.x << "," << c.z;
        EXPECT_NEAR(v, c.v, 1e-6f) << c.x << "," << c.z;
    }
    float u = -1.0f, v = -1.0f;
    GSupportMinimap::WorldToMinimap({5.0f, 3000.0f, 5.0f, 3000.0f}, 0.2f, 0.1f, 100.0f, -50.0f, u, v);
    EXPECT_EQ(u, 0.0f);
    EXPECT_EQ(v, 0.0f);
}

TEST(SupportPanelTest, BarsShowWhatIsFreeAndWhatThePurchaseLeaves) {
    const struct {
        float free;
        int32_t cost;
        float capacity;
        float light, dark, red;
        bool lightShown, redShown;
    } cases[] = {
        {12.0f, 5, 20.0f, 0.24f, 0.14f, 0.0f, true, false},
        {3.0f, 5, 20.0f, 0.0f, 0.0f, 0.06f, false, true},
        // Points equal to the cost leave an empty dark bar.
        {5.0f, 5, 20.0f, 0.1f, 0.0f, 0.0f, true, false},
        // No capacity counted: empty bars.
        {12.0f, 5, 0.0f, 0.0f, 0.0f, 0.0f, true, false},
    };
    for (const auto& c : cases) {
        const GSupportInfoBars::Bars bars = GSupportInfoBars::ForPurchase(c.free, c.cost, c.capacity, 0.4f);
        EXPECT_NEAR(bars.light, c.light, 1e-6f) << c.free << " " << c.capacity;
        EXPECT_NEAR(bars.dark, c.dark, 1e-6f) << c.free << " " << c.capacity;
        EXPECT_NEAR(bars.red, c.red, 1e-6f) << c.free << " " << c.capacity;
        EXPECT_EQ(bars.lightShown, c.lightShown) << c.free;
        EXPECT_EQ(bars.darkShown, c.lightShown) << c.free;
        EXPECT_EQ(bars.redShown, c.redShown) << c.free;
    }
    EXPECT_NEAR(GSupportInfoBars::FreeWidth(10.0f, 40.0f, 0.4f), 0.1f, 1e-6f);
    EXPECT_EQ(GSupportInfoBars::FreeWidth(10.0f, 0.0f, 0.4f), 0.0f);
}

TEST(SupportPanelTest, ResourceTextsJoinTheirKeysAndCutThePointsToWholeNumbers) {
    EXPECT_STREQ(GSupportInfoBars::PointsAndCostText(12.9f, 5).CStr(), "ingame.sm_cp|.: 12 / |ingame.sm_cost|.: 5");
    EXPECT_STREQ(GSupportInfoBars::PointsText(7.5f).CStr(), "ingame.sm_cp|.: 7");
    EXPECT_STREQ(GSupportInfoBars::StockText(-1).CStr(), "ingame.sm_stock|.: -1");
    EXPECT_STREQ(GSupportInfoBars::SlotsText(2).CStr(), "ingame.sm_slots|.: 2");
}
