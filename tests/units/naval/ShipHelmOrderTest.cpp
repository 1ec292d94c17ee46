// The navigator's helm record: the 45 degree limit of a heading order, the swap of its copies, the
// corner offset of docking slots and the smoothed value.
#include "units/naval/ShipHelmOrder.h"

#include <gtest/gtest.h>

namespace {
constexpr float kQuarter = 0.7853982f;
}

TEST(ShipHelmOrderTest, HeadingOrdersStayWithin45Degrees) {
    struct Case {
        float wanted, current, speed, stored;
    } cases[] = {
        {1.5707964f, 0.0f, 5.0f, kQuarter},   // 90 degrees to starboard gives 45
        {-1.5707964f, 0.0f, 5.0f, -kQuarter}, // and to port
        {0.3f, 0.1f, 5.0f, 0.3f},             // within reach: as asked
        // Astern at 1 m/s or more the course is the reversed heading: 0 -> pi, so a wanted
        // heading of pi - 0.2 is within reach.
        {3.1415927f - 0.2f, 0.0f, -1.0f, 3.1415927f - 0.2f},
        // Astern but slower than 1 m/s: still from the heading itself.
        {3.1415927f - 0.2f, 0.0f, -0.5f, kQuarter},
    };
    for (const Case& c : cases) {
        ShipHelmOrder order;
        order.SetHeading(c.wanted, c.current, c.speed);
        EXPECT_NEAR(order.Written().commandedHeading, c.stored, 1e-5f) << c.wanted << " " << c.speed;
        EXPECT_TRUE(order.Written().changed);
    }
}

TEST(ShipHelmOrderTest, SwapPublishesAChangedCopyOnly) {
    ShipHelmOrder order;
    EXPECT_FALSE(order.Swap());
    order.SetHeading(0.2f, 0.0f, 5.0f);
    EXPECT_TRUE(order.Swap());
    EXPECT_FLOAT_EQ(order.InEffect().commandedHeading, 0.2f);
    EXPECT_FALSE(order.InEffect().changed);
    // Writing goes on in a copy of the published order.
    EXPECT_FLOAT_EQ(order.Written().commandedHeading, 0.2f);
    EXPECT_FALSE(order.Swap());
}

TEST(ShipHelmOrderTest, CornerOffsetNearADockingSlot) {
    ShipHelmOrder order;
    EXPECT_FLOAT_EQ(order.CornerOffset({0.0f, 0.0f}), 30.0f);
    order.SetDockingSlot({100.0f, 0.0f}, 1, 10.0f, 40.0f);
    order.Written().valueTarget = 25.0f;
    order.Advance(0.1f); // 50 per second: 5
    EXPECT_FLOAT_EQ(order.Written().value, 5.0f);
    // Within 20 of the slot: the value clamped to its range.
    EXPECT_FLOAT_EQ(order.CornerOffset({110.0f, 0.0f}), 10.0f);
    EXPECT_FLOAT_EQ(order.CornerOffset({125.0f, 0.0f}), 30.0f);
    order.Advance(0.4f);
    EXPECT_FLOAT_EQ(order.CornerOffset({110.0f, 0.0f}), 25.0f);
    // A negative range passes on the other side.
    order.SetDockingSlot({100.0f, 0.0f}, 1, -40.0f, -10.0f);
    EXPECT_FLOAT_EQ(order.CornerOffset({100.0f, 0.0f}), -25.0f);
    // A slot far away keeps the old one, which still answers near its point.
    order.SetDockingSlot({500.0f, 0.0f}, 1, 12.0f, 14.0f);
    EXPECT_FLOAT_EQ(order.CornerOffset({100.0f, 0.0f}), -25.0f);
    EXPECT_FLOAT_EQ(order.CornerOffset({500.0f, 0.0f}), 14.0f);
    // The timer frees the slot in use.
    order.Written().timer = 0.05f;
    order.Advance(0.1f);
    EXPECT_FLOAT_EQ(order.CornerOffset({500.0f, 0.0f}), 30.0f);
}

TEST(ShipHelmOrderTest, ASlotEasesTheOffsetTowardsItsFirstEndAndLivesTwoSecondsUnlessRenewed) {
    // A formation's corner: range 80 (its spacing) to 52.5. The value starts at 0 and works up to
    // 80 at 50 per second; the offset stays within 52.5..80.
    ShipHelmOrder order;
    order.SetDockingSlot({0.0f, 0.0f}, 1, 80.0f, 52.5f);
    EXPECT_FLOAT_EQ(order.CornerOffset({0.0f, 0.0f}), 52.5f);
    order.Advance(1.25f);
    EXPECT_FLOAT_EQ(order.Written().value, 62.5f);
    EXPECT_FLOAT_EQ(order.CornerOffset({0.0f, 0.0f}), 62.5f);
    // Handed over again (the same corner), it lives on; the value keeps easing.
    order.SetDockingSlot({5.0f, 0.0f}, 1, 80.0f, 52.5f);
    order.Advance(1.9f);
    EXPECT_FLOAT_EQ(order.CornerOffset({5.0f, 0.0f}), 80.0f);
    order.Advance(0.2f);
    EXPECT_FLOAT_EQ(order.CornerOffset({5.0f, 0.0f}), 30.0f);
    // A negative range's magnitude is the target.
    order.SetDockingSlot({0.0f, 0.0f}, 2, -40.0f, -10.0f);
    EXPECT_FLOAT_EQ(order.Written().valueTarget, 40.0f);
}
