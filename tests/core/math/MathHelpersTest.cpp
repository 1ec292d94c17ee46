#include "core/math/MathHelpers.h"

#include "core/math/Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(MathHelpersTest, ApproachFloatMovesByTheStepAndLandsOnTheTarget) {
    struct cCase {
        float value, target, step;
        float after, returned;
    };
    const cCase cases[] = {
        {0.0f, 10.0f, 3.0f, 3.0f, 10.0f}, // toward a larger target
        {10.0f, 0.0f, 3.0f, 7.0f, 10.0f}, // toward a smaller one
        {1.0f, 1.5f, 2.0f, 1.5f, 0.5f},   // a step past the target lands on it
        {2.0f, 2.0f, 0.0f, 2.0f, 0.0f},   // already there
        {0.0f, 3.0f, 3.0f, 3.0f, 3.0f},   // a step of exactly the distance moves by it
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " -> " + std::to_string(c.target));
        float value = c.value;
        EXPECT_EQ(ApproachFloat(value, c.target, c.step), c.returned);
        EXPECT_EQ(value, c.after);
    }
}

TEST(MathHelpersTest, SafeAsinClampsOutsideTheDomain) {
    EXPECT_EQ(SafeAsin(1.5f), kHalfPi);
    EXPECT_EQ(SafeAsin(-7.0f), -kHalfPi);
    EXPECT_NEAR(SafeAsin(-1.0f), -kHalfPi, 1e-6f);
    EXPECT_NEAR(SafeAsin(1.0f), kHalfPi, 1e-6f);
    for (float x : {-0.99f, -0.5f, 0.0f, 0.3f, 0.999f})
        EXPECT_NEAR(SafeAsin(x), std::asin(x), 2e-6f) << x;
}

TEST(MathHelpersTest, FromEulerAnglesWritesOnlyTheRotationBlock) {
    cMatrix4 m;
    for (auto& row : m.m)
        for (float& v : row)
            v = 7.0f;
    MatrixFromEulerAngles(m, 0.0f, 0.0f, 0.0f);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const float expected = (r < 3 && c < 3) ? (r == c ? 1.0f : 0.0f) : 7.0f;
            EXPECT_EQ(m.m[r][c], expected) << r << "," << c;
        }
    }
    // A positive pitch of a quarter turn points forward straight down.
    MatrixFromEulerAngles(m, kHalfPi, 0.0f, 0.0f);
    EXPECT_NEAR(m.m[2][0], 0.0f, 1e-6f);
    EXPECT_NEAR(m.m[2][1], -1.0f, 1e-6f);
    EXPECT_NEAR(m.m[2][2], 0.0f, 1e-6f);
    // Pitch and bank 0: a pure heading rotation, forward turned from +z toward +x.
    MatrixFromEulerAngles(m, 0.0f, 0.5f, 0.0f);
    cMatrix4 heading;
    MatrixRotationY(heading, 0.5f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m.m[r][c], heading.m[r][c], 1e-6f) << r << "," << c;
}

TEST(MathHelpersTest, EulerAnglesRoundTrip) {
    struct cCase {
        float pitch, heading, bank;
    };
    const cCase cases[] = {
        {0.0f, 0.0f, 0.0f},    {0.3f, 1.2f, -0.4f}, {-1.2f, -2.9f, 2.5f}, {1.5f, 3.0f, -3.0f},
        {-0.7f, 0.01f, 1.57f}, {0.0f, kPi, 0.0f},   {1.0f, -1.0f, 0.5f},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.pitch) + " " + std::to_string(c.heading) + " " + std::to_string(c.bank));
        cMatrix4 m;
        MatrixFromEulerAngles(m, c.pitch, c.heading, c.bank);
        float pitch = 0.0f, heading = 0.0f, bank = 0.0f;
        MatrixToEulerAngles(m, pitch, heading, bank);
        EXPECT_NEAR(pitch, c.pitch, 1e-4f);
        EXPECT_NEAR(AngleDiff(heading, c.heading), 0.0f, 1e-4f);
        EXPECT_NEAR(AngleDiff(bank, c.bank), 0.0f, 1e-4f);
    }
}

TEST(MathHelpersTest, EulerAnglesOfAVerticalForwardRowTakeTheBankAsZero) {
    // Straight down and straight up, heading and bank turn about one axis: the angles read back
    // carry the whole turn in the heading and rebuild the same matrix.
    for (float pitch : {kHalfPi, -kHalfPi}) {
        for (float bank : {0.0f, 0.4f}) {
            SCOPED_TRACE(std::to_string(pitch) + " bank " + std::to_string(bank));
            cMatrix4 m;
            MatrixFromEulerAngles(m, pitch, 1.0f, bank);
            float readPitch = 0.0f, heading = 0.0f, readBank = 1.0f;
            MatrixToEulerAngles(m, readPitch, heading, readBank);
            EXPECT_NEAR(readPitch, pitch, 1e-4f);
            EXPECT_EQ(readBank, 0.0f);
            EXPECT_NEAR(heading, pitch > 0.0f ? 1.0f - bank : 1.0f + bank, 1e-4f);
            cMatrix4 rebuilt;
            MatrixFromEulerAngles(rebuilt, readPitch, heading, readBank);
            for (int r = 0; r < 3; ++r)
                for (int col = 0; col < 3; ++col)
                    EXPECT_NEAR(rebuilt.m[r][col], m.m[r][col], 1e-4f) << r << "," << col;
        }
    }
}

TEST(MathHelpersTest, EulerAnglesIgnoreTheScaleOfTheRows) {
    cMatrix4 m;
    MatrixFromEulerAngles(m, 0.4f, -0.8f, 0.2f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] *= static_cast<float>(r + 2);
    float pitch = 0.0f, heading = 0.0f, bank = 0.0f;
    MatrixToEulerAngles(m, pitch, heading, bank);
    EXPECT_NEAR(pitch, 0.4f, 1e-5f);
    EXPECT_NEAR(heading, -0.8f, 1e-5f);
    EXPECT_NEAR(bank, 0.2f, 1e-5f);
}

} // namespace
