// The frame-rate display counts frames against wall time: the game hands it a frame time capped at
// 0.05 s, and on a slow machine that capped time would make the display read 20 whatever the real
// rate.
#include "screens/FpsDisplay.h"

#include <gtest/gtest.h>

TEST(FpsDisplay, RateIsFramesPerSecondOfWallTimeWhateverTheGameFrameTime) {
    // Each row: the wall time between frames, the game frame time handed over, the rate shown
    // once the first half-second window has passed.
    const struct {
        double wallStep;
        float gameTime;
        int32_t rate;
    } rows[] = {
        // Slow frames under the single-play cap: 4 a second, not the capped 20.
        {0.25, 0.05f, 4},
        // 3.3 frames a second: 2 intervals in 0.6 s.
        {0.3, 0.05f, 3},
        // Fast frames with a fixed step of the fixed-rate switch.
        {1.0 / 64.0, 1.0f / 30.0f, 64},
        {0.1, 0.0f, 10},
    };
    for (const auto& row : rows) {
        double now = 100.0;
        GIFpsDisplay display([&now] { return now; });
        display.Update(row.gameTime); // opens the window
        int32_t frames = 0;
        while (display.Rate() == 0 && frames < 1000) {
            now += row.wallStep;
            display.Update(row.gameTime);
            ++frames;
        }
        EXPECT_EQ(display.Rate(), row.rate) << row.wallStep;
        // The window closed at the first frame at or past 0.5 s of wall time.
        EXPECT_GE(frames * row.wallStep, GIFpsDisplay::kWindow - 1e-9) << row.wallStep;
        EXPECT_LT((frames - 1) * row.wallStep, GIFpsDisplay::kWindow + 1e-9) << row.wallStep;
    }
}

TEST(FpsDisplay, EachWindowCountsOnlyItsOwnFramesAndTheTimeBeforeTheFirstFrameIsNotCounted) {
    double now = 0.0;
    GIFpsDisplay display([&now] { return now; });
    // Ten seconds of loading before the first frame would otherwise dilute the first window.
    now = 10.0;
    display.Update(0.05f);
    for (int32_t i = 0; i < 8; ++i) {
        now += 0.0625;
        display.Update(0.05f);
    }
    EXPECT_EQ(display.Rate(), 16);
    EXPECT_STREQ(display.Key().CStr(), "globals.fps|.: 16");
    // The machine slows down: the next window shows the new rate alone (2 frames in 0.75 s).
    now += 0.375;
    display.Update(0.05f);
    EXPECT_EQ(display.Rate(), 16);
    now += 0.375;
    display.Update(0.05f);
    EXPECT_EQ(display.Rate(), 3);
    EXPECT_STREQ(display.Key().CStr(), "globals.fps|.: 3");
}
