// The playfield rectangle, its border zones, the zone lookup and the clipping of courses.
#include "world/Playfield.h"

#include "world/BorderZoneSearch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Single play (mode 8) with the default border sizes: (-10000, 10000) to (10000, -10000).
cPlayfield DefaultPlayfield() {
    cPlayfield field;
    field.Setup(8, {}, 20000.0f, 20000.0f);
    return field;
}

} // namespace

TEST(PlayfieldTest, CornersComeFromTheBorderSizesOrTheModesPair) {
    const cPlayfield single = DefaultPlayfield();
    EXPECT_EQ(single.NorthWest().x, -10000.0f);
    EXPECT_EQ(single.NorthWest().z, 10000.0f);
    EXPECT_EQ(single.SouthEast().x, 10000.0f);
    EXPECT_EQ(single.SouthEast().z, -10000.0f);
    cVector3 centre;
    single.GetPlayfieldCentre(centre);
    EXPECT_EQ(centre.x, 0.0f);
    EXPECT_EQ(centre.z, 0.0f);

    std::array<cVector3, 16> corners{};
    corners[6 * 2] = {-3000.0f, 0.0f, 2000.0f};
    corners[6 * 2 + 1] = {5000.0f, 0.0f, -1000.0f};
    cPlayfield siege;
    siege.Setup(6, corners, 20000.0f, 20000.0f);
    EXPECT_EQ(siege.NorthWest().x, -3000.0f);
    EXPECT_EQ(siege.SouthEast().z, -1000.0f);
    EXPECT_EQ(siege.GetPlayfieldSideLength(0), 8000.0f);
    EXPECT_EQ(siege.GetPlayfieldSideLength(1), 3000.0f);
}

TEST(PlayfieldTest, EverySideHasThreeZonesOfPartyTwoBandedOutsideItsEdge) {
    cPlayfield field = DefaultPlayfield();
    for (int32_t side = 0; side < cPlayfield::kSides; ++side) {
        const auto& zones = field.Zones(side);
        ASSERT_EQ(zones.size(), 3u);
        float start = 0.0f;
        for (int32_t j = 0; j < 3; ++j) {
            const BorderZone& zone = *zones[static_cast<size_t>(j)];
            EXPECT_EQ(zone.party, 2);
            EXPECT_EQ(zone.side, side);
            EXPECT_EQ(zone.index, j);
            EXPECT_FLOAT_EQ(zone.start, start);
            start += zone.length;
        }
        EXPECT_FLOAT_EQ(start, 20000.0f);
    }
    // North, first zone: from 50 to 950 north of the edge, reaching 1000 past the west corner.
    const BorderZone& north = *field.Zones(0)[0];
    EXPECT_FLOAT_EQ(north.corners[0].x, -10000.0f + 50.0f - 1000.0f);
    EXPECT_FLOAT_EQ(north.corners[0].z, 10950.0f);
    EXPECT_FLOAT_EQ(north.corners[1].z, 10050.0f);
    // West, last zone: outside the west edge, its last corner 1000 past the south corner.
    const BorderZone& west = *field.Zones(3)[2];
    EXPECT_FLOAT_EQ(west.corners[0].x, -10950.0f);
    EXPECT_FLOAT_EQ(west.corners[1].x, -10050.0f);
    EXPECT_FLOAT_EQ(west.corners[3].z, -10000.0f + 50.0f - 1000.0f);

    field.SetZoneParty(1, 2, 0);
    field.SetZoneParty(4, 0, 1);
    field.SetZoneParty(0, 3, 1);
    EXPECT_EQ(field.Zones(1)[2]->party, 0);
    field.FreeBorderZones();
    EXPECT_TRUE(field.Zones(0).empty());
}

TEST(PlayfieldTest, FindBorderZone) {
    const cPlayfield field = DefaultPlayfield();
    struct sCase {
        cVector3 point;
        bool outside;
        int32_t side; // -1: no zone
        int32_t index;
    };
    const sCase cases[] = {
        {{0.0f, 0.0f, 0.0f}, false, -1, 0},        {{-10000.0f, 0.0f, 0.0f}, false, -1, 0}, // on the west edge
        {{-9700.0f, 0.0f, 10100.0f}, true, 0, 0},                                           // 300 east of the west end
        {{-3000.0f, 0.0f, 10100.0f}, true, 0, 1},                                           // 7000 east of it
        {{10200.0f, 0.0f, 10500.0f}, true, 0, 2}, // beyond the north-east corner, more north
        {{10500.0f, 0.0f, 10200.0f}, true, 1, 0}, // more east
        {{0.0f, 0.0f, -10100.0f}, true, 2, 1},     {{-12000.0f, 0.0f, -9000.0f}, true, 3, 2},
        {{-10100.0f, 0.0f, 30000.0f}, true, 0, 0}, // offsets before the side's start
        {{10500.0f, 0.0f, 10500.0f}, true, -1, 0}, // on the corner's diagonal
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.z);
        EXPECT_EQ(field.IsInBorderZone(c.point), c.outside);
        const BorderZone* zone = field.FindBorderZone(c.point);
        if (c.side < 0) {
            EXPECT_EQ(zone, nullptr);
            continue;
        }
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->side, c.side);
        EXPECT_EQ(zone->index, c.index);
    }
}

TEST(PlayfieldTest, ClipToPlayfield) {
    const cPlayfield field = DefaultPlayfield();
    cVector3 exit{1.0f, 2.0f, 3.0f};

    // Inside: untouched.
    cVector3 target{500.0f, 0.0f, 500.0f};
    EXPECT_FALSE(field.ClipToPlayfield({0.0f, 0.0f, 0.0f}, target, exit));
    EXPECT_EQ(target.x, 500.0f);
    EXPECT_EQ(exit.x, 1.0f);

    // 500 west of the playfield on a diagonal course: back 1 unit inside, on the course line.
    const cVector3 start{-9000.0f, 0.0f, 0.0f};
    target = {-10500.0f, 0.0f, 1500.0f};
    ASSERT_TRUE(field.ClipToPlayfield(start, target, exit));
    EXPECT_FLOAT_EQ(target.x, -9999.0f);
    EXPECT_FLOAT_EQ(target.z, 1000.0f);
    // The course (-999, 1000): the smaller axis moves exactly 3000 units.
    EXPECT_NEAR(exit.x, -9999.0f - 3000.0f, 0.05f);
    EXPECT_NEAR(exit.z, 1000.0f + 3000.0f * 1000.0f / 999.0f, 0.05f);

    // A course straight north (start.x == target.x): clamped, no division by the zero run; the
    // course has no sideways part, so the target goes back to where it was and the exit lies
    // 3000 / 0.02 along the course.
    target = {200.0f, 0.0f, 12000.0f};
    ASSERT_TRUE(field.ClipToPlayfield({200.0f, 0.0f, 0.0f}, target, exit));
    EXPECT_TRUE(std::isfinite(target.x) && std::isfinite(exit.x));
    EXPECT_EQ(target.x, 200.0f);
    EXPECT_EQ(target.z, 12000.0f);
    EXPECT_FLOAT_EQ(exit.z, 12000.0f + 3000.0f / 0.02f);

    // The same course from a start level with the boundary's x: no NaN from the interpolation.
    target = {-11000.0f, 0.0f, 500.0f};
    ASSERT_TRUE(field.ClipToPlayfield({-11000.0f, 0.0f, 0.0f}, target, exit));
    EXPECT_TRUE(std::isfinite(target.z) && std::isfinite(exit.x) && std::isfinite(exit.z));
}

TEST(PlayfieldTest, GetBorderCrossReportsTheNorthEdgeFirstAtTheCorner) {
    const cPlayfield field = DefaultPlayfield();
    cVector3 crossing, edgeStart, edgeEnd;
    bool found = false;
    field.GetBorderCross({0.0f, 0.0f, 0.0f}, {20000.0f, 0.0f, 20000.0f}, crossing, edgeStart, edgeEnd, found);
    ASSERT_TRUE(found);
    EXPECT_FLOAT_EQ(crossing.x, 10000.0f);
    EXPECT_FLOAT_EQ(crossing.z, 10000.0f);
    EXPECT_EQ(edgeStart.x, -10000.0f);
    EXPECT_EQ(edgeEnd.x, 10000.0f);
    EXPECT_EQ(edgeEnd.z, 10000.0f);

    field.GetBorderCross({0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 100.0f}, crossing, edgeStart, edgeEnd, found);
    EXPECT_FALSE(found);
}

TEST(PlayfieldTest, TheClosestBorderZoneIsMeasuredToItsInnerEdgeAmongItsPartys) {
    cPlayfield field = DefaultPlayfield();
    // The north side's middle zone becomes party 1's; everything else stays party 2's.
    field.SetZoneParty(0, 1, 1);
    struct Case {
        cVector3 point;
        int32_t party;
        int32_t side;
        int32_t index;
        cVector3 nearest;
        cVector3 normal;
    };
    const Case cases[] = {
        // Far north of the middle: the middle zone's inner edge runs at z = 10050.
        {{0.0f, 7.0f, 20000.0f}, 1, 0, 1, {0.0f, 7.0f, 10050.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 7.0f, 20000.0f}, -1, 0, 1, {0.0f, 7.0f, 10050.0f}, {0.0f, 0.0f, 1.0f}},
        // Party 1's only zone, however near the east edge the point lies: clamped to its end.
        {{9000.0f, 0.0f, 0.0f}, 1, 0, 1, {10000.0f / 3.0f - 50.0f, 0.0f, 10050.0f}, {0.0f, 0.0f, 1.0f}},
        // Party 2 has the east side's middle zone at x = 10050.
        {{9000.0f, 0.0f, 0.0f}, 2, 1, 1, {10050.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        // A party without zones (not 0 or 1) takes the nearest of any party.
        {{-9000.0f, 0.0f, -1000.0f}, 5, 3, 1, {-10050.0f, 0.0f, -1000.0f}, {-1.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, -12000.0f}, 4, 2, 1, {0.0f, 0.0f, -10050.0f}, {0.0f, 0.0f, -1.0f}},
        // Beyond the north-west corner the north and west zones tie: the north one is found first.
        {{-12000.0f, 0.0f, 12000.0f}, 2, 0, 0, {-9950.0f, 0.0f, 10050.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        cVector3 nearest;
        cVector3 normal;
        const BorderZone* zone = FindClosestBorderZone(field, c.point, c.party, &nearest, &normal);
        ASSERT_NE(zone, nullptr) << c.point.x << " " << c.point.z << " party " << c.party;
        EXPECT_EQ(zone->side, c.side) << c.point.x << " " << c.point.z << " party " << c.party;
        EXPECT_EQ(zone->index, c.index) << c.point.x << " " << c.point.z << " party " << c.party;
        EXPECT_NEAR(nearest.x, c.nearest.x, 0.01f);
        EXPECT_EQ(nearest.y, c.nearest.y);
        EXPECT_NEAR(nearest.z, c.nearest.z, 0.01f);
        EXPECT_EQ(normal, c.normal);
    }
    // Parties 0 and 1 leave only by their own zones.
    EXPECT_EQ(FindClosestBorderZone(field, {0.0f, 0.0f, 0.0f}, 0), nullptr);
    field.SetZoneParty(0, 1, 2);
    EXPECT_EQ(FindClosestBorderZone(field, {0.0f, 0.0f, 20000.0f}, 1), nullptr);
    field.FreeBorderZones();
    EXPECT_EQ(FindClosestBorderZone(field, {0.0f, 0.0f, 0.0f}, -1), nullptr);
}
