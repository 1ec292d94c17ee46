// The pause menu drawn over the demo mission: run through SDL's offscreen driver with continuous
// screen capture, Escape pauses the mission. Before it the frames show the sea where the menu's
// frame and the objectives' frame will be; after it both dark frames stand over the stopped world,
// the highlighted "Resume" brighter than the entries below it, and the help line along the bottom.
#include "support/DemoCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

using demo_capture::B;
using demo_capture::G;
using demo_capture::R;
using demo_capture::sPicture;

namespace {

// The menus' frames: (0.08, 0.12, 0.22) at 0.9 over the world, a dark blue.
bool MenuFrame(uint32_t p) {
    // The frame's navy (about 20, 33, 58) against the sea's dark teal (about 22, 49, 63).
    return R(p) < 45 && G(p) < 42 && B(p) > 40 && B(p) < 85 && B(p) > R(p) + 15;
}

// The brightest pixel of a small box (a text's glyphs are thin), and the most yellow one (red over
// blue).
int Brightest(const sPicture& picture, float x0, float y0, float x1, float y1, bool yellow = false) {
    int best = -255;
    for (int32_t y = static_cast<int32_t>(y0 * picture.height); y < static_cast<int32_t>(y1 * picture.height); ++y)
        for (int32_t x = static_cast<int32_t>(x0 * picture.width); x < static_cast<int32_t>(x1 * picture.width); ++x) {
            const uint32_t p = picture.At(x, y);
            best = std::max(best, yellow ? R(p) - B(p) : R(p) + G(p) + B(p));
        }
    return best;
}

} // namespace

TEST(PauseMenuCaptureTest, ThePauseMenuAndTheObjectivesStandOverTheStoppedMission) {
    // Escape (code 1) at frame 150, once the mission runs its units.
    const demo_capture::cCaptureRun run(175, "", "150 keyboard 1 1\n151 keyboard 1 0\n");
    ASSERT_EQ(run.Result().status, 0) << run.Result().errors;
    ASSERT_GE(run.Frames().size(), 30u) << run.Result().errors;
    const sPicture world = demo_capture::Read(run.Frames().front());
    ASSERT_GE(world.width, 640);
    EXPECT_FALSE(MenuFrame(world.AtGui(0.5f, 0.4f))) << "the world before the pause";
    EXPECT_FALSE(MenuFrame(world.AtGui(0.84f, 0.62f))) << "the world before the pause";

    // The last frame with the menu (the scene's termination blacks out the very last ones).
    sPicture menu;
    for (auto frame = run.Frames().rbegin(); frame != run.Frames().rend(); ++frame) {
        menu = demo_capture::Read(*frame);
        // The world still shows to the left of the menu (the scene's end darkens all of it).
        if (menu.width > 0 && MenuFrame(menu.AtGui(0.345f, 0.5f)) && !MenuFrame(menu.AtGui(0.15f, 0.5f))) break;
    }
    ASSERT_TRUE(MenuFrame(menu.AtGui(0.345f, 0.5f))) << "no frame of the pause menu";
    // The menu's frame in the middle, the objectives' frame to its right, the world to its left.
    for (const auto& [x, y] :
         {std::pair{0.36f, 0.33f}, std::pair{0.64f, 0.72f}, std::pair{0.7f, 0.35f}, std::pair{0.96f, 0.72f}})
        EXPECT_TRUE(MenuFrame(menu.AtGui(x, y))) << x << ", " << y;
    EXPECT_FALSE(MenuFrame(menu.AtGui(0.15f, 0.5f)));
    // "Resume" (the first entry, highlighted) is drawn in yellow, "Restart mission" (the fifth) in
    // light grey.
    EXPECT_GT(Brightest(menu, 0.36f, 0.55f, 0.6f, 0.595f), 450) << "the entry's text";
    EXPECT_LT(Brightest(menu, 0.36f, 0.55f, 0.6f, 0.595f, true), 20);
    EXPECT_GT(Brightest(menu, 0.36f, 0.33f, 0.6f, 0.375f, true), 100);
    // The help line along the bottom names the buttons.
    EXPECT_GT(Brightest(menu, 0.03f, 0.9f, 0.3f, 0.95f), 500);
}
