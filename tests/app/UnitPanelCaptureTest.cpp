// The unit panel drawn over the demo mission: run through SDL's offscreen driver with continuous
// screen capture switched on by a scripted F11, the captured frames show the escort, the player's
// first unit, in the bottom left corner: its name, the own side's flag, its health bar at 0.958
// after the mission's opening hit of 100 and the crew's patch of half of it (1,150 of 1,200 hit
// points), and the weapon text "No weapon" above.
#include "support/DemoCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

using demo_capture::B;
using demo_capture::G;
using demo_capture::R;
using demo_capture::sPicture;

namespace {

// The layout's colours: the healthy bar's green (drawn opaque, so exactly its colour: the yard's
// checker behind is green too), the dark grey track, the own side's blue flag and the weapon
// text's cyan.
bool Healthy(uint32_t p) {
    return std::abs(R(p) - 51) < 8 && std::abs(G(p) - 217) < 8 && std::abs(B(p) - 64) < 8;
}
bool Track(uint32_t p) {
    return R(p) > 45 && R(p) < 90 && std::abs(R(p) - G(p)) < 10 && std::abs(R(p) - B(p)) < 10;
}
bool OwnFlag(uint32_t p) {
    return B(p) > 200 && R(p) < 110 && G(p) > 80 && G(p) < 150;
}
bool WeaponText(uint32_t p) {
    return B(p) > 170 && G(p) > 170 && R(p) < 170;
}
bool NameText(uint32_t p) {
    return R(p) > 200 && G(p) > 200 && B(p) > 200;
}

int Count(const sPicture& picture, float left, float top, float right, float bottom, bool (*test)(uint32_t)) {
    int count = 0;
    for (auto y = static_cast<int32_t>(top * picture.height); y < bottom * picture.height; ++y)
        for (auto x = static_cast<int32_t>(left * picture.width); x < right * picture.width; ++x)
            count += test(picture.At(x, y)) ? 1 : 0;
    return count;
}

} // namespace

TEST(UnitPanelCaptureTest, TheEscortsPanelShowsItsNameFlagHealthAndWeaponText) {
    const demo_capture::cCaptureRun run(104);
    ASSERT_EQ(run.Result().status, 0) << run.Result().errors;
    ASSERT_GE(run.Frames().size(), 2u) << run.Result().errors;
    const sPicture picture = demo_capture::Read(run.Frames().front());
    ASSERT_GE(picture.width, 640);
    ASSERT_EQ(picture.width * 3, picture.height * 4) << "the panel's places are those of a 4:3 picture";

    // The bars' row: the green healthy bar from the bar's left end for 1150 / 1200 of its 0.2 width
    // (the mission's hit of 100, half of it patched at once), then the dark track to its right end.
    const float row = 0.915f + 0.009f;
    int first = -1, last = -1;
    for (auto x = static_cast<int32_t>(0.06f * picture.width); x < picture.width * 0.3f; ++x)
        if (Healthy(picture.At(x, static_cast<int32_t>(row * picture.height)))) {
            if (first < 0) first = x;
            last = x;
        }
    ASSERT_GE(first, 0) << "no healthy bar";
    const float w = static_cast<float>(picture.width);
    // The bar's left end is filtered into the track over two pixels, whose blend is not yet the
    // healthy colour.
    EXPECT_NEAR(first / w, 0.075f, 3.0f / w);
    EXPECT_NEAR((last + 1 - first) / w, 0.2f * (1150.0f / 1200.0f), 2.0f / w);
    EXPECT_TRUE(Track(picture.AtGui(0.27f, row))) << "the track shows where the health is gone";
    EXPECT_TRUE(Track(picture.AtGui(0.273f, row)));
    EXPECT_FALSE(Track(picture.AtGui(0.262f, row))) << "the healthy bar reaches past 0.26";
    EXPECT_FALSE(Track(picture.AtGui(0.285f, row))) << "the track ends with the bar";

    // The flag of party 0, the escort's side, left of the bars (a flag on its pole, not a filled
    // square: about a third of its box); the other side's flag is hidden.
    const double flagBox = 0.036 * 0.036 * w * picture.height;
    const int flag = Count(picture, 0.03f, 0.905f, 0.066f, 0.941f, OwnFlag);
    EXPECT_GT(flag, 0.2 * flagBox);
    EXPECT_LT(flag, 0.6 * flagBox);
    // The unit's name in white above the bars, the weapon text in cyan above the name.
    EXPECT_GT(Count(picture, 0.03f, 0.85f, 0.33f, 0.89f, NameText), 20);
    EXPECT_GT(Count(picture, 0.024f, 0.805f, 0.38f, 0.845f, WeaponText), 20);
}
