// The controller layout screen on its own layouts: the ship page first, the labels of the two sticks
// swapped on request on every page, the pages shown one at a time, and the options' control values
// handed over once.
#include "screens/options/ControlLayout.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/GuiSoundPlayer.h"
#include "screens/ScreenHelpers.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GIControlLayoutTest : public ::testing::Test {
protected:
    GIControlLayoutTest() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "FE_controls_X360_listbox", "FE_controls_X360"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        GetGuiManager()->Init();
        screen.SetPaused(false);
        screen.Create();
    }
    ~GIControlLayoutTest() override {
        if (screen.IsShown()) screen.HideNow();
        DestroyGuiManager();
        if (cFontManager::Instance()) {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete cFontManager::Instance();
        }
    }

    const char* Label(int32_t group, const char* name) {
        const auto* text = ClassCast<cGuiText>(FindBelow(screen.PageGroup(group), name));
        return text ? text->GetTextKey().CStr() : "";
    }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cLocText texts;
    GIControlLayout screen;
};

TEST_F(GIControlLayoutTest, SwappedSticksExchangeTheirLabelsOnEveryPage) {
    const char* vehicles[] = {"plane", "ship", "sub"};
    // The first show: the ship page, the labels as laid out.
    screen.Show();
    EXPECT_EQ(GIControlLayout::selectedPage, GIControlLayout::kShipPage);
    EXPECT_TRUE(screen.PageGroup(1)->IsShown());
    EXPECT_FALSE(screen.PageGroup(0)->IsShown());
    EXPECT_FALSE(screen.PageGroup(2)->IsShown());
    ASSERT_NE(screen.PageList(), nullptr);
    EXPECT_EQ(screen.PageList()->GetSelectedIndex(), 1);
    for (int32_t g = 0; g < 3; ++g)
        EXPECT_EQ(std::string(Label(g, "LeftStickVert_Text")), std::string("FE.cl_") + vehicles[g] + "_lvert");
    screen.Hide();

    screen.SetControlValues({1, 0, 0, 0});
    screen.Show();
    for (int32_t g = 0; g < 3; ++g) {
        const std::string v = std::string("FE.cl_") + vehicles[g];
        EXPECT_EQ(Label(g, "LeftStickVert_Text"), v + "_rvert") << g;
        EXPECT_EQ(Label(g, "LeftStickHorz_Text"), v + "_rhorz") << g;
        EXPECT_EQ(Label(g, "LeftStickClick_Text"), v + "_rclick") << g;
        EXPECT_EQ(Label(g, "RightStickVert_Text"), v + "_lvert") << g;
        EXPECT_EQ(Label(g, "RightStickClick_Text"), v + "_lclick") << g;
    }
    // Shown again unswapped, the layout's own labels come back (they were kept at build time).
    screen.Hide();
    screen.SetControlValues({0, 0, 0, 0});
    screen.Show();
    EXPECT_EQ(std::string(Label(0, "RightStickHorz_Text")), "FE.cl_plane_rhorz");

    // Highlighting the plane item shows the plane page alone.
    screen.PageList()->SelectIndex(0);
    EXPECT_EQ(GIControlLayout::selectedPage, GIControlLayout::kPlanePage);
    EXPECT_TRUE(screen.PageGroup(0)->IsShown());
    EXPECT_FALSE(screen.PageGroup(1)->IsShown());
}

// Choosing a page keeps the frame silent, whatever the list's own accept raised.
TEST_F(GIControlLayoutTest, ChoosingAPageSilencesTheFrame) {
    screen.Show();
    ASSERT_NE(screen.PageList(), nullptr);
    cGuiSoundPlayer* sounds = GetGuiSoundPlayer();
    sounds->request.fill(false);
    cGuiListbox::SetAcceptQuery([] { return true; });
    GetGuiManager()->MouseState().hit = screen.PageList()->GetSelectedItem();
    screen.PageList()->Activate();
    cGuiListbox::SetAcceptQuery(nullptr);
    EXPECT_TRUE(sounds->request[cGuiSoundPlayer::kSilence]);
    DestroyGuiSoundPlayer();
}

TEST_F(GIControlLayoutTest, TheControlValuesAreTakenBackOnce) {
    cOptionsHost::ControlValues out{};
    EXPECT_FALSE(screen.TakeControlValues(out));
    screen.SetControlValues({1, 0, 1, 1});
    ASSERT_TRUE(screen.TakeControlValues(out));
    EXPECT_EQ(out, (cOptionsHost::ControlValues{1, 0, 1, 1}));
    out = {};
    EXPECT_FALSE(screen.TakeControlValues(out));
    EXPECT_EQ(out, (cOptionsHost::ControlValues{}));
}

} // namespace
