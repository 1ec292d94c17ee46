// The game run without a display draws through SDL's offscreen driver; a scripted F11 in the
// mission switches continuous screen capture on, and every captured frame carries the frame-rate
// display's localised text in the top left corner.
#include "support/DemoCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// A capture with unsigned sizes, as the pixel loops below count.
struct sPicture {
    std::vector<uint32_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
};

sPicture Read(const std::string& path) {
    demo_capture::sPicture read = demo_capture::Read(path);
    return {std::move(read.pixels), static_cast<uint32_t>(read.width), static_cast<uint32_t>(read.height)};
}

// The display's pale yellow text: bright in red and green, well below them in blue (the sky and
// the clouds behind it are not yellow).
bool TextPixel(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 150 && g > 150 && b + 60 < r;
}

int BrightPixels(const sPicture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
    int count = 0;
    for (uint32_t y = top; y < bottom && y < picture.height; ++y)
        for (uint32_t x = left; x < right && x < picture.width; ++x)
            count += TextPixel(picture.pixels[y * picture.width + x]);
    return count;
}

// The same text pixels in the rectangle of both pictures, whatever the world draws behind them:
// the glyphs' smoothed edges blend with what lies behind, so a few edge pixels may count as text
// on one background and not on the other.
bool SameText(const sPicture& a, const sPicture& b, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
    int differing = 0;
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x < right; ++x)
            differing += TextPixel(a.pixels[y * a.width + x]) != TextPixel(b.pixels[y * b.width + x]) ? 1 : 0;
    return differing <= 6;
}

} // namespace

TEST(FpsDisplayCaptureTest, ScreenCaptureOfTheDemoMissionShowsTheFrameRateTextOnEveryFrame) {
    // F11 pressed for one frame well inside the 100 frames of the mission.
    // The free camera keeps the view (without the switch the escort's bridge camera takes it).
    const demo_capture::cCaptureRun run(100, "freecam");
    ASSERT_EQ(run.Result().status, 0) << run.Result().errors;
    const std::vector<std::string>& frames = run.Frames();
    ASSERT_GE(frames.size(), 10u) << run.Result().errors;
    EXPECT_EQ(std::filesystem::path(frames.front()).filename(), "scr0000.png");

    const sPicture first = Read(frames.front());
    const sPicture last = Read(frames.back());
    ASSERT_GE(first.width, 640u);
    ASSERT_GE(first.height, 480u);
    ASSERT_EQ(last.width, first.width);
    ASSERT_EQ(last.height, first.height);
    for (const sPicture* picture : {&first, &last}) {
        // "FPS:" and the rate in the top left corner; nothing of the text beyond it, up to the
        // HUD's deadline panel at the top centre (from 0.35 of the width).
        EXPECT_GT(BrightPixels(*picture, 8, 4, 70, 24), 40);
        EXPECT_EQ(BrightPixels(*picture, 120, 0, static_cast<uint32_t>(picture->width * 0.34), 30), 0);
    }
    // The view starts at the scene's free-camera position on the island's summit, looking north
    // over the island's slopes. The sky fills the top of the picture: blue above the horizon, or the white
    // of the low cloud in the north; never the magenta and black that stand in for a missing texture.
    // The free camera only moves the view: the escort stays the controlled unit, so its HUD stands
    // over the sky too (the support-points box and bar at the top centre, 0.375 to 0.625 of the
    // width, and the minimap from 0.75 at the top right), and the objective's message box below the
    // bar (0.2 to 0.59 of the width). The sky is measured beside them.
    const auto share = [&first](uint32_t top, uint32_t bottom, std::initializer_list<std::pair<double, double>> bands,
                                auto&& test) {
        int count = 0, all = 0;
        for (const auto& [left, right] : bands)
            for (uint32_t y = top; y < bottom; ++y)
                for (auto x = static_cast<uint32_t>(first.width * left); x < first.width * right; ++x, ++all) {
                    const uint32_t p = first.pixels[y * first.width + x];
                    count += test(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                  static_cast<int>(p & 0xFF))
                                 ? 1
                                 : 0;
                }
        return all ? static_cast<double>(count) / all : 0.0;
    };
    const auto sky = [](int r, int g, int b) { return b > r + 40 && b > 150; };
    const auto cloud = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200 && b < r + 40; };
    const uint32_t h = first.height;
    const std::initializer_list<std::pair<double, double>> besideHud = {{0.0, 0.19}, {0.64, 0.74}};
    const std::initializer_list<std::pair<double, double>> across = {{0.0, 1.0}};
    EXPECT_EQ(share(40, h * 3 / 10, across, [](int r, int g, int b) { return r > 200 && b > 200 && g < 60; }), 0.0);
    EXPECT_GT(share(40, h * 3 / 10, besideHud, [&](int r, int g, int b) { return sky(r, g, b) || cloud(r, g, b); }),
              0.9);
    EXPECT_GT(share(40, h * 3 / 10, besideHud, sky), 0.5);
    // The cloud is lit white; unlit it would be grey, and without it there is only blue. It stands
    // between the support-points box and the minimap.
    EXPECT_GT(share(40, h * 3 / 10, {{0.64, 0.74}}, cloud), 0.05);
    // Below the horizon the sea, deep blue-green and darker than the sky, then the island's far
    // slopes with their bushes.
    EXPECT_GT(share(h * 36 / 100, h * 46 / 100, across,
                    [](int r, int g, int b) { return b > r + 30 && g > r + 20 && b < 200; }),
              0.9);
    EXPECT_GT(share(h * 50 / 100, h * 56 / 100, across, [](int r, int g, int b) { return g > r + 30 && g > b + 20; }),
              0.2);
    EXPECT_GT(share(h * 50 / 100, h * 56 / 100, across,
                    [](int r, int g, int b) { return g > 120 && g > r + 60 && g > b + 60; }),
              0.01);
    // No test pattern stands on the summit: nowhere in the foreground is a dim pure red, green or
    // blue, as a shadowed checker would show.
    const auto dimShare = [&first](double left, double top, double right, double bottom) {
        int count = 0, all = 0;
        for (auto y = static_cast<uint32_t>(first.height * top); y < first.height * bottom; ++y)
            for (auto x = static_cast<uint32_t>(first.width * left); x < first.width * right; ++x, ++all) {
                const uint32_t p = first.pixels[y * first.width + x];
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                count += (r >= 50 && r <= 115 && g < 30 && b < 12) || (b >= 40 && b <= 95 && r < 12 && g < 30) ? 1 : 0;
            }
        return all ? static_cast<double>(count) / all : 0.0;
    };
    EXPECT_LT(dimShare(0.05, 0.6, 0.95, 0.98), 0.005) << "no checker in front";
    // The label is the same text, in the same place, on the first and the last frame.
    EXPECT_TRUE(SameText(first, last, 8, 4, 44, 24));
}
