// The readings of the ship and submarine HUDs, worked by hand: the telegraph stick, the rudder
// needle with its dead zone, the damage circles' shares (a zero maximum included), the repair
// priority's mark, the bridge's quarter and sixth steps, and the submarine's depth and air dials.
#include "screens/hud/ShipGauges.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace ship_gauges;

TEST(ShipGaugesTest, TheTelegraphAndTheRudderNeedle) {
    const struct {
        float order, angle;
    } telegraph[] = {{1.0f, 135.0f}, {-0.5f, -67.5f}, {0.0f, 0.0f}, {0.5f, 67.5f}, {1.4f, 135.0f}, {-0.9f, -67.5f}};
    for (const auto& c : telegraph)
        EXPECT_FLOAT_EQ(TelegraphAngle(c.order), c.angle) << c.order;

    const struct {
        float order, rotation;
    } rudder[] = {
        {0.05f, 360.0f},
        {-0.05f, 360.0f},
        // Full orders: 10 + 17 degrees, the order negated.
        {-1.0f, 333.0f},
        {1.0f, 387.0f},
        // Just past the dead zone the needle is already 10 degrees out.
        {-0.051f, 360.0f - (10.0f + 0.001f / 0.95f * 17.0f)},
        {0.525f, 360.0f + 10.0f + 0.5f * 17.0f},
    };
    for (const auto& c : rudder)
        EXPECT_NEAR(RudderNeedleRotation(c.order), c.rotation, 1e-3f) << c.order;
}

TEST(ShipGaugesTest, DamageSharesAndThePriorityMark) {
    EXPECT_FLOAT_EQ(DamageFraction(2.0f, 8.0f), 0.25f);
    // A zero maximum: full while anything remains, else empty (never a division by zero).
    EXPECT_FLOAT_EQ(DamageFraction(3.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(DamageFraction(0.0f, 0.0f), 0.0f);

    const struct { int32_t priority, mark; } marks[] = {{0, -1}, {4, 0}, {3, 1}, {1, 2}, {5, 2}, {2, 3}};
    for (const auto& c : marks)
        EXPECT_EQ(PriorityMark(c.priority, 1), c.mark) << c.priority;
    // An unknown priority keeps the mark shown.
    EXPECT_EQ(PriorityMark(9, 2), 2);
    EXPECT_EQ(PriorityMark(-1, 0), 0);
}

TEST(ShipGaugesTest, TheBridgeSendsQuarterAndSixthSteps) {
    const struct {
        float order, engine;
    } engine[] = {{0.62f, 0.5f}, {0.63f, 0.75f}, {0.125f, 0.0f}, {-0.5f, -0.5f},
                  {1.0f, 1.0f},  {0.1f, 0.0f},   {-0.2f, -0.25f}};
    for (const auto& c : engine)
        EXPECT_FLOAT_EQ(QuantiseEngine(c.order), c.engine) << c.order;
    const struct {
        float order, rudder;
    } rudder[] = {{-1.0f, -1.0f}, {0.08f, 0.0f}, {0.09f, 1.0f / 6.0f}, {1.0f, 1.0f}, {-0.1f, -1.0f / 6.0f}};
    for (const auto& c : rudder)
        EXPECT_FLOAT_EQ(QuantiseRudder(c.order), c.rudder) << c.order;
}

TEST(ShipGaugesTest, TheSubmarinesDepthAndAirDials) {
    EXPECT_FLOAT_EQ(DepthDialAngle(0.0f), -25.5f);
    EXPECT_FLOAT_EQ(DepthDialAngle(3.0f), 13.5f);
    EXPECT_FLOAT_EQ(DepthDialAngle(1.5f), -6.0f);

    const std::array<float, 4> levels{0.0f, -10.0f, -30.0f, -60.0f};
    const struct {
        float height, level;
    } depths[] = {{5.0f, 0.0f},   {0.0f, 0.0f},   {-5.0f, 0.5f}, {-20.0f, 1.5f},
                  {-45.0f, 2.5f}, {-60.0f, 3.0f}, {-90.0f, 3.0f}};
    for (const auto& c : depths)
        EXPECT_FLOAT_EQ(DepthLevelAt(c.height, levels), c.level) << c.height;
    // Two levels at one height: the needle stands on the deeper one instead of dividing by zero.
    const std::array<float, 4> shared{0.0f, 0.0f, -30.0f, -60.0f};
    EXPECT_FLOAT_EQ(DepthLevelAt(0.0f, shared), 1.0f);
    EXPECT_FLOAT_EQ(DepthLevelAt(-15.0f, shared), 1.5f);

    EXPECT_FLOAT_EQ(AirNeedleAngle(0.0f), 42.0f);
    EXPECT_FLOAT_EQ(AirNeedleAngle(1.0f), -42.0f);
    EXPECT_FLOAT_EQ(AirNeedleAngle(0.25f), 21.0f);
    EXPECT_FLOAT_EQ(AirNeedleAngle(1.5f), -42.0f);
}
