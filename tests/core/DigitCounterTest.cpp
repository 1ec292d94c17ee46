#include "core/DigitCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The digit position a wheel shows: 0 at digit 0, 9.5 half-way from 9 to 0 and so on, read back
// from its texture window over a strip of twelve cells from v = 0 to v = 12.
float ShownDigit(const cDigitWheel& wheel) {
    return 10.0f - wheel.texCoords[0][1];
}

cDigitCounter MakeCounter() {
    cDigitCounter counter(4);
    for (int32_t i = 0; i < 4; ++i) {
        cDigitWheel& wheel = counter.Wheel(i);
        wheel.left = static_cast<float>(i);
        wheel.right = static_cast<float>(i) + 1.0f;
        wheel.top = 0.0f;
        wheel.bottom = 12.0f;
    }
    return counter;
}

TEST(DigitCounter, WheelsTurnLikeAnOdometer) {
    cDigitCounter counter = MakeCounter();
    counter.SetShown(129.5f);
    EXPECT_FLOAT_EQ(ShownDigit(counter.Wheel(0)), 9.5f);
    EXPECT_FLOAT_EQ(ShownDigit(counter.Wheel(1)), 2.5f);
    EXPECT_FLOAT_EQ(ShownDigit(counter.Wheel(2)), 1.0f);
    EXPECT_FLOAT_EQ(ShownDigit(counter.Wheel(3)), 0.0f);
    const cDigitWheel& units = counter.Wheel(0);
    EXPECT_FLOAT_EQ(units.texCoords[1][0], 1.0f); // right edge
    EXPECT_FLOAT_EQ(units.texCoords[2][1], units.texCoords[0][1] + 1.0f);
    EXPECT_FLOAT_EQ(units.texCoords[3][0], 0.0f);

    counter.SetShown(-100.25f); // negative values show their absolute value
    EXPECT_FLOAT_EQ(ShownDigit(counter.Wheel(0)), 0.25f);
    EXPECT_FLOAT_EQ(ShownDigit(counter.Wheel(1)), 0.0f);
    EXPECT_FLOAT_EQ(ShownDigit(counter.Wheel(2)), 1.0f);
    EXPECT_FLOAT_EQ(ShownDigit(counter.Wheel(3)), 0.0f);

    // Values that cannot be converted to whole hundredths are clamped, never converted blindly.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3e38f}) {
        counter.SetShown(bad);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_TRUE(std::isfinite(ShownDigit(counter.Wheel(i))));
    }
}

TEST(DigitCounter, FollowsTheTargetWithDamping) {
    cDigitCounter counter = MakeCounter();
    counter.Update(0.4f, 0.1f); // the first call jumps to the rounded target
    EXPECT_TRUE(counter.Started());
    EXPECT_EQ(counter.Shown(), 0.0f);
    counter.Update(1000.0f, 0.25f);
    EXPECT_FLOAT_EQ(counter.Speed(), 875.0f);
    EXPECT_FLOAT_EQ(counter.Shown(), 875.0f);
    EXPECT_FLOAT_EQ(ShownDigit(counter.Wheel(2)), 8.0f);
    // Half a step (k = 0.5) with the speed it has: (875 + 0.5 x ((1000 - 875) - 875)) x 0.875 = 437.5,
    // and the shown value moves half of that.
    counter.Update(1000.0f, 0.125f);
    EXPECT_FLOAT_EQ(counter.Speed(), 437.5f);
    EXPECT_FLOAT_EQ(counter.Shown(), 1093.75f);
    for (int32_t frame = 0; frame < 200; ++frame)
        counter.Update(1000.0f, 0.25f);
    EXPECT_NEAR(counter.Shown(), 1000.0f, 0.01f);
}

} // namespace
