#include "core/math/FloatToInt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
} // namespace

TEST(FloatToInt, Int32Table) {
    struct Case {
        double value;
        int32_t expected;
    };
    const Case cases[] = {
        {kNaN, kMin32},
        {-kNaN, kMin32},
        {kInf, kMax32},
        {-kInf, kMin32},
        {1e30, kMax32},
        {-1e30, kMin32},
        {2147483647.0, kMax32},  // the largest int32 itself
        {2147483647.9, kMax32},  // its fraction dropped
        {2147483648.0, kMax32},  // one past
        {-2147483648.0, kMin32}, // the smallest int32 itself
        {-2147483648.9, kMin32},
        {-2147483649.0, kMin32},
        // The float neighbours of 2^31: the one below converts exactly, 2^31 itself is out.
        {static_cast<double>(2147483520.0f), 2147483520},
        {static_cast<double>(2147483648.0f), kMax32},
        {static_cast<double>(-2147483648.0f), kMin32},
        {static_cast<double>(std::numeric_limits<float>::max()), kMax32},
        {1.9, 1},
        {-1.9, -1},
        {0.5, 0},
        {-0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToInt(c.value), c.expected) << c.value;
}

TEST(FloatToInt, NarrowAndUnsignedTypes) {
    EXPECT_EQ(FloatToInt<uint8_t>(kNaN), 0);
    EXPECT_EQ(FloatToInt<uint8_t>(-1.0), 0);
    EXPECT_EQ(FloatToInt<uint8_t>(-0.5), 0);
    EXPECT_EQ(FloatToInt<uint8_t>(255.0), 255);
    EXPECT_EQ(FloatToInt<uint8_t>(256.0), 255);
    EXPECT_EQ(FloatToInt<int16_t>(-40000.0), -32768);
    EXPECT_EQ(FloatToInt<int16_t>(32767.5), 32767);
    EXPECT_EQ(FloatToInt<uint32_t>(4294967295.0), 4294967295u);
    EXPECT_EQ(FloatToInt<uint32_t>(1e30), 4294967295u);
    // 64-bit limits are not exact doubles: 2^63 is just out, the largest double below it is in.
    EXPECT_EQ(FloatToInt<int64_t>(9223372036854775808.0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(FloatToInt<int64_t>(std::nextafter(9223372036854775808.0, 0.0)), 9223372036854774784);
    EXPECT_EQ(FloatToInt<int64_t>(-kInf), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(FloatToInt<uint64_t>(1e30), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(FloatToInt<uint64_t>(kNaN), 0u);
}

TEST(FloatToInt, OwnLimits) {
    // A band of three, as a leak's position along the hull picks one.
    struct Case {
        double value;
        int32_t expected;
    };
    const Case cases[] = {
        {kNaN, 0}, {-4.3e15, 0}, {-0.5, 0}, {0.0, 0}, {1.99, 1}, {2.0, 2}, {2.7, 2}, {1e30, 2}, {kInf, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToInt(c.value, 0, 2), c.expected) << c.value;
    // Limits that a double does not hold exactly still bound the result.
    constexpr int64_t kOddHigh = (int64_t{1} << 53) + 1;
    EXPECT_EQ(FloatToInt<int64_t>(9007199254740994.0, 0, kOddHigh), kOddHigh);
    EXPECT_EQ(FloatToInt<int64_t>(9007199254740992.0, 0, kOddHigh), 9007199254740992);
    EXPECT_EQ(FloatToInt<int64_t>(-9007199254740994.0, -kOddHigh, 0), -kOddHigh);
}
