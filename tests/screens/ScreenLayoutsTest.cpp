// The dialog and please-wait boxes and the warnings panel on the demo's own layouts: what each
// shows, where the dialog box puts its option labels and what each hides again.
#include "screens/DialogBox.h"
#include "screens/PleaseWait.h"
#include "screens/Warnings.h"
#include "screens/map/Objectives.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/elements/GuiListbox.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/InputActionMap.h"
#include "mission/Objective.h"
#include "mission/Objectives.h"
#include "render/RenderBatchManager.h"
#include "render/RenderRefreshThread.h"
#include "render/batches/RenderBatch.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "support/StubGameFlow.h"
#include "tools/gui/FontWriter.h"
#include "world/GameWorld.h"

#include "support/TestPaths.h"
#include "support/Narrow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::vector<int32_t>& Answers() {
    static std::vector<int32_t> answers;
    return answers;
}

// The layouts' font "Main" with every glyph 12 reference pixels wide.
class ScreenLayoutsTest : public ::testing::Test {
protected:
    struct cTestWindow : cWin32Window {
        using cWindowBase::ApplySize;
    };

    ScreenLayoutsTest() {
        AddEvenFont("Main");
        for (const char* name :
             {"_Common", "_DialogueBox", "_DialogueFarBlackPlane", "_PleaseWait", "GUI_Warning", "GUI_objectives"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        GetGuiManager()->Init();
        texts.SetEntry("globals.yes", u"Yes");
        texts.SetEntry("globals.exittomenu", u"Menu");
        texts.SetEntry("globals.restartmission", u"Again");
        texts.SetEntry("globals.accept", u"OK");
        texts.SetEntry("demo.question", u"Sure?");
        texts.SetEntry("demo.title", u"Title");
        Answers().clear();
    }
    ~ScreenLayoutsTest() override {
        DestroyDialogBoxScreen();
        DestroyGuiManager();
        if (cFontManager::Instance()) {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete cFontManager::Instance();
        }
    }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cTestWindow window;
    cLocText texts;
};

// Waits up to ten seconds for the condition.
template <class F> bool WaitFor(F condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

TEST_F(ScreenLayoutsTest, TheDialogBoxShowsItsRequestAndSpreadsTheShownLabelsAcrossTheBox) {
    GIDialogBox* box = GetDialogBoxScreen();
    box->ShowRequest(
        4, cString("demo.question"), sDialogRequest::kCheckpoint, [](int32_t answer) { Answers().push_back(answer); },
        cString("demo.title"));
    ASSERT_NE(box->Root(), nullptr);
    ASSERT_NE(box->MessageText(), nullptr);
    ASSERT_NE(box->CaptionText(), nullptr);
    EXPECT_TRUE(box->Root()->IsShown());
    EXPECT_EQ(Narrow(box->MessageText()->GetWideText()), "Sure?");
    EXPECT_EQ(Narrow(box->CaptionText()->GetWideText()), "Title");
    box->Update(0.02f);
    EXPECT_TRUE(box->FarPlane()->IsShown()) << "the screen behind is darkened";

    // Yes (3 glyphs), restart (5) and exit to menu (4) in the box's 0.64: 12 x 12 / 960 = 0.15 of
    // text, so four gaps of (0.64 - 0.15) / 4 = 0.1225 each, the first before the first label.
    for (int32_t option : {GIDialogBox::kYes, GIDialogBox::kNo, GIDialogBox::kCheckpointOption, GIDialogBox::kAccept})
        ASSERT_NE(box->LabelText(option), nullptr) << option;
    EXPECT_TRUE(box->LabelText(GIDialogBox::kYes)->IsShown());
    EXPECT_TRUE(box->LabelText(GIDialogBox::kCheckpointOption)->IsShown());
    EXPECT_TRUE(box->LabelText(GIDialogBox::kNo)->IsShown());
    EXPECT_FALSE(box->LabelText(GIDialogBox::kAccept)->IsShown());
    EXPECT_EQ(Narrow(box->LabelText(GIDialogBox::kNo)->GetWideText()), "Menu");
    EXPECT_NEAR(box->LabelText(GIDialogBox::kYes)->GetPosition().x, 0.1225f, 1e-5f);
    EXPECT_NEAR(box->LabelText(GIDialogBox::kCheckpointOption)->GetPosition().x, 0.1225f + 0.0375f + 0.1225f, 1e-5f);
    EXPECT_NEAR(box->LabelText(GIDialogBox::kNo)->GetPosition().x, 0.1225f + 0.0375f + 0.1225f + 0.0625f + 0.1225f,
                1e-5f);

    // A click on a label answers by its option; the box and its dark plane go.
    box->OnPress(box->LabelText(GIDialogBox::kCheckpointOption));
    EXPECT_EQ(Answers(), std::vector<int32_t>{GIDialogBox::kAnswerRestart});
    EXPECT_FALSE(box->Root()->IsShown());
    EXPECT_FALSE(box->FarPlane()->IsShown());

    // One label alone stands in the middle: (0.64 - 2 x 12 / 960) / 2 = 0.3075.
    box->ShowRequest(2, cString("demo.question"), sDialogRequest::kAcknowledge, nullptr, cString());
    EXPECT_TRUE(box->LabelText(GIDialogBox::kAccept)->IsShown());
    EXPECT_FALSE(box->LabelText(GIDialogBox::kYes)->IsShown());
    EXPECT_NEAR(box->LabelText(GIDialogBox::kAccept)->GetPosition().x, 0.3075f, 1e-5f);
    // Hovering dims a label.
    box->OnHoverChanged(box->LabelText(GIDialogBox::kAccept), true);
    EXPECT_FLOAT_EQ(box->LabelText(GIDialogBox::kAccept)->GetColor().w, 0.5f);
    box->OnHoverChanged(box->LabelText(GIDialogBox::kAccept), false);
    EXPECT_FLOAT_EQ(box->LabelText(GIDialogBox::kAccept)->GetColor().w, 1.0f);
}

TEST_F(ScreenLayoutsTest, ThePleaseWaitBoxShowsItsBackgroundOnlyWhenAsked) {
    GIPleaseWait wait;
    wait.Create();
    ASSERT_NE(wait.Root(), nullptr);
    ASSERT_NE(wait.Background(), nullptr);
    EXPECT_FALSE(wait.Root()->IsShown());
    wait.Show(true);
    EXPECT_TRUE(wait.Root()->IsShown());
    EXPECT_TRUE(wait.Background()->IsShown());
    wait.Hide();
    EXPECT_FALSE(wait.Root()->IsShown());
    EXPECT_FALSE(wait.Background()->IsShown());
    wait.Show(false);
    EXPECT_TRUE(wait.Root()->IsShown());
    EXPECT_FALSE(wait.Background()->IsShown());
}

TEST_F(ScreenLayoutsTest, TheRefreshThreadDrawsThePleaseWaitBoxFromItsShowingToItsHiding) {
    GameWorld world;
    cStubGameFlow flow;
    world.flow = &flow;
    cRenderBatchManager* batches = GetRenderBatchManager();
    batches->DeleteAll();
    cRenderRefreshThread* thread = gl.renderer->GetRefreshThread();
    ASSERT_NE(thread, nullptr);
    auto wait = std::make_unique<GIPleaseWait>();
    wait->Create();
    ASSERT_NE(wait->Root(), nullptr);

    wait->DrawNow();
    EXPECT_EQ(flow.framesNow, 0) << "a hidden box draws nothing";
    EXPECT_EQ(batches->GetBatchCount(), 0);

    // Shown: the box's layer is the one batch the loading mode keeps, drawn 25 times a second.
    gl.script->Clear();
    wait->Show(false);
    EXPECT_TRUE(wait->IsRefreshDrawing());
    EXPECT_TRUE(thread->IsEnabled());
    EXPECT_TRUE(cRenderer::IsThreadedMode());
    EXPECT_EQ(batches->GetMode(), 2);
    ASSERT_EQ(batches->GetBatchCount(), 1);
    EXPECT_EQ(batches->GetBatch(0)->GetScene(), wait->Root()->GetCameraStore()->scene);
    ASSERT_TRUE(WaitFor([&wait] { return wait->RefreshFrames() >= 2; }));
    // Showing again hands nothing more to the thread; drawing at once adds no batch for it to
    // keep, and the game's frame is asked for.
    wait->Show(true);
    wait->DrawNow();
    EXPECT_EQ(batches->GetBatchCount(), 1);
    EXPECT_EQ(flow.framesNow, 1);

    // Hidden: the thread stops, then one frame is presented by the main thread.
    wait->Hide();
    EXPECT_FALSE(wait->IsRefreshDrawing());
    EXPECT_FALSE(thread->IsEnabled());
    EXPECT_FALSE(cRenderer::IsThreadedMode());
    EXPECT_EQ(batches->GetMode(), 0);
    EXPECT_EQ(batches->GetBatchCount(), 0) << "the frame at the end lets the kept batch go";
    EXPECT_GE(gl.Count("Present"), static_cast<size_t>(wait->RefreshFrames()) + 1);
    // The thread's first frame drew the box's batch (its camera's viewport) before it presented.
    const auto& calls = gl.script->calls;
    const auto present = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.name == "Present"; });
    EXPECT_TRUE(std::any_of(calls.begin(), present, [](const auto& c) { return c.name == "SetViewport"; }));

    // While another loading screen's refresh draws, the box neither takes it over nor ends it;
    // drawn at once it then queues its own layer for the game's frame.
    batches->SetMode(1);
    wait->Show(true);
    EXPECT_FALSE(wait->IsRefreshDrawing());
    batches->SetMode(0);
    wait->DrawNow();
    ASSERT_EQ(batches->GetBatchCount(), 1);
    EXPECT_EQ(batches->GetBatch(0)->GetScene(), wait->Root()->GetCameraStore()->scene);
    EXPECT_EQ(flow.framesNow, 2);
    batches->SetMode(1);
    wait->Hide();
    EXPECT_EQ(batches->GetMode(), 1);
    batches->SetMode(0);
    batches->DeleteAll();

    // A box that goes while it is up stops the thread that calls back into it.
    wait->Show(true);
    ASSERT_TRUE(thread->IsEnabled());
    wait.reset();
    EXPECT_FALSE(thread->IsEnabled());
    EXPECT_EQ(batches->GetMode(), 0);
    world.flow = nullptr;
}

TEST_F(ScreenLayoutsTest, TheWarningsPanelShowsTheHighestWarningPulsingAndItsOtherLines) {
    GIWarnings warnings;
    warnings.BuildGui();
    ASSERT_NE(warnings.Root(), nullptr);
    cGuiElement* first = warnings.Root()->FindChild("first_Group");
    cGuiElement* second = warnings.Root()->FindChild("second_Group");
    cGuiElement* third = warnings.Root()->FindChild("third_Group");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    auto* line = static_cast<cGuiText*>(first->FindChild("warning_text"));
    cGuiElement* icon = first->FindChild("warning_1_Icon");
    ASSERT_NE(line, nullptr);
    ASSERT_NE(icon, nullptr);
    warnings.Show();
    EXPECT_TRUE(warnings.Root()->IsShown());
    EXPECT_FALSE(first->IsShown());

    // Stall and exit zone together: the stall (priority 0) is shown; a quarter second into its
    // pulse the alpha is 0.3 + 0.7 x (sin(pi / 2) + 1) / 2 = 1.0, at three quarters 0.3.
    const std::array<bool, GIWarnings::kWarnings> both = {true, false, false, true};
    warnings.Step(0.25f, nullptr, both);
    EXPECT_TRUE(first->IsShown());
    EXPECT_STREQ(line->GetTextKey().CStr(), "ingame.warning_stall");
    EXPECT_NEAR(line->GetColor().w, 1.0f, 1e-5f);
    EXPECT_NEAR(icon->GetColor().w, 1.0f, 1e-5f);
    warnings.Step(0.5f, nullptr, both);
    EXPECT_NEAR(line->GetColor().w, 0.3f, 1e-5f);
    EXPECT_NEAR(icon->GetColor().w, 0.3f, 1e-5f);
    // Nothing holds any more: after its second the line goes.
    warnings.Step(1.1f, nullptr, {});
    EXPECT_FALSE(first->IsShown());

    // The wait notice holds the first line until it is taken down.
    warnings.ShowWait();
    warnings.Step(0.1f, nullptr, {});
    EXPECT_TRUE(first->IsShown());
    EXPECT_STREQ(line->GetTextKey().CStr(), "ingame.wait");
    warnings.HideWait();
    EXPECT_FALSE(first->IsShown());

    // The coloured message and the plain line; showing the screen again hides both.
    const float red[4] = {1.0f, 0.0f, 0.0f, 0.5f};
    warnings.ShowMessage(cString("demo.hit"), red, 2);
    EXPECT_TRUE(second->IsShown());
    auto* message = static_cast<cGuiText*>(second->FindChild("second_Text"));
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->GetTextKey().CStr(), "demo.hit");
    EXPECT_FLOAT_EQ(message->GetColor().x, 1.0f);
    EXPECT_FLOAT_EQ(message->GetColor().y, 0.0f);
    EXPECT_FLOAT_EQ(message->GetColor().w, 0.5f);
    EXPECT_EQ(static_cast<cGuiIcon*>(second->FindChild("second_2_Icon"))->GetCurrentState(), 2);
    warnings.SetWarningText(cString("demo.plain"));
    EXPECT_STREQ(static_cast<cGuiText*>(third->FindChild("warning_2_text"))->GetTextKey().CStr(), "demo.plain");
    third->SetVisible(true);
    warnings.Hide();
    EXPECT_FALSE(warnings.Root()->IsShown());
    warnings.Show();
    EXPECT_FALSE(second->IsShown());
    EXPECT_FALSE(third->IsShown());
}

TEST_F(ScreenLayoutsTest, TheObjectivesListStepsWithTheListKeysWhileExpandedAndKeepsItsBarOutOfSight) {
    MObjectives objectives{0};
    objectives.Add(cString("p1"), cString("obj.p1"), MObjective::kPrimary, true);
    objectives.Add(cString("s1"), cString("obj.s1"), MObjective::kSecondary, true);
    objectives.Add(cString("s2"), cString("obj.s2"), MObjective::kSecondary, true);
    GIObjectives overlay;
    overlay.SetSource(&objectives);
    overlay.Create();
    overlay.Show();
    cGuiListbox* list = overlay.Listbox();
    ASSERT_NE(list, nullptr);
    // One empty item per objective, the list's own bar kept far below the row.
    ASSERT_EQ(list->GetItemList().size(), 3u);
    EXPECT_EQ(list->highlightOffset[1], 1000.0f);
    EXPECT_FALSE(list->IsSelected()) << "collapsed, the list takes no keys";

    cInputActionMap* input = GetInputManager();
    for (int32_t action : {241, 242})
        input->DefineAction(action, {-1}, false);
    const auto press = [&](int32_t action) {
        input->InjectActionPress(action, 1.0f, cString(""));
        list->Update(0.05f);
        overlay.Update(0.05f);
        input->ResetAction(action);
    };
    ASSERT_TRUE(overlay.SetExpanded(true, false));
    EXPECT_TRUE(list->IsSelected());
    // The first frame takes the objectives' change.
    overlay.Update(0.05f);
    press(242);
    EXPECT_EQ(overlay.SelectedIndex(), 1);
    press(242);
    EXPECT_EQ(overlay.SelectedIndex(), 2);
    press(241);
    EXPECT_EQ(overlay.SelectedIndex(), 1);
    // Collapsed, the list keys do nothing.
    overlay.SetExpanded(false, false);
    EXPECT_FALSE(list->IsSelected());
    press(242);
    EXPECT_EQ(overlay.SelectedIndex(), 1);
    // A rebuild keeps one item per objective and the selection on its objective.
    objectives.Add(cString("p2"), cString("obj.p2"), MObjective::kPrimary, true);
    overlay.RebuildList();
    EXPECT_EQ(list->GetItemList().size(), 4u);
    EXPECT_EQ(overlay.SelectedIndex(), 2);
    EXPECT_EQ(list->GetSelectedIndex(), 2);
}
