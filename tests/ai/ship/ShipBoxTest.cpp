#include "ai/ship/ShipBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Box 2: 20 wide (along A = +x) and 100 long (along B = +z) round the origin.
ShipBox Upright() {
    ShipBox box;
    box.box1 = {{0, 0}, {1, 0}, {0, 1}, 10, 50};
    box.box2 = box.box1;
    return box;
}

void ExpectPoint(const cVector2& p, float x, float z) {
    EXPECT_NEAR(p.x, x, 1e-3f);
    EXPECT_NEAR(p.y, z, 1e-3f);
}

TEST(ShipBoxTest, InsideTestsCountEdgesAndFollowTheTurnedBox) {
    ShipBox box = Upright();
    EXPECT_TRUE(box.ContainsInBox1({10, 50}));
    EXPECT_FALSE(box.ContainsInBox1({10.01f, 0}));
    EXPECT_TRUE(box.ContainsInBox2({-10, -50}));
    // Box 2 turned: A = (0.6, 0.8), B = (-0.8, 0.6). A point 49 along B is inside, a point that the
    // upright box would hold is not.
    box.box2.axisA = {0.6f, 0.8f};
    box.box2.axisB = {-0.8f, 0.6f};
    EXPECT_TRUE(box.ContainsInBox2({-39.2f, 29.4f}));
    EXPECT_FALSE(box.ContainsInBox2({0, 49}));
    EXPECT_TRUE(box.ContainsInBox1({0, 49}));
    // Disabled flags: the first switches off both boxes, the second only box 2.
    box = Upright();
    box.disabled2 = true;
    EXPECT_TRUE(box.ContainsInBox1({0, 0}));
    EXPECT_FALSE(box.ContainsInBox2({0, 0}));
    box.disabled2 = false;
    box.disabled1 = true;
    EXPECT_FALSE(box.ContainsInBox1({0, 0}));
    EXPECT_FALSE(box.ContainsInBox2({0, 0}));
}

TEST(ShipBoxTest, CornerQueries) {
    ShipBox box = Upright();
    box.box2.centre = {100, 200};
    ExpectPoint(box.SupportCorner({1, -1}), 110, 150);
    ExpectPoint(box.SupportCorner({-1, 0}), 90, 250);
    // Square to an axis counts as along it.
    ExpectPoint(box.SupportCorner({0, 1}), 110, 250);
    ExpectPoint(box.ClosestPoint({130, 130}), 110, 150);
    ExpectPoint(box.ClosestPoint({103, 204}), 103, 204);
    // A disabled box answers its centre.
    box.disabled1 = true;
    ExpectPoint(box.SupportCorner({1, -1}), 100, 200);
    ExpectPoint(box.ClosestPoint({130, 130}), 100, 200);
    bool onMax = true;
    ExpectPoint(box.ChooseSideCorner({0, 0}, 0, 0, onMax), 100, 200);
    ExpectPoint(box.PassingCorner({0, 0}), 100, 200);
}

TEST(ShipBoxTest, PassingCornerGoesRoundTheSideAsked) {
    struct Case {
        cVector2 p;
        int32_t side;
        float x, z;
    };
    const Case cases[] = {
        {{0, 80}, 1, -10, 50},                         // in front of +B: side 1 the later end (-A, +B)
        {{0, 80}, 2, 10, 50},                          // side 2 the earlier end (+A, +B)
        {{20, 0}, 1, 10, 50},                          // beyond +A (face K4-K1): K1
        {{20, 0}, 0, 10, -50},                         // K4
        {{-20, 0}, 1, -10, -50},                       // beyond -A (face K2-K3): K3
        {{0, -80}, 1, 10, -50},                        // beyond -B (face K3-K4): K4
        {{20, 60}, 1, -10, 50},                        // beyond corner K1: the next corner K2
        {{20, 60}, 2, 10, -50},                        // the one before, K4
        {{-20, -60}, 1, 10, -50},                      // beyond K3: K4
        {{3, -4}, 1, 10, -50},                         // inside: the quadrant's corner on either side
        {{3, -4}, 2, 10, -50},    {{0, 0}, 2, 10, 50}, // zero counts as positive
    };
    for (const Case& c : cases) {
        ShipBox box = Upright();
        box.side = c.side;
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " side " << c.side);
        ExpectPoint(box.PassingCorner(c.p), c.x, c.z);
    }
}

TEST(ShipBoxTest, ChooseSideCornerWeighsTheBias) {
    // From (30, -200) heading north the corners lie at -0.0798 (10, 50), -0.1326 (10, -50), -0.2606
    // (-10, -50) and -0.1587 (-10, 50) rad: the largest angle needs 0.08 of turn, the smallest 0.26.
    ShipBox box = Upright();
    bool onMax = false;
    ExpectPoint(box.ChooseSideCorner({30, -200}, 0, 0, onMax), 10, 50);
    EXPECT_TRUE(onMax);
    // Kind 1 charges the largest-angle side 25 degrees: 0.08 + 0.436 > 0.26.
    ExpectPoint(box.ChooseSideCorner({30, -200}, 0, 1, onMax), -10, -50);
    EXPECT_FALSE(onMax);
    ExpectPoint(box.ChooseSideCorner({30, -200}, 0, 2, onMax), 10, 50);
    EXPECT_TRUE(onMax);
    // An equal turn either way goes to the largest-angle side: a box of no size (a record whose
    // geometry has not run yet) has four equal corners.
    ShipBox point;
    point.box2.centre = {0, 100};
    onMax = false;
    ExpectPoint(point.ChooseSideCorner({30, -200}, 0, 0, onMax), 0, 100);
    EXPECT_TRUE(onMax);
}

TEST(ShipBoxTest, SegmentCrossingDistanceShortensOnlyAheadAndNearer) {
    const ShipBox box = Upright();
    const cVector2 o{0, 0};
    const cVector2 north{0, 1};
    float dist = 100;
    EXPECT_TRUE(box.SegmentCrossingDistance({-10, 20}, {10, 40}, o, north, dist));
    EXPECT_NEAR(dist, 30.0f, 1e-4f);
    dist = 100;
    EXPECT_TRUE(box.SegmentCrossingDistance({-5, 80}, {15, 60}, o, north, dist));
    EXPECT_NEAR(dist, 75.0f, 1e-4f);
    // One end behind the origin is enough.
    dist = 100;
    EXPECT_TRUE(box.SegmentCrossingDistance({-10, -10}, {10, 30}, o, north, dist));
    EXPECT_NEAR(dist, 10.0f, 1e-4f);
    // Nearer already, behind, beside the line, or a disabled box: unchanged.
    dist = 20;
    EXPECT_FALSE(box.SegmentCrossingDistance({-10, 20}, {10, 40}, o, north, dist));
    EXPECT_FALSE(box.SegmentCrossingDistance({-5, -30}, {5, -30}, o, north, dist));
    dist = 100;
    EXPECT_FALSE(box.SegmentCrossingDistance({1, 30}, {5, 30}, o, north, dist));
    ShipBox off = Upright();
    off.disabled2 = true;
    EXPECT_FALSE(off.SegmentCrossingDistance({-10, 20}, {10, 40}, o, north, dist));
    EXPECT_FLOAT_EQ(dist, 100.0f);
}

TEST(ShipBoxTest, SignedSpeedBySideAndKind) {
    ShipBox box = Upright();
    EXPECT_FLOAT_EQ(box.SignedSpeed({0, 80}, 1, 5, true), -5.0f);
    EXPECT_FLOAT_EQ(box.SignedSpeed({0, 80}, 2, 5, true), 5.0f);
    EXPECT_FLOAT_EQ(box.SignedSpeed({0, -80}, 2, 5, true), -5.0f);
    EXPECT_FLOAT_EQ(box.SignedSpeed({0, -80}, 1, 5, true), 5.0f);
    EXPECT_FLOAT_EQ(box.SignedSpeed({0, 80}, 1, 5, false), 0.0f);
    box.disabled1 = true;
    EXPECT_FLOAT_EQ(box.SignedSpeed({0, 80}, 1, 5, true), 0.0f);
}

} // namespace

namespace {

// Box 2 200 m north of the origin, 20 x 100, its axis A the left normal of its north-going axis B.
ShipBox Ahead(int32_t side) {
    ShipBox box;
    box.box2 = {{0, 200}, {-1, 0}, {0, 1}, 10, 50};
    box.box1 = box.box2;
    box.side = side;
    return box;
}

TEST(ShipBoxTest, AimPastBoxPassesOutsideTheCornerOfItsSide) {
    ShipBox box = Ahead(1);
    box.AimPastBox({0, 0}, {0, 1});
    ASSERT_TRUE(box.aimValid);
    // Side 1: the west corner (-10, 150) and 5 degrees further out.
    EXPECT_NEAR(box.aimHeading, -0.066568f - 0.0872665f, 1e-4f);
    EXPECT_NEAR(box.aimDistanceSq, 22600.0f, 0.1f);
    box = Ahead(2);
    box.AimPastBox({0, 0}, {0, 1});
    EXPECT_NEAR(box.aimHeading, 0.066568f + 0.0872665f, 1e-4f);
    // Behind us, or the corner within 15 m: no aim.
    box.AimPastBox({0, 0}, {0, -1});
    EXPECT_FALSE(box.aimValid);
    box.AimPastBox({0, 140}, {0, 1});
    EXPECT_FALSE(box.aimValid);
}

TEST(ShipBoxTest, BoxAheadAndTheTurnLimitedToItsOutline) {
    const ShipBox box = Ahead(1);
    EXPECT_TRUE(box.BoxAhead({0, 0}, {0, 1}, 300));
    EXPECT_FALSE(box.BoxAhead({0, 0}, {0, 1}, 100));
    EXPECT_FALSE(box.BoxAhead({0, 0}, {0, -1}, 300));
    EXPECT_FALSE(box.BoxAhead({100, 0}, {0, 1}, 300));
    // A circle of 160 m meets the box's long sides at (+-10, 159.69): a turn past them ends there.
    float heading = 0.3f;
    EXPECT_TRUE(box.LimitTurnToBoxOutline({0, 0}, 160, 0, heading));
    EXPECT_NEAR(heading, 0.06254f, 1e-4f);
    heading = -0.3f;
    EXPECT_TRUE(box.LimitTurnToBoxOutline({0, 0}, 160, 0, heading));
    EXPECT_NEAR(heading, -0.06254f, 1e-4f);
    heading = 0.05f;
    EXPECT_FALSE(box.LimitTurnToBoxOutline({0, 0}, 160, 0, heading));
    EXPECT_FLOAT_EQ(heading, 0.05f);
    heading = 0.3f;
    EXPECT_FALSE(box.LimitTurnToBoxOutline({0, 0}, 100, 0, heading));
}

} // namespace
