// Conversions between floats and 16-bit halves: exact values, rounding, the ends of the range.
#include "platform/graphics/HalfFloat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace platform;

TEST(HalfFloatTest, FloatsRoundToTheNearestHalfAndEveryHalfComesBackExactly) {
    struct sCase {
        float value;
        uint16_t half;
    };
    const sCase cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {0.5f, 0x3800},
        {65504.0f, 0x7BFF}, // the largest half
        {65520.0f, 0x7C00}, // halfway past it rounds to infinity
        {1e6f, 0x7C00},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
        {6.103515625e-05f, 0x0400},      // the smallest normal half
        {5.9604645e-08f, 0x0001},        // the smallest subnormal
        {2.98023224e-08f, 0x0000},       // half of it: ties to even, 0
        {4.4703484e-08f, 0x0001},        // three quarters of it
        {1.0f + 1.0f / 2048.0f, 0x3C00}, // a tie rounds to the even mantissa
        {1.0f + 3.0f / 2048.0f, 0x3C02},
        {1.0f + 1.0f / 1024.0f, 0x3C01},
        {1e-10f, 0x0000},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FloatToHalf(c.value), c.half);
    }
    EXPECT_EQ(FloatToHalf(std::numeric_limits<float>::quiet_NaN()) & 0x7C00, 0x7C00);
    EXPECT_NE(FloatToHalf(std::numeric_limits<float>::quiet_NaN()) & 0x3FF, 0);

    // Every finite half survives the round trip bit for bit.
    for (uint32_t h = 0; h < 0x10000; ++h) {
        const uint16_t half = static_cast<uint16_t>(h);
        const float value = platform::HalfToFloat(half);
        if ((half & 0x7C00) == 0x7C00) {
            EXPECT_EQ(std::isnan(value), (half & 0x3FF) != 0);
            continue;
        }
        ASSERT_EQ(FloatToHalf(value), half) << std::hex << h;
    }
    EXPECT_EQ(platform::HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(platform::HalfToFloat(0x3555), 0.333251953125f);

    const float in[3] = {1.0f, -0.5f, 2.0f};
    uint16_t halves[3];
    float out[3];
    Float32To16Array(halves, in, 3);
    Float16To32Array(out, halves, 3);
    EXPECT_EQ(halves[1], 0xB800);
    EXPECT_EQ(out[2], 2.0f);
}
