// The plane views' common screen: its crosshair from the layout, shown with the screen while the
// orders cross leaves the crosshair flag set.
#include "screens/hud/PlaneCommon.h"

#include "../../units/air/PlaneFixture.h"
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/LocText.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct cPlaneCommonGui {
    struct cTestWindow : cWin32Window {
        using cWindowBase::ApplySize;
    };
    cPlaneCommonGui() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "GUI_planecommon"})
            folder.Write(std::string("interface/") + name + ".lua",
                         ReadSourceFile(std::string("data/interface/") + name + ".lua"));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        GetGuiManager()->Init();
    }
    ~cPlaneCommonGui() {
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }
    cScriptedRenderer gl;
    cScriptFolder folder;
    cTestWindow window;
    cLocText texts;
};

} // namespace

TEST(PlaneCommonTest, TheCrosshairShowsWithTheScreenWhileTheOrdersCrossLeavesItsFlagSet) {
    cPlaneCommonGui gui;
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
