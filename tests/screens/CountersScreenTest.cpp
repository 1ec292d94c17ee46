// The counters screen draws what it shows: the countdown line with its label and time (the
// counter timer's while it runs), the hit-point rows of its units and the score displays, each
// group at its item's place, on the demo's layout; a hidden item takes its group along.
#include "screens/Counters.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiGroup.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "screens/ScreenTable.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct cCountersGui {
    struct cTestWindow : cWin32Window {
        using cWindowBase::ApplySize;
    };
    cCountersGui() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "GUI_counters"}) {
            std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/interface/" + name + ".lua");
            std::stringstream text;
            text << in.rdbuf();
            folder.Write(std::string("interface/") + name + ".lua", text.str());
        }
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        GetGuiManager()->Init();
    }
    ~cCountersGui() {
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }
    cScriptedRenderer gl;
    cScriptFolder folder;
    cTestWindow window;
    cLocText texts;
};

cGuiElement* Find(const char* group, const char* name = nullptr) {
    cGuiLayer* root = GetGuiManager()->FindLayer(cString("GUI_counters"));
    cGuiElement* element = root ? root->FindChild(group) : nullptr;
    return name && element ? element->FindChild(name) : element;
}

std::string Shown(const char* group, const char* name) {
    const auto* text = ClassCast<cGuiText>(Find(group, name));
    return text ? text->GetTextKey().CStr() : "<none>";
}

// A screen of play whose one element the overlays move aside.
class cHudScreen : public GInterface {
public:
    cHudScreen() : GInterface(68) {}
    void CollectElements(std::vector<cGuiElement*>& out) override { out.push_back(&root); }
    cGuiGroup root;
};

} // namespace

TEST(CountersScreenTest, TheCountdownLineShowsItsLabelAndTimeAndTheTimerGoesFirst) {
    cCountersGui gui;
    GICounters counters;
    counters.BuildGui();
    ASSERT_NE(Find("counters_countdown_Group"), nullptr);
    counters.Update(0.0f);
    EXPECT_FALSE(GetGuiManager()->FindLayer(cString("GUI_counters"))->IsShown()) << "nothing to show";

    counters.ShowCountdown(cString("demo02.countdown"));
    // 24.2 s left shows as 25, whole seconds rounded up; 61 s as minutes and seconds.
    const struct {
        float left;
        const char* text;
    } cases[] = {{24.2f, "25"}, {61.0f, "01:01"}, {0.0f, "00"}};
    for (const auto& c : cases) {
        counters.SetCountdownLeft(c.left);
        counters.Update(0.0f);
        EXPECT_TRUE(Find("counters_countdown_Group")->IsShown()) << c.left;
        EXPECT_EQ(Shown("counters_countdown_Group", "countdown_time_Text"), c.text) << c.left;
    }
    EXPECT_TRUE(GetGuiManager()->FindLayer(cString("GUI_counters"))->IsShown());
    EXPECT_EQ(Shown("counters_countdown_Group", "countdown_label_Text"), "demo02.countdown");
    EXPECT_FLOAT_EQ(Find("counters_countdown_Group")->GetPosition().x, GICounters::kCountdownX);
    // A running counter timer shows its own time on the line.
    counters.SetTimer(125.0f);
    counters.Update(0.5f);
    EXPECT_EQ(Shown("counters_countdown_Group", "countdown_time_Text"), "02:04");

    // The counters are no numbered screen's: while an overlay (the pause menu) has moved the
    // screens of play aside they step aside too, and come back with them.
    {
        cHudScreen hud;
        hud.Create();
        ShiftScreens({GInterface::GIID_PAUSE}, true);
        counters.Update(0.1f);
        EXPECT_FALSE(GetGuiManager()->FindLayer(cString("GUI_counters"))->IsShown()) << "under the menu";
        ShiftScreens({GInterface::GIID_PAUSE}, false);
        counters.Update(0.1f);
        EXPECT_TRUE(GetGuiManager()->FindLayer(cString("GUI_counters"))->IsShown());
    }

    counters.HideCountdown();
    counters.SetTimer(0.0f);
    counters.Update(0.1f);
    EXPECT_FALSE(Find("counters_countdown_Group")->IsShown());
    EXPECT_FALSE(GetGuiManager()->FindLayer(cString("GUI_counters"))->IsShown());
}

TEST(CountersScreenTest, ScoreDisplaysFillAGroupEachAtTheRightAndTheCoveredOnesHide) {
    cCountersGui gui;
    GICounters counters;
    counters.BuildGui();
    counters.scores[7] = {cString("score.title"), cString("score.text"), true, 3, 5};
    counters.scores[2] = {cString("other.title"), cString("other.text"), false, 0, 0};
    counters.Update(0.0f);
    // By counter number: 2 first, then 7 with its values.
    EXPECT_TRUE(Find("counters_score1_Group")->IsShown());
    EXPECT_EQ(Shown("counters_score1_Group", "score_title_Text"), "other.title");
    EXPECT_EQ(Shown("counters_score1_Group", "score_values_Text"), "");
    EXPECT_TRUE(Find("counters_score2_Group")->IsShown());
    EXPECT_EQ(Shown("counters_score2_Group", "score_text_Text"), "score.text");
    EXPECT_EQ(Shown("counters_score2_Group", "score_values_Text"), "3 / 5");
    EXPECT_FALSE(Find("counters_score3_Group")->IsShown());
    EXPECT_FALSE(Find("counters_hp_Group")->IsShown());

    // The hit-point display at the left hides under an overlay; the scores stay.
    counters.unitDisplayShown = true;
    counters.unitTitle = cString("hp.title");
    counters.Update(0.0f);
    EXPECT_TRUE(Find("counters_hp_Group")->IsShown());
    EXPECT_EQ(Shown("counters_hp_Group", "hp_title_Text"), "hp.title");
    EXPECT_FALSE(Find("counters_hp_Group", "hp_name1_Text")->IsShown()) << "no units, no rows";
    counters.HideCoveredCounters(true);
    counters.Draw();
    EXPECT_FALSE(Find("counters_hp_Group")->IsShown());
    EXPECT_TRUE(Find("counters_score1_Group")->IsShown());
}
