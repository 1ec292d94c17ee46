// The plane views' common screen: its crosshair from the layout, shown with the screen while the
// orders cross leaves the crosshair flag set.
#include "screens/hud/PlaneCommon.h"

#include "gui/core/GuiElement.h"
#include "support/LayoutGui.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PlaneCommonTest, TheCrosshairShowsWithTheScreenWhileTheOrdersCrossLeavesItsFlagSet) {
    const cLayoutGui gui({"_Common", "GUI_planecommon"});
    GIPlaneCommon screen;
    screen.Create();
    std::vector<cGuiElement*> roots;
    screen.CollectElements(roots);
    ASSERT_EQ(roots.size(), 1u);
    cGuiElement* cross = screen.Crosshair();
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->Children().size(), 5u) << "four bars and the dot";
    EXPECT_FALSE(roots[0]->IsShown());

    screen.Show();
    EXPECT_TRUE(roots[0]->IsShown());
    EXPECT_TRUE(cross->IsShown());
    // The orders cross opens: the crosshair goes at the next update, and comes back after it.
    screen.crosshairVisible = false;
    screen.Update(0.02f);
    EXPECT_FALSE(cross->IsShown());
    EXPECT_TRUE(roots[0]->IsShown());
    screen.crosshairVisible = true;
    screen.Update(0.02f);
    EXPECT_TRUE(cross->IsShown());
    // Shown again with the flag cleared, it starts without.
    screen.Hide();
    EXPECT_FALSE(roots[0]->IsShown());
    screen.crosshairVisible = false;
    screen.Show();
    EXPECT_FALSE(cross->IsShown());
    screen.Hide();
}
