// The tactical map drawn over the demo mission: run through SDL's offscreen driver with continuous
// screen capture, the map key opens the map on the escort. Before it the frames show the world; after
// it the map's own scene: its sea all round the escort in the middle, the pointer on the cursor there,
// the escort's popup frame opening down and to the right of it, the filter panel at the bottom, the
// units' models in their side's colour and their weapon ranges' rings; the island's land in the sea,
// small at the widest level and large at the closest after the wheel zooms in.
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

// The map's sea: its shader's blue (0.06, 0.22, 0.36).
bool Sea(uint32_t p) {
    return std::abs(R(p) - 15) < 8 && std::abs(G(p) - 56) < 8 && std::abs(B(p) - 92) < 8;
}

} // namespace

TEST(MapCaptureTest, TheMapShowsItsSeaThePointerAndTheEscortsPopup) {
    // The map key (M, code 50) at frame 150, once the mission runs its units.
    const demo_capture::cCaptureRun run(170, "", "150 keyboard 50 1\n151 keyboard 50 0\n");
    ASSERT_EQ(run.Result().status, 0) << run.Result().errors;
    ASSERT_GE(run.Frames().size(), 20u) << run.Result().errors;
    const sPicture world = demo_capture::Read(run.Frames().front());
    ASSERT_GE(world.width, 640);
    EXPECT_FALSE(Sea(world.AtGui(0.25f, 0.25f))) << "the world's sky before the map opens";

    // The last frame that shows the map (the scene's termination blacks out the very last ones). The
    // mission's deadline panel and objective box stand across the top of the screen, over the map
    // too, down to about a quarter of its height: the sea is looked for below them.
    sPicture map;
    for (auto frame = run.Frames().rbegin(); frame != run.Frames().rend(); ++frame) {
        map = demo_capture::Read(*frame);
        if (map.width > 0 && Sea(map.AtGui(0.25f, 0.32f))) break;
    }
    ASSERT_TRUE(Sea(map.AtGui(0.25f, 0.32f))) << "no frame of the map";
    // Each place is looked at in nine points a hundredth apart: the units' weapon-range rings cross
    // the sea as thin pale lines, wherever the units have sailed to by this frame.
    const auto mostlySea = [&map](float x, float y) {
        int32_t sea = 0;
        for (int32_t i = -1; i <= 1; ++i)
            for (int32_t j = -1; j <= 1; ++j)
                if (Sea(map.AtGui(x + 0.01f * static_cast<float>(i), y + 0.01f * static_cast<float>(j)))) ++sea;
        return sea >= 6;
    };
    for (const auto& [x, y] : {std::pair{0.1f, 0.1f}, std::pair{0.8f, 0.32f}, std::pair{0.25f, 0.75f}})
        EXPECT_TRUE(mostlySea(x, y)) << x << ", " << y << ": " << R(map.AtGui(x, y)) << " " << G(map.AtGui(x, y))
                                     << " " << B(map.AtGui(x, y));
    // The pointer sits on the cursor in the middle, the hovered escort's popup frame below and to the
    // right of it (corner 0), darker than the sea.
    // The pointer: white below and to the right of its tip on the cursor.
    int32_t white = 0;
    for (int32_t y = 0; y < map.height / 50; ++y)
        for (int32_t x = 0; x < map.width / 60; ++x) {
            const uint32_t p = map.At(map.width / 2 + x, map.height / 2 + y);
            if (R(p) > 200 && G(p) > 200 && B(p) > 200) ++white;
        }
    EXPECT_GT(white, 10) << "the pointer";
    const uint32_t popup = map.AtGui(0.6f, 0.57f);
    EXPECT_FALSE(Sea(popup));
    EXPECT_LT(B(popup), 80) << "the popup frame";
    EXPECT_TRUE(Sea(map.AtGui(0.4f, 0.45f))) << "nothing up and left of the cursor";
    // The filter panel across the bottom.
    EXPECT_FALSE(Sea(map.AtGui(0.5f, 0.93f)));
    // The player's fighters and ships as models in the side's colours ("us" and "usAI" of the map's
    // unit colours), and the weapon ranges as light rings over the sea.
    int32_t sidePixels = 0;
    int32_t ringPixels = 0;
    for (const uint32_t p : map.pixels) {
        const bool us = std::abs(R(p) - 60) < 25 && std::abs(G(p) - 110) < 25 && std::abs(B(p) - 230) < 25;
        const bool usAi = std::abs(R(p) - 90) < 25 && std::abs(G(p) - 140) < 25 && std::abs(B(p) - 230) < 25;
        if (us || usAi) ++sidePixels;
        if (R(p) > 150 && G(p) > 160 && B(p) > 170 && std::abs(R(p) - B(p)) < 60) ++ringPixels;
    }
    EXPECT_GT(sidePixels, 100) << "unit models in the side's colour";
    EXPECT_GT(ringPixels, 2000) << "range rings";
}

namespace {

// The island's land on the map: its grass, or the sand round it. The friendly order arrows are a
// brighter green (their green channel above 200) and are not land.
bool Land(uint32_t p) {
    const bool grass = G(p) > R(p) + 20 && G(p) > B(p) + 20 && G(p) < 180;
    const bool sand = R(p) > 200 && G(p) > 200 && B(p) > 140 && B(p) < 200;
    return grass || sand;
}

int32_t LandIn(const sPicture& picture, float left, float top, float right, float bottom) {
    int32_t count = 0;
    for (int32_t y = static_cast<int32_t>(top * picture.height); y < static_cast<int32_t>(bottom * picture.height); ++y)
        for (int32_t x = static_cast<int32_t>(left * picture.width); x < static_cast<int32_t>(right * picture.width);
             ++x)
            if (Land(picture.At(x, y))) ++count;
    return count;
}

} // namespace

TEST(MapCaptureTest, TheIslandShowsAtTheWidestLevelAndFillsTheViewAtTheClosest) {
    // The map opens at frame 150 at its widest level here (1: demo01's 12000 x 12000 playfield is
    // 17600 wide); two notches of the wheel turned up zoom in to level 3 (3000 wide) about
    // the cursor on the escort.
    const demo_capture::cCaptureRun run(200, "",
                                        "150 keyboard 50 1\n151 keyboard 50 0\n165 mouse 10 1\n175 mouse 10 1\n");
    ASSERT_EQ(run.Result().status, 0) << run.Result().errors;
    size_t opened = 0;
    // Looked for below the hint box at the upper right, which covers the sea above 0.25.
    while (opened < run.Frames().size() && !Sea(demo_capture::Read(run.Frames()[opened]).AtGui(0.8f, 0.32f)))
        ++opened;
    ASSERT_LT(opened + 40, run.Frames().size()) << "no frame of the map";

    // Level 1: the island, 600 west and 600 north of the escort, is a small patch up and left of the
    // cursor; the sea all round; the escort's popup open. Its land (about 650 by 550 m) at 17.2 m a
    // pixel is some 950 pixels, partly under its headquarters' marker and the rings; the model's
    // whole 1,125 m tile, its sea floor included, would be 4,300.
    const sPicture wide = demo_capture::Read(run.Frames()[opened + 8]);
    ASSERT_GT(wide.width, 0);
    EXPECT_GT(LandIn(wide, 0.42f, 0.40f, 0.51f, 0.52f), 150);
    EXPECT_LT(LandIn(wide, 0.42f, 0.40f, 0.51f, 0.52f), 2000) << "the land, not the model's tile";
    EXPECT_EQ(LandIn(wide, 0.24f, 0.1f, 0.35f, 0.3f), 0) << "right of the map hint's box at the upper left, sea";
    for (const auto& [x, y] : {std::pair{0.1f, 0.1f}, std::pair{0.8f, 0.32f}, std::pair{0.25f, 0.75f}})
        EXPECT_TRUE(Sea(wide.AtGui(x, y))) << x << ", " << y;
    EXPECT_LT(B(wide.AtGui(0.6f, 0.57f)), 80) << "the popup frame";

    // Level 3 (2.93 m a pixel): the same island nearly six times as wide in the upper left, its land
    // some 32,000 pixels less what the objective box and the markers cover, where the model's tile
    // would be 147,000; the sea round it; the popup stays beside the cursor.
    const sPicture close = demo_capture::Read(run.Frames()[opened + 40]);
    ASSERT_GT(close.width, 0);
    EXPECT_GT(LandIn(close, 0.12f, 0.0f, 0.48f, 0.48f), 8000);
    EXPECT_LT(LandIn(close, 0.12f, 0.0f, 0.48f, 0.48f), 45000) << "the land, not the model's tile";
    EXPECT_TRUE(Sea(close.AtGui(0.75f, 0.3f)));
    EXPECT_TRUE(Sea(close.AtGui(0.1f, 0.65f))) << "sea below and left of the island";
    EXPECT_LT(B(close.AtGui(0.6f, 0.57f)), 80) << "the popup frame";
}
