// The navigator's shared helpers: the countdown, the reachable circle point, the playfield clamp,
// the offset speed factor and the offset rudder, with values worked by hand.
#include "ai/ship/NavigatorSupport.h"

#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>

TEST(NavigatorSupportTest, CountdownCarriesThePhaseOver) {
    float countdown = 0.3f;
    EXPECT_TRUE(CountdownTick(countdown, 1.5f, 0.5f));
    EXPECT_NEAR(countdown, 1.3f, 1e-6f);
    EXPECT_FALSE(CountdownTick(countdown, 1.5f, 0.5f));
    EXPECT_NEAR(countdown, 0.8f, 1e-6f);
    // Exactly the countdown is due.
    countdown = 0.5f;
    EXPECT_TRUE(CountdownTick(countdown, 1.5f, 0.5f));
    EXPECT_NEAR(countdown, 1.5f, 1e-6f);
}

TEST(NavigatorSupportTest, CirclePointTangentsAndReach) {
    // Circle of radius 3 at the origin seen from (0, -5): tangent points at (+-2.4, -1.8).
    const cCircle2 circle{0.0f, 0.0f, 3.0f};
    const cVector2 p{0.0f, -5.0f};
    const cVector2 one = CirclePointFrom(circle, p, 0.0f, 1);
    const cVector2 two = CirclePointFrom(circle, p, 0.0f, 0);
    EXPECT_NEAR(std::fabs(one.x), 2.4f, 1e-4f);
    EXPECT_NEAR(one.y, -1.8f, 1e-4f);
    EXPECT_NEAR(two.x, -one.x, 1e-4f);
    EXPECT_NEAR(two.y, -1.8f, 1e-4f);
    // The tangent points lie 4 away: a reach of 5 takes the crossing with the circle of radius 5
    // round p: x^2 + y^2 = 9 and x^2 + (y + 5)^2 = 25 give y = -0.9, |x| = sqrt(8.19); the side
    // picks one crossing or the other.
    const cVector2 far = CirclePointFrom(circle, p, 5.0f, 1);
    EXPECT_NEAR(far.y, -0.9f, 1e-4f);
    EXPECT_NEAR(std::fabs(far.x), std::sqrt(8.19f), 1e-4f);
    const cVector2 farOther = CirclePointFrom(circle, p, 5.0f, 0);
    EXPECT_NEAR(farOther.x, -far.x, 1e-4f);
    // At the centre: some point on the circle.
    const cVector2 random = CirclePointFrom(circle, {0.5f, 0.0f}, 0.0f, 1);
    EXPECT_NEAR(std::hypot(random.x, random.y), 3.0f, 1e-4f);
}

TEST(NavigatorSupportTest, PlayfieldClampTakesTheMargin) {
    const cBox2 field{-100.0f, -50.0f, 100.0f, 50.0f};
    struct Case {
        cVector2 in, out;
    } cases[] = {
        {{-200.0f, 0.0f}, {-90.0f, 0.0f}},
        {{200.0f, 60.0f}, {90.0f, 40.0f}},
        {{0.0f, -49.0f}, {0.0f, -40.0f}},
        {{5.0f, 5.0f}, {5.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        cVector2 p = c.in;
        ClampToPlayfield(p, 10.0f, field);
        EXPECT_FLOAT_EQ(p.x, c.out.x);
        EXPECT_FLOAT_EQ(p.y, c.out.y);
    }
}

TEST(NavigatorSupportTest, TurnOffsetSpeedFactorIsTheRadiusRatio) {
    // Radius |20 / 0.1| = 200; 10 to the inside of a right turn runs at 190/200.
    EXPECT_FLOAT_EQ(TurnOffsetSpeedFactor(0.1f, 20.0f, 10.0f), 0.95f);
    EXPECT_FLOAT_EQ(TurnOffsetSpeedFactor(-0.1f, 20.0f, 10.0f), 1.05f);
    EXPECT_FLOAT_EQ(TurnOffsetSpeedFactor(0.00005f, 20.0f, 10.0f), 1.0f);
    EXPECT_FLOAT_EQ(TurnOffsetSpeedFactor(0.1f, 0.5f, 10.0f), 1.0f);
}

TEST(NavigatorSupportTest, OffsetRudderFadesInAndFollowsTheTravelMode) {
    struct Case {
        float offset, speed;
        int32_t mode;
        float rudder;
    } cases[] = {
        // -x / (1.2 x 10) = -0.5, faded by |v| - 0.4.
        {6.0f, 5.0f, 1, -0.5f},
        {6.0f, 0.9f, 1, -0.25f},
        {6.0f, 0.3f, 1, 0.0f},
        {-24.0f, 5.0f, 1, 1.0f},
        // Astern and moving astern: reversed once.
        {6.0f, -5.0f, 2, 0.5f},
        // Astern but moving ahead: reversed twice.
        {6.0f, 5.0f, 2, -0.5f},
        // Ahead but moving astern.
        {6.0f, -5.0f, 1, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RudderForOffset(c.offset, 10.0f, c.speed, c.mode), c.rudder) << c.offset << " " << c.speed;
}

namespace {

TEST(NavigatorSupportTest, FeelerLengthIsBrakingDistanceAndPartOfTheLength) {
    // 7 + 3 = 10 m/s braking at 2: 10 x 5 x 0.55 = 27.5, plus 60.
    EXPECT_FLOAT_EQ(FeelerLength(7, 15, 2, 100), 87.5f);
    // Standing still counts as a tenth of full speed: 1.5 + 3 = 4.5; 4.5 x 2.25 x 0.55 = 5.56875.
    EXPECT_FLOAT_EQ(FeelerLength(0, 15, 2, 100), 65.56875f);
    // Without retardation only the length remains.
    EXPECT_FLOAT_EQ(FeelerLength(7, 15, 0, 100), 60.0f);
}

} // namespace

TEST(NavigatorSupportTest, EntityListAtCountsFromTheFrontAndRefusesOutsideIndices) {
    SEntity a, b, c;
    const std::list<SEntity*> list{&a, &b, &c};
    EXPECT_EQ(EntityListAt(list, 0), &a);
    EXPECT_EQ(EntityListAt(list, 2), &c);
    EXPECT_EQ(EntityListAt(list, 3), nullptr);
    EXPECT_EQ(EntityListAt(list, -1), nullptr);
    EXPECT_EQ(EntityListAt({}, 0), nullptr);
}
