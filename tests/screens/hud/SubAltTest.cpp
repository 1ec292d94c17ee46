// The submarine's gauge: the ordered and the actual depth's needles, the air needle, and the low
// air warning that fades in to 0.6 over 30 frames and then blinks, and goes at 0.2 of air.
#include "screens/hud/SubAlt.h"

#include <gtest/gtest.h>

TEST(SubAltTest, TheNeedlesShowTheOrderedAndTheActualDepthAndTheAir) {
    GISubAlt gauge;
    GISubAlt::sReading reading;
    reading.levels = {0.0f, -10.0f, -30.0f, -60.0f};
    reading.orderedLevel = 3;
    // Halfway between periscope depth and the medium level.
    reading.height = -20.0f;
    reading.air = 0.75f;
    gauge.ShowReading(reading);
    EXPECT_FLOAT_EQ(gauge.destAngle, 13.5f);
    EXPECT_FLOAT_EQ(gauge.depthAngle, -6.0f);
    EXPECT_FLOAT_EQ(gauge.airAngle, 42.0f - 63.0f);
    reading.orderedLevel = 0;
    reading.height = 3.0f;
    gauge.ShowReading(reading);
    EXPECT_FLOAT_EQ(gauge.destAngle, -25.5f);
    EXPECT_FLOAT_EQ(gauge.depthAngle, -25.5f);
}

TEST(SubAltTest, LowAirBlinksTheWarningBetweenNothingAndPointSix) {
    GISubAlt gauge;
    GISubAlt::sReading reading;
    reading.levels = {0.0f, -10.0f, -30.0f, -60.0f};
    reading.air = 0.2f;
    gauge.ShowReading(reading);
    EXPECT_FALSE(gauge.warningShown);
    reading.air = 0.19f;
    for (int frame = 0; frame < 29; ++frame)
        gauge.ShowReading(reading);
    EXPECT_TRUE(gauge.warningShown);
    EXPECT_NEAR(gauge.warningAlpha, 0.58f, 1e-4f);
    EXPECT_FALSE(gauge.warningFalling);
    // The 30th frame reaches the top (within the steps' rounding), the blink turns down.
    gauge.ShowReading(reading);
    gauge.ShowReading(reading);
    EXPECT_TRUE(gauge.warningFalling);
    EXPECT_NEAR(gauge.warningAlpha, 0.6f, 0.021f);
    // Enough air again: the warning goes and its blink starts afresh.
    reading.air = 0.5f;
    gauge.ShowReading(reading);
    EXPECT_FALSE(gauge.warningShown);
    EXPECT_FLOAT_EQ(gauge.warningAlpha, 0.0f);
    EXPECT_FALSE(gauge.warningFalling);
}
