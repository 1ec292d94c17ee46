// The two-digit counters: the first value shows at once, later values roll towards theirs with a
// velocity that follows the gap by 4 x dt and loses an eighth each frame.
#include "gui/elements/DigitDisplay.h"

#include "gui/elements/GuiIcon.h"

#include <gtest/gtest.h>

namespace {

// A digit icon: ten states, one for each digit.
void AddDigits(cGuiIcon& icon) {
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int32_t i = 0; i < 10; ++i)
        icon.AddState(cString("digits"), uv, nullptr, nullptr);
}

} // namespace

TEST(DigitDisplayTest, TheFirstValueShowsAtOnceAndLaterOnesEase) {
    cGuiIcon tens;
    cGuiIcon units;
    AddDigits(tens);
    AddDigits(units);
    cDigitDisplay display(&tens, &units);
    display.SetValue(7.6f, 0.1f);
    EXPECT_EQ(display.Shown(), 8);
    EXPECT_EQ(tens.GetCurrentState(), 0);
    EXPECT_EQ(units.GetCurrentState(), 8);

    // e = 0.4: velocity (0 + 0.4 x 12.4) x 0.875 = 4.34, shown 7.6 + 0.4 x 4.34.
    display.SetValue(20.0f, 0.1f);
    EXPECT_NEAR(display.ShownValue(), 9.336f, 1e-4f);
    EXPECT_EQ(units.GetCurrentState(), 9);
    // Then velocity (4.34 + 0.4 x (10.664 - 4.34)) x 0.875.
    display.SetValue(20.0f, 0.1f);
    const float velocity = (4.34f + 0.4f * (20.0f - 9.336f - 4.34f)) * 0.875f;
    EXPECT_NEAR(display.ShownValue(), 9.336f + 0.4f * velocity, 1e-4f);
    // 9.336 + 0.4 x 6.011 = 11.74.
    EXPECT_EQ(tens.GetCurrentState(), 1);
    EXPECT_EQ(units.GetCurrentState(), 2);

    // Told to, the next value shows directly again; a long frame eases by at most the whole gap.
    display.ShowNextDirectly();
    display.SetValue(42.0f, 0.1f);
    EXPECT_EQ(display.Shown(), 42);
    display.SetValue(50.0f, 2.0f);
    EXPECT_NEAR(display.ShownValue(), 42.0f + 8.0f * 0.875f, 1e-4f);
}

TEST(DigitDisplayTest, TheDigitsShowWhatTheyCanHold) {
    cGuiIcon tens;
    cGuiIcon units;
    AddDigits(tens);
    AddDigits(units);
    cDigitDisplay display(&tens, &units);
    display.SetValue(250.0f, 0.1f);
    EXPECT_EQ(display.Shown(), 99);
    display.ShowNextDirectly();
    display.SetValue(-3.0f, 0.1f);
    EXPECT_EQ(display.Shown(), 0);
    EXPECT_EQ(tens.GetCurrentState(), 0);
    // A missing icon is skipped.
    cDigitDisplay single(nullptr, &units);
    single.SetValue(37.0f, 0.1f);
    EXPECT_EQ(units.GetCurrentState(), 7);
}
