// The hint panel on the demo's own layout, with the real hint system and game object: a normal
// hint's box and its time (0 stays, -1 twice the reading time), the opening growth, and a pausing
// hint that holds single play until action 74 is released and chains the basic tutorial.
#include "screens/HintSystem.h"

#include "support/TestPaths.h"
#include "app/Game.h"
#include "app/GameHintHost.h"
#include "core/Automation.h"
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiGroup.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/InputActionMap.h"
#include "media/PlayerSettings.h"
#include "mission/DialogManager.h"
#include "mission/HintSystem.h"
#include "net/MultiPlayer.h"
#include "screens/Messages.h"
#include "screens/Warnings.h"
#include "gui/text/TextOverlapCheck.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr const char* kHints = R"(HintSystemMessages = { SYSTEM = { Unit = {
    { id = 'BASICPLANE', Title = 'hints.t', Description = 'hints.d', critical = true },
    { id = 'BASICPLANE2', Title = 'hints.t', Description = 'hints.d', critical = true },
    { id = 'BASICPLANE3', Title = 'hints.t', Description = 'hints.d', critical = true },
    { id = 'STAYS', Description = 'hints.stay', duration = 0 },
    { id = 'READ', Description = 'hints.thirty', duration = -1 },
    { id = 'LONG', Title = 'hints.t', Description = 'hints.long', critical = true },
} }, OTHER = {} }
)";

class HintPanelTest : public ::testing::Test {
protected:
    struct cTestWindow : cWin32Window {
        using cWindowBase::ApplySize;
    };
    HintPanelTest() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "GUI_hints", "GUI_Warning"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        folder.Write(MHintSystem::kFileName, kHints);
        folder.Write(MDialogManager::kGlobalsFile, "DialogFadeTime = 0.5\nTempCharWait = 0.05\nTempWaitBase = 2\n");
        GetGuiManager()->Init();
        GetInputManager()->DefineAction(GIHintSystem::kConfirmAction, {-1}, false);
        GetInputManager()->DefineAction(GIHintSystem::kAnyKeyAction, {-1}, false);
        texts.SetEntry("hints.stay", u"stayshown");
        texts.SetEntry("hints.thirty", std::u16string(30, u'x'));
        messages.Create();
        panel.Create();
        panel.Show();
        hints.SetHost(&host);
        hints.Load();
    }
    ~HintPanelTest() override {
        hints.SetHost(nullptr);
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }
    // Action 74 pressed, then let go at the input's next update.
    static void PressAndReleaseConfirm() {
        cInputActionMap* input = GetInputManager();
        input->InjectActionPress(GIHintSystem::kConfirmAction, 1.0f, cString());
        input->Update(0.0f);
    }
    const cGuiText* NormalText() const {
        const cGuiElement* root = cGuiManager::Instance()->FindLayer(cString("GUI_hints"));
        const cGuiElement* group = root ? root->FindChild("hints_normal_Group") : nullptr;
        return group ? dynamic_cast<const cGuiText*>(group->FindChild("hints_description_Text")) : nullptr;
    }
    // The width of the normal hint's text as the GUI measured it, over 960.
    float NormalTextWidth() const {
        const cGuiText* text = NormalText();
        return text ? text->GetTextWidth() / 960.0f : -1.0f;
    }
    float NormalTextHeight() const {
        const cGuiText* text = NormalText();
        return text ? text->GetTextHeight() : -1.0f;
    }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cTestWindow window;
    cLocText texts;
    GGame game{""};
    cGameHintHost host{game};
    GIMessages messages;
    GIHintSystem panel;
    MHintSystem hints;
};

} // namespace

TEST_F(HintPanelTest, ANormalHintWithoutATimeStaysInABoxJustWiderThanItsTextWithoutIcon) {
    hints.ShowHintForced(cString("STAYS"));
    ASSERT_TRUE(panel.normalGroupShown);
    EXPECT_TRUE(panel.staysOpen);
    // Without the icon the text moves 0.025 left of its home (0.04): the text's width, 0.015 on its
    // left and 0.02 on its right.
    ASSERT_GT(NormalTextWidth(), 0.05f);
    EXPECT_NEAR(panel.frameSize[0], NormalTextWidth() + 0.035f, 1e-5f);
    for (int32_t frame = 0; frame < 10; ++frame)
        panel.Update(10.0f);
    EXPECT_TRUE(panel.normalGroupShown);
    EXPECT_FALSE(panel.normalIconShown);
    EXPECT_STREQ(hints.GetActiveHintId().CStr(), "STAYS");
    panel.HideHint();
    EXPECT_FALSE(panel.normalGroupShown);
    EXPECT_STREQ(hints.GetActiveHintId().CStr(), "");
}

TEST_F(HintPanelTest, AnAutomaticTimeIsTwiceTheReadingTimeAndTheBoxGrowsFromHalfItsSize) {
    hints.ShowHintForced(cString("READ"));
    // 30 characters: 2 x (30 x 0.05 + 2) = 7 s, in a box 0.06 wider than the text: the icon's 0.04
    // on its left, 0.02 on its right.
    EXPECT_FLOAT_EQ(panel.remaining, 7.0f);
    const float fullWidth = NormalTextWidth() + 0.06f;
    EXPECT_NEAR(panel.frameSize[0], fullWidth, 1e-5f);
    // Its height: the text's with the 0.012 over the first line again under the last.
    ASSERT_GT(NormalTextHeight(), 0.02f);
    EXPECT_NEAR(panel.frameSize[1], NormalTextHeight() + 0.024f, 1e-5f);
    panel.Update(0.075f);
    EXPECT_NEAR(panel.frameSize[0], fullWidth * 0.75f, 1e-5f);
    EXPECT_FALSE(panel.normalIconShown);
    panel.Update(0.075f);
    EXPECT_NEAR(panel.frameSize[0], fullWidth, 1e-5f);
    EXPECT_TRUE(panel.normalIconShown);
    EXPECT_NEAR(panel.remaining, 7.0f - 0.15f, 1e-5f);
    panel.Update(6.84f);
    EXPECT_TRUE(panel.normalGroupShown);
    panel.Update(0.02f);
    EXPECT_FALSE(panel.normalGroupShown);
    EXPECT_STREQ(hints.GetActiveHintId().CStr(), "");
}

// A HUD screen beside the panel, whose root a pausing hint moves out of its way.
class cHudStandIn : public GInterface {
public:
    cHudStandIn() : GInterface(68) { root.SetPosition(0.3f, 0.2f, 0.0f); }
    void CollectElements(std::vector<cGuiElement*>& out) override { out.push_back(&root); }
    cGuiGroup root;
};

TEST_F(HintPanelTest, APausingHintHoldsSinglePlayUntilConfirmedAndTheBasicTutorialChains) {
    cHudStandIn hud;
    hud.Create();
    for (bool xbox : {false, true}) {
        sPlayerSettings settings;
        settings.XboxCompatibilityMode = xbox;
        sPlayerSettings::SetCurrent(&settings);
        hints.ClearActiveHint();
        hints.ShowHintForced(cString("BASICPLANE"));
        ASSERT_TRUE(panel.pauseGroupShown);
        EXPECT_TRUE(panel.reducedInterface);
        EXPECT_FLOAT_EQ(hud.root.GetPosition().x, 0.3f - 1000.0f);
        // The pausing box starts at no size and opens over 0.15 s; only then does the game stop.
        EXPECT_FLOAT_EQ(panel.frameSize[0], 0.0f);
        panel.Update(0.1f);
        EXPECT_FALSE(game.IsPaused());
        panel.Update(0.1f);
        EXPECT_TRUE(game.IsPaused());
        EXPECT_EQ(GetInputManager()->GetLayerLevel(GIHintSystem::kInputRequester), 5);
        EXPECT_STREQ(panel.buttonKey.CStr(), xbox ? "hints.pressa" : "hints.pressenter");
        // Held paused: no countdown.
        for (int32_t frame = 0; frame < 20; ++frame)
            panel.Update(1.0f);
        EXPECT_TRUE(panel.pauseGroupShown);
        EXPECT_TRUE(game.IsPaused());

        PressAndReleaseConfirm();
        panel.Update(0.02f);
        EXPECT_FALSE(game.IsPaused());
        EXPECT_EQ(GetInputManager()->GetLayerLevel(GIHintSystem::kInputRequester), 0);
        // The chain's next pausing hint is up at once, the screens again out of its way.
        EXPECT_STREQ(hints.GetActiveHintId().CStr(), "BASICPLANE2");
        EXPECT_TRUE(panel.pauseGroupShown);
        EXPECT_TRUE(panel.reducedInterface);

        // The second one chains to the third, whose confirmation ends the chain.
        for (const char* next : {"BASICPLANE3", ""}) {
            panel.Update(0.2f);
            ASSERT_TRUE(game.IsPaused());
            PressAndReleaseConfirm();
            panel.Update(0.02f);
            EXPECT_STREQ(hints.GetActiveHintId().CStr(), next);
        }
        EXPECT_FALSE(panel.pauseGroupShown);
        EXPECT_FALSE(panel.reducedInterface);
        EXPECT_FLOAT_EQ(hud.root.GetPosition().x, 0.3f);
        EXPECT_FALSE(game.IsPaused());
    }
    sPlayerSettings::SetCurrent(nullptr);
}

TEST_F(HintPanelTest, APausingHintsConfirmLineStandsBelowADescriptionOfSeveralLines) {
    std::u16string words;
    for (int32_t i = 0; i < 40; ++i)
        words += u"words ";
    texts.SetEntry("hints.long", words);
    hints.ShowHintForced(cString("LONG"));
    ASSERT_TRUE(panel.pauseGroupShown);
    const cGuiElement* root = cGuiManager::Instance()->FindLayer(cString("GUI_hints"));
    const cGuiElement* group = root ? root->FindChild("hints_pause_Group") : nullptr;
    ASSERT_NE(group, nullptr);
    const auto* description = dynamic_cast<const cGuiText*>(group->FindChild("hints_description_Text"));
    const cGuiElement* button = group->FindChild("hints_button_Text");
    ASSERT_NE(description, nullptr);
    ASSERT_NE(button, nullptr);
    const float height = description->GetTextHeight();
    // Several lines: more than a line's 0.03 twice over.
    ASSERT_GT(height, 0.06f);
    EXPECT_GE(button->GetPosition().y, description->GetPosition().y + height);
}

TEST_F(HintPanelTest, WhileASessionEndsAPausingHintLeavesTheOtherScreensWhereTheyAre) {
    cHudStandIn hud;
    hud.Create();
    game.SetStartOverride(1);
    hints.ShowHintForced(cString("BASICPLANE"));
    ASSERT_TRUE(panel.pauseGroupShown);
    EXPECT_FALSE(panel.reducedInterface);
    EXPECT_FLOAT_EQ(hud.root.GetPosition().x, 0.3f);
    game.SetStartOverride(0);
}

// An automated run confirms every hint it meets, the support manager's standing reminder too, in
// every frame it is up; no key was pressed for that, so a press meant for another screen in the
// same frame is still there. A player's confirm swallows its key.
TEST_F(HintPanelTest, AnAutomatedConfirmLeavesThePressesOfTheFrameAKeysConfirmClearsThem) {
    cInputActionMap* input = GetInputManager();
    GetAutomation()->SetScenesMode();
    hints.ShowHintForced(cString("STAYS"));
    input->InjectActionPress(GIHintSystem::kAnyKeyAction, 1.0f, cString());
    input->InjectActionPress(GIHintSystem::kConfirmAction, 1.0f, cString());
    panel.Update(0.02f);
    EXPECT_STREQ(hints.GetActiveHintId().CStr(), "");
    EXPECT_TRUE(input->IsActionDown(GIHintSystem::kAnyKeyAction));
    EXPECT_TRUE(input->IsActionDown(GIHintSystem::kConfirmAction));
    {
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cAutomation::Instance();
    }

    hints.ShowHintForced(cString("BASICPLANE"));
    panel.Dismiss();
    EXPECT_FALSE(input->IsActionDown(GIHintSystem::kAnyKeyAction));
    EXPECT_FALSE(input->IsActionDown(GIHintSystem::kConfirmAction));
}

// The objectives open in the timed box's corner (down to 0.31): the box stands 0.01 below them
// while they are open and goes back to its place (0.11) once they close.
TEST_F(HintPanelTest, ATimedHintsBoxStandsBelowTheOpenObjectives) {
    hints.ShowHintForced(cString("READ"));
    ASSERT_TRUE(panel.normalGroupShown);
    const float height = panel.NormalBoxBottom() - 0.11f;
    ASSERT_GT(height, 0.02f);
    panel.KeepBelow(0.31f);
    EXPECT_NEAR(panel.NormalBoxBottom(), 0.32f + height, 1e-5f);
    // Objectives that end above the box's place leave it there.
    panel.KeepBelow(0.05f);
    EXPECT_NEAR(panel.NormalBoxBottom(), 0.11f + height, 1e-5f);
    panel.KeepBelow(0.31f);
    panel.KeepBelow(-1.0f);
    EXPECT_NEAR(panel.NormalBoxBottom(), 0.11f + height, 1e-5f);
}

// The warnings panel lies where a timed hint's box grows down with its lines: while such a hint is
// up the panel's three lines stand below its box, and go back to their places once it closes.
TEST_F(HintPanelTest, TheWarningsPanelsLinesStandBelowATimedHintsBox) {
    GIWarnings warnings;
    warnings.BuildGui();
    warnings.Show();
    ASSERT_NE(warnings.Root(), nullptr);
    const float home = warnings.FirstLineTop();
    ASSERT_NEAR(home, 0.3f, 1e-5f);
    texts.SetEntry("demo.warn", u"Torpedo in the water ahead");
    texts.SetEntry("demo.plain", u"Waiting for the next plane of the squadron");
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    warnings.ShowWait();
    warnings.ShowMessage(cString("demo.warn"), red, 1);
    warnings.SetWarningText(cString("demo.plain"));
    warnings.Root()->FindChild("third_Group")->SetVisible(true);
    const cGuiElement* hintRoot = cGuiManager::Instance()->FindLayer(cString("GUI_hints"));
    ASSERT_NE(hintRoot, nullptr);

    struct {
        const char* what;
        int32_t words;
    } const cases[] = {{"one line", 2}, {"four lines", 24}, {"seven lines", 44}};
    for (const auto& c : cases) {
        std::u16string words;
        for (int32_t i = 0; i < c.words; ++i)
            words += u"words ";
        texts.SetEntry("hints.stay", words);
        hints.ShowHintForced(cString("STAYS"));
        ASSERT_TRUE(panel.normalGroupShown) << c.what;
        warnings.Update(0.0f);
        const float bottom = panel.NormalBoxBottom();
        ASSERT_GT(bottom, 0.11f) << c.what;
        EXPECT_GE(warnings.FirstLineTop(), bottom) << c.what;
        // Below its box, or at its place when the box ends above it.
        EXPECT_NEAR(warnings.FirstLineTop(), std::max(home, bottom + 0.01f), 1e-4f) << c.what;
        int32_t checked = 0;
        const std::vector<const cGuiElement*> both = {hintRoot, warnings.Root()};
        for (const auto& overlap : cTextOverlapCheck::Find(both, &checked))
            ADD_FAILURE() << c.what << ": " << cTextOverlapCheck::Describe(overlap).CStr();
        EXPECT_EQ(checked, 4) << "the hint and the three lines";
        panel.HideHint();
    }
    warnings.Update(0.0f);
    EXPECT_LT(panel.NormalBoxBottom(), 0.0f);
    EXPECT_NEAR(warnings.FirstLineTop(), home, 1e-5f);
}

TEST_F(HintPanelTest, AMatchsMenuKeepsNewHintsAwayButASkirmishsMenuDoesNot) {
    ASSERT_EQ(g_World, &game.world);
    game.world.session.SetMode(MMultiPlayer::kModeHost);
    game.SetPauseOverlay(true);
    panel.ShowHintPanel(false, cString("hints.stay"), cString(), 0);
    EXPECT_FALSE(panel.normalGroupShown);
    // The same menu in a skirmish, or the match without a menu, shows it.
    game.world.session.skirmish = true;
    panel.ShowHintPanel(false, cString("hints.stay"), cString(), 0);
    EXPECT_TRUE(panel.normalGroupShown);
    panel.HideHint();
    game.world.session.skirmish = false;
    game.SetPauseOverlay(false);
    panel.ShowHintPanel(false, cString("hints.stay"), cString(), 0);
    EXPECT_TRUE(panel.normalGroupShown);
    panel.HideHint();
    game.world.session.SetMode(MMultiPlayer::kModeNone);
}
