#include "core/helpers/Interpolation.h"
#include "core/helpers/PackedColor.h"
#include "core/helpers/PartZone.h"
#include "core/helpers/SmallHelpers.h"
#include "core/helpers/StaticValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

TEST(Helpers, LerpClampedMapsAndClampsToTheOutputRange) {
    struct cCase {
        float x0, y0, x1, y1, x, expected;
    };
    const cCase cases[] = {
        {0, 10, 1, 20, 0.5f, 15}, {0, 10, 1, 20, 2, 20}, {0, 10, 1, 20, -1, 10},
        {0, 20, 1, 10, 2, 10},    {1, 5, 1, 9, 7, 5},    {0.5f, 1, 1, 0, 0.75f, 0.5f},
    };
    for (const cCase& c : cases)
        EXPECT_FLOAT_EQ(LerpClamped(c.x0, c.y0, c.x1, c.y1, c.x), c.expected) << c.x0 << " " << c.x;
}

TEST(Helpers, WrapAngleSignedLandsInMinusPiToPi) {
    struct cCase {
        float angle, expected;
    };
    const cCase cases[] = {
        {3.0f * kPi / 2.0f, -kPi / 2.0f}, {-kPi, kPi}, {0.0f, 0.0f}, {kPi, kPi}, {5.0f * kTwoPi + 1.0f, 1.0f},
    };
    for (const cCase& c : cases) {
        float angle = c.angle;
        WrapAngleSigned(angle);
        EXPECT_NEAR(angle, c.expected, 2e-5f) << c.angle;
        EXPECT_GT(angle, -kPi);
        EXPECT_LE(angle, kPi);
    }
    EXPECT_EQ(Vec2InvLength(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(Vec2InvLength(3, 4), 0.2f);
}

TEST(Helpers, ColoursPackAsBlueGreenRedAlphaBytes) {
    const uint32_t packed = PackColorArgb({1.0f, 0.5f, 0.0f, 2.0f});
    uint8_t bytes[4];
    std::memcpy(bytes, &packed, 4);
    EXPECT_EQ(bytes[0], 0);   // blue
    EXPECT_EQ(bytes[1], 127); // green, truncated
    EXPECT_EQ(bytes[2], 255); // red
    EXPECT_EQ(bytes[3], 255); // alpha, limited
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(PackColorArgb({-0.2f, nan, 1e30f, 0.0f}), 0x000000FFu); // only blue is set

    uint32_t fromBytes;
    SetPackedColor(fromBytes, 255, 51, 0, 255);
    const cFloatColor color = UnpackColorArgb(fromBytes);
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.g, 0.2f);
    EXPECT_FLOAT_EQ(color.b, 0.0f);
    EXPECT_FLOAT_EQ(color.a, 1.0f);
    EXPECT_EQ(PackColorArgb(color), fromBytes);

    cFloatColor same;
    SetColor(same, color.r, color.g, color.b, color.a);
    EXPECT_TRUE(ColorEquals(same, color));
    same.a = nan;
    EXPECT_FALSE(ColorEquals(same, same));
}

TEST(Helpers, PartZonesAreFoundWithoutCase) {
    EXPECT_EQ(GetPartZoneIndex("Engine"), 3);
    EXPECT_EQ(GetPartZoneIndex("bullet"), 14);
    EXPECT_EQ(GetPartZoneIndex("LWING"), 0);
    EXPECT_EQ(GetPartZoneIndex("wing"), -1);
    EXPECT_EQ(GetPartZoneIndex(nullptr), -1);
    EXPECT_STREQ(GetPartZoneName(13), "fizika");
}

TEST(Helpers, FormatText128CutsLongTextAndAllocZeroedClears) {
    char buffer[kFormatText128Size];
    EXPECT_EQ(FormatText128(buffer, "%s %d", "unit", 12), 7);
    EXPECT_STREQ(buffer, "unit 12");
    const std::string longText(300, 'x');
    EXPECT_EQ(FormatText128(buffer, "%s", longText.c_str()), 300);
    EXPECT_EQ(std::strlen(buffer), kFormatText128Size - 1);

    auto* bytes = static_cast<unsigned char*>(AllocZeroed(64));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(bytes[i], 0);
    std::free(bytes);
}

TEST(Helpers, StaticValues) {
    const float* direction = GetFixedUnitDirection();
    EXPECT_NEAR(direction[0], 0.5334f, 1e-4f);
    EXPECT_NEAR(direction[1], -0.3209f, 1e-4f);
    EXPECT_NEAR(direction[2], 0.7826f, 1e-4f);
    float copy[3];
    CopyFixedUnitDirection(copy);
    EXPECT_EQ(std::memcmp(copy, direction, sizeof(copy)), 0);
    EXPECT_GT(GetCyclesPerSecond(), 0.0);
    EXPECT_EQ(GetCyclesPerSecond(), GetCyclesPerSecond()); // measured once
    EXPECT_EQ(kPhysicsTaskQueueSpinCount, 10000u);
}
