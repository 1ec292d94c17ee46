// The screens' scroll bar over plain elements: steps, positions, arrows held and pressed once, the
// drag of its bar by the pointer, the scroll stick and the wheel, and the input switch.
#include "screens/ScrollBar.h"

#include "gui/core/GuiElement.h"
#include "gui/core/GuiManager.h"
#include "media/InputActionMap.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ScrollBarTest : public ::testing::Test {
protected:
    ScrollBarTest() {
        content->SetPosY(0.2f);
        bar->SetPosY(0.1f);
        scroller.Reset(content.get());
        // The content reaches 0.4 past its clip; the bar travels 0.2 for it.
        scroller.Attach(bar.get(), 0.2f, up.get(), down.get());
        scroller.SetExtent(0.4f);
        input = GetInputManager();
        for (int32_t action : {GScrollBar::kScrollStickAction, GScrollBar::kScrollWheelAction})
            input->DefineAction(action, {-1}, false);
    }
    ~ScrollBarTest() override {
        for (int32_t action : {GScrollBar::kScrollStickAction, GScrollBar::kScrollWheelAction}) {
            input->ResetAction(action);
            input->ClearAction(action);
        }
        DestroyGuiManager();
    }
    void ExpectAt(float offset, const char* where) {
        EXPECT_NEAR(scroller.Offset(), offset, 1e-5f) << where;
        EXPECT_NEAR(content->GetPosition().y, 0.2f - offset, 1e-5f) << where;
        // The bar is at the same share of its track as the content of its extent.
        EXPECT_NEAR(bar->GetPosition().y, 0.1f + offset / 0.4f * 0.2f, 1e-5f) << where;
    }

    std::unique_ptr<cGuiElement> content = std::make_unique<cGuiElement>(3);
    std::unique_ptr<cGuiElement> bar = std::make_unique<cGuiElement>(3);
    std::unique_ptr<cGuiElement> up = std::make_unique<cGuiElement>(3);
    std::unique_ptr<cGuiElement> down = std::make_unique<cGuiElement>(3);
    GScrollBar scroller;
    cInputActionMap* input = nullptr;
};

} // namespace

TEST_F(ScrollBarTest, StepsAndPositionsStayInsideTheExtentAndMoveContentAndBarTogether) {
    const struct {
        const char* what;
        void (*move)(GScrollBar&);
        float offset;
    } cases[] = {
        {"down 0.1", [](GScrollBar& s) { s.ScrollDown(0.1f); }, 0.1f},
        {"down past the end", [](GScrollBar& s) { s.ScrollDown(1.0f); }, 0.4f},
        {"up 0.15 from the end", [](GScrollBar& s) { s.ScrollUp(0.15f); }, 0.25f},
        {"up past the top", [](GScrollBar& s) { s.ScrollUp(1.0f); }, 0.0f},
        {"to 0.3", [](GScrollBar& s) { s.ScrollTo(0.3f); }, 0.3f},
        {"to below 0", [](GScrollBar& s) { s.ScrollTo(-0.3f); }, 0.0f},
        {"to the newest line", [](GScrollBar& s) { s.ScrollToEnd(); }, 0.4f},
    };
    for (const auto& c : cases) {
        c.move(scroller);
        ExpectAt(c.offset, c.what);
    }
    // A shorter content pulls the offset in; none leaves nothing to scroll and dims the bar.
    scroller.SetExtent(0.1f);
    EXPECT_NEAR(scroller.Offset(), 0.1f, 1e-6f);
    EXPECT_TRUE(scroller.CanScroll());
    scroller.SetExtent(-0.05f);
    EXPECT_FALSE(scroller.CanScroll());
    EXPECT_EQ(scroller.Offset(), 0.0f);
    EXPECT_FLOAT_EQ(bar->GetColor().w, GScrollBar::kBarOff);
    EXPECT_FLOAT_EQ(up->GetColor().w, GScrollBar::kArrowOff);
    scroller.SetExtent(0.4f);
    EXPECT_FLOAT_EQ(down->GetColor().w, GScrollBar::kArrowOn);
    // Reset without content puts it back at rest.
    scroller.ScrollTo(0.2f);
    scroller.Reset();
    ExpectAt(0.0f, "reset");
}

TEST_F(ScrollBarTest, AHeldArrowScrollsBySpeedPerReferenceFrameAndASinglePressOneStep) {
    // 0.002 a sixtieth of a second: 0.12 in one second, in any frame length.
    scroller.StartScroll(2, 0.002f, true);
    EXPECT_TRUE(scroller.IsMoving());
    for (int i = 0; i < 4; ++i)
        scroller.HandleInput(0.25f);
    ExpectAt(0.12f, "held down for 1 s");
    EXPECT_TRUE(scroller.IsBusy(down.get()));
    EXPECT_FALSE(scroller.IsBusy(up.get()));
    scroller.StartScroll(1, 0.002f, true);
    scroller.HandleInput(0.5f);
    ExpectAt(0.06f, "held up for 0.5 s");
    EXPECT_TRUE(scroller.IsBusy(up.get()));
    EXPECT_FALSE(scroller.IsBusy(down.get()));
    scroller.StopScroll();
    EXPECT_FALSE(scroller.IsMoving());
    scroller.HandleInput(1.0f);
    ExpectAt(0.06f, "stopped");
    // Not held: one step of the speed at the next frame, whatever its length, then it stops.
    scroller.StartScroll(2, 0.05f, false);
    scroller.HandleInput(1.0f);
    ExpectAt(0.11f, "one step");
    EXPECT_FALSE(scroller.IsMoving());
    scroller.HandleInput(1.0f);
    ExpectAt(0.11f, "after the step");
    // Direction 0 or an unknown one never moves.
    scroller.StartScroll(3, 0.05f, true);
    scroller.HandleInput(1.0f);
    ExpectAt(0.11f, "direction 3");
}

TEST_F(ScrollBarTest, TheBarFollowsThePointerAcrossItsTrackWhileDraggedAndEnabled) {
    cGuiManager* gui = GetGuiManager();
    scroller.ScrollTo(0.1f);
    gui->SetMousePointerPosition(0.5f, 0.3f);
    scroller.BeginDrag();
    EXPECT_TRUE(scroller.IsDragging());
    EXPECT_TRUE(scroller.IsBusy(bar.get()));
    // 0.05 of the 0.2 track is a quarter of the 0.4 extent: 0.1 further.
    gui->SetMousePointerPosition(0.5f, 0.35f);
    scroller.HandleInput(0.016f);
    ExpectAt(0.2f, "dragged down 0.05");
    gui->SetMousePointerPosition(0.5f, 0.2f);
    scroller.HandleInput(0.016f);
    ExpectAt(0.0f, "dragged above the top");
    gui->SetMousePointerPosition(0.5f, 0.9f);
    scroller.HandleInput(0.016f);
    ExpectAt(0.4f, "dragged past the end");
    scroller.EndDrag();
    gui->SetMousePointerPosition(0.5f, 0.3f);
    scroller.HandleInput(0.016f);
    ExpectAt(0.4f, "released");
    // A bar without input neither starts a drag nor keeps one.
    scroller.BeginDrag();
    scroller.SetInputEnabled(false);
    EXPECT_FALSE(scroller.IsDragging());
    scroller.BeginDrag();
    EXPECT_FALSE(scroller.IsDragging());
}

TEST_F(ScrollBarTest, TheStickPastItsDeadZoneAndTheWheelScrollOnlyAnEnabledBar) {
    const struct {
        float stick, wheel, dt, offset;
        bool moving;
    } cases[] = {
        {0.2f, 0.0f, 1.0f, 0.0f, false},  // inside the dead zone
        {0.8f, 0.0f, 0.5f, 0.2f, true},   // 0.8 * 0.5 per second for 0.5 s
        {-1.0f, 0.0f, 0.2f, 0.1f, true},  // up
        {0.0f, 1.2f, 1.0f, 0.15f, true},  // one notch towards the user, whatever the frame
        {0.0f, -2.4f, 0.1f, 0.05f, true}, // two notches away
        {-0.3f, -1.2f, 1.0f, 0.0f, true}, // both: 0.15 and 0.05 up, stopped at the top
    };
    for (const auto& c : cases) {
        input->ForceActionValue(GScrollBar::kScrollStickAction, c.stick);
        input->ForceActionValue(GScrollBar::kScrollWheelAction, c.wheel);
        scroller.HandleInput(c.dt);
        ExpectAt(c.offset, "stick and wheel");
        EXPECT_EQ(scroller.IsMoving(), c.moving) << c.stick << " " << c.wheel;
    }
    scroller.ScrollTo(0.2f);
    input->ForceActionValue(GScrollBar::kScrollStickAction, 1.0f);
    scroller.SetInputEnabled(false);
    scroller.HandleInput(1.0f);
    ExpectAt(0.2f, "disabled");
    EXPECT_FALSE(scroller.IsMoving());
    // Arrows still scroll a bar whose input is off.
    scroller.StartScroll(1, 0.05f, false);
    scroller.HandleInput(1.0f);
    ExpectAt(0.15f, "arrow of a disabled bar");
}
