// The cut-scene screens' letterbox bars: their speeds in and out, reversals from the height they
// stand at (never from above the full height), the closed height of -0.01 and a new opening from 0.
#include "screens/Letterbox.h"

#include <gtest/gtest.h>

TEST(Letterbox, BarsOpenAndCloseAtTheirSpeedsAndReverseFromWhereTheyStand) {
    GLetterbox bars;
    bars.Create();
    bars.barTarget = 0.14f;
    // Each row: what happens, then the height and whether the bars still move in or out.
    enum Do { kStep, kShow, kHide, kShowAtOnce };
    const struct {
        Do action;
        float dt;
        float height;
        bool opening;
        bool closing;
    } rows[] = {
        {kShow, 0.0f, 0.0f, true, false},
        {kStep, 1.0f, 0.0625f, true, false},
        // Hidden while opening: it closes from 0.0625 at 0.05 a second.
        {kHide, 0.0f, 0.0625f, false, true},
        {kStep, 1.0f, 0.0125f, false, true},
        // Shown while closing: it opens again from there.
        {kShow, 0.0f, 0.0125f, true, false},
        {kStep, 1.0f, 0.075f, true, false},
        {kStep, 1.0f, 0.1375f, true, false},
        // Past the full height it stops there.
        {kStep, 1.0f, 0.14f, false, false},
        {kHide, 0.0f, 0.14f, false, true},
        // 0.14 takes 2.8 s to close; below 0 the bars stand at -0.01, hidden.
        {kStep, 2.75f, 0.0025f, false, true},
        {kStep, 0.1f, -0.01f, false, false},
        {kStep, 1.0f, -0.01f, false, false},
        // A new opening starts from 0, not from -0.01.
        {kShow, 0.0f, 0.0f, true, false},
        {kShowAtOnce, 0.0f, 0.14f, true, false},
        {kStep, 0.02f, 0.14f, false, false},
    };
    int32_t row = 0;
    for (const auto& r : rows) {
        switch (r.action) {
        case kStep:
            bars.Step(r.dt);
            break;
        case kShow:
            bars.Show();
            break;
        case kHide:
            bars.Hide();
            break;
        case kShowAtOnce:
            bars.ShowAtOnce();
            break;
        }
        EXPECT_NEAR(bars.barHeight, r.height, 1e-5f) << "row " << row;
        EXPECT_EQ(bars.opening, r.opening) << "row " << row;
        EXPECT_EQ(bars.closing, r.closing) << "row " << row;
        ++row;
    }
    // Hidden from above the full height, the bars close from the full height.
    bars.barHeight = 0.3f;
    bars.Hide();
    EXPECT_FLOAT_EQ(bars.barHeight, 0.14f);
}
