#include "core/math/Scalar.h"
#include "core/math/Vector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Scalar, AngleWrapEdgeValues) {
    struct Case {
        float a, b;
        bool sum;
        float expected;
    };
    const Case cases[] = {
        {-3.0f, 3.5f, false, -0.2168145f}, // -6.5 + 2 pi
        {kPi, 0.0f, true, kPi},            // pi stays pi
        {-kPi, 0.0f, true, kPi},           // -pi becomes pi
        {0.0f, 0.0f, true, 0.0f},
        {3.0f, 1.0f, true, 4.0f - kTwoPi},
        {-3.0f, -1.0f, true, -4.0f + kTwoPi},
        {20.0f, 0.0f, true, ((20.0f - kTwoPi) - kTwoPi) - kTwoPi}, // stepped in float
    };
    for (const Case& c : cases) {
        const float got = c.sum ? AngleSum(c.a, c.b) : AngleDiff(c.a, c.b);
        EXPECT_FLOAT_EQ(got, c.expected) << c.a << (c.sum ? " + " : " - ") << c.b;
    }
}

TEST(Scalar, AngleWrapOfHugeAndNonFiniteAnglesEnds) {
    // Beyond 2^25 adding 2 pi no longer changes a float: a plain stepping loop would never end.
    const float huge[] = {1.0e6f, -3.0e7f, 1025.0f, -5000.5f, 1.0e20f, -1.0e30f, std::numeric_limits<float>::max()};
    for (float a : huge) {
        const float wrapped = AngleSum(a, 0.0f);
        EXPECT_GT(wrapped, -kPi) << a;
        EXPECT_LE(wrapped, kPi) << a;
        if (std::fabs(a) > 1e8f) continue; // past this, the direction of a float angle means nothing
        EXPECT_NEAR(std::cos(wrapped), std::cos(static_cast<double>(a)), 1e-5) << a;
        EXPECT_NEAR(std::sin(wrapped), std::sin(static_cast<double>(a)), 1e-5) << a;
    }
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(AngleSum(inf, 0.0f), inf);
    EXPECT_EQ(AngleDiff(0.0f, inf), -inf);
    EXPECT_TRUE(std::isnan(AngleSum(std::nanf(""), 1.0f)));
}

TEST(Scalar, MinMaxClampLerpTan) {
    // Equal arguments give the second one: visible with the two zeros.
    EXPECT_TRUE(std::signbit(FloatMin(0.0f, -0.0f)));
    EXPECT_FALSE(std::signbit(FloatMin(-0.0f, 0.0f)));
    EXPECT_TRUE(std::signbit(FloatMax(0.0f, -0.0f)));
    EXPECT_EQ(FloatMin(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(FloatMax(1.0f, 2.0f), 2.0f);

    EXPECT_EQ(Clamp(5.0f, 3.0f, 2.0f), 2.0f);
    EXPECT_EQ(Clamp(1.0f, 3.0f, 2.0f), 3.0f); // lo is tested first
    EXPECT_EQ(ClampRange(0.5f, 0.0f, 1.0f), 0.5f);
    float v = -4.0f;
    ClampInPlace(v, -1.0f, 1.0f);
    EXPECT_EQ(v, -1.0f);

    EXPECT_EQ(Lerp(2.0f, 4.0f, 1.5f), 5.0f); // not clamped
    EXPECT_FLOAT_EQ(Tan(0.5f), std::tan(0.5f));
}

TEST(Vector2, HeadingAndLength) {
    struct Case {
        cVector2 v;
        float heading;
    };
    const Case cases[] = {
        {{0, 1}, 0.0f},
        {{1, 0}, kHalfPi},
        {{0, -1}, kPi},
        {{-1, 0}, 3.0f * kHalfPi},
        {{0, 0}, kHalfPi},
        {{1, 1}, kHalfPi / 2},
        {{-1, 1}, kTwoPi - kHalfPi / 2},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.v.Heading(), c.heading) << c.v.x << ", " << c.v.y;

    EXPECT_EQ((cVector2{1e-6f, 0}).Length(), 0.0f); // squared length 1e-12 counts as zero
    EXPECT_FLOAT_EQ((cVector2{3, 4}).Length(), 5.0f);
    EXPECT_GT((cVector2{1e-4f, 0}).Length(), 0.0f);
}
