#include "ai/ship/NavigatorFeelers.h"

#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"
#include "ai/map/ZoneOutline.h"
#include "ai/ship/CourseProbe.h"
#include "ai/ship/NearbyShip.h"
#include "core/math/Scalar.h"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Our ship at the origin heading north: length 100 (probe length 45), beam 20, half-speed turning
// radius 200; feelers 300 m long.
class NavigatorFeelersTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetAiMap()->Reset();
        feelers.Prepare(45.0f, 20.0f, 200.0f);
        world.ships = &ships;
        world.collectTimer = 4.0f;
        world.depth = 1;
        for (Feeler& f : feelers.feelers)
            f.length = 300.0f;
    }
    void TearDown() override { GetAiMap()->Reset(); }

    NearbyShip& AddShip(cVector2 centre, float halfA, float halfB, int32_t side) {
        auto record = std::make_unique<NearbyShip>(nullptr, nullptr, 1.0f);
        record->box2.centre = centre;
        // Axis A is the other ship's left normal: this ship heads north.
        record->box2.axisA = {-1, 0};
        record->box2.halfA = halfA;
        record->box2.halfB = halfB;
        record->side = side;
        record->otherAlive = true;
        ships.push_back(std::move(record));
        return *ships.back();
    }

    NavigatorFeelers feelers;
    FeelerWorld world;
    std::vector<std::unique_ptr<NearbyShip>> ships;
};

TEST_F(NavigatorFeelersTest, TwoSetsOfSixArcsAndLinesBesideTheHull) {
    struct Case {
        size_t index;
        bool primary;
        float reach;
        float forward;
        float lateral;
    };
    const float side = 20.0f / 2.2f;
    const Case cases[] = {{0, true, 200, 4.5f, side},  {1, true, 500, 9, 5},         {2, true, -1, 22.5f, side},
                          {3, true, -1, 22.5f, -side}, {4, true, 500, 9, -5},        {5, true, 200, 4.5f, -side},
                          {7, false, 500, 9, 5},       {11, false, 200, 4.5f, -side}};
    for (const Case& c : cases) {
        const Feeler& f = feelers.feelers[c.index];
        EXPECT_EQ(f.primary, c.primary) << c.index;
        EXPECT_FLOAT_EQ(f.reach, c.reach) << c.index;
        EXPECT_FLOAT_EQ(f.forwardLength, c.forward) << c.index;
        EXPECT_FLOAT_EQ(f.lateralOffset, c.lateral) << c.index;
    }
}

TEST_F(NavigatorFeelersTest, EachStepRefreshesTheNextThreeInRotation) {
    for (Feeler& f : feelers.feelers)
        f.length = 0.0f;
    const std::vector<std::vector<size_t>> groups = {{0, 2, 4}, {1, 3, 5}, {6, 8, 10}, {7, 9, 11}};
    for (size_t step = 0; step < 5; ++step) {
        feelers.Update(world, 100.0f + static_cast<float>(step));
        for (size_t i : groups[step % 4])
            EXPECT_FLOAT_EQ(feelers.feelers[i].length, 100.0f + static_cast<float>(step)) << step << " " << i;
    }
    EXPECT_FLOAT_EQ(feelers.feelers[1].length, 101.0f);
    EXPECT_EQ(feelers.counter, 1);
}

TEST_F(NavigatorFeelersTest, AStraightFeelerBlockedByAShipEscapesRoundTheAgreedCorner) {
    // The port line runs north at x = -9.1 into a box from x -10 to 30, z 120 to 180. Side 1
    // passes round its south-west corner (-10, 120): to port, 120.4 m off, turned 0.1101 rad
    // further to port (the feeler's side); side 2 round (30, 120), 123.7 m off, turned 0.1134.
    NearbyShip& record = AddShip({10, 150}, 20, 30, 1);
    Feeler& f = feelers.feelers[2];
    f.Evaluate(world);
    ASSERT_EQ(f.blocker, &record);
    EXPECT_TRUE(f.hit);
    EXPECT_FLOAT_EQ(f.hitDistance, 120.0f);
    EXPECT_EQ(f.escapeKind, 1);
    EXPECT_NEAR(f.end.x, -10.0f, 1e-4f);
    EXPECT_NEAR(f.end.y, 120.0f, 1e-4f);
    EXPECT_NEAR(f.escapeHeading, std::atan2(-10.0f, 120.0f) - 0.110121f, 1e-4f);
    EXPECT_FLOAT_EQ(record.timeToLive, 5.0f);
    record.side = 2;
    f.Evaluate(world);
    EXPECT_EQ(f.escapeKind, 2);
    EXPECT_NEAR(f.escapeHeading, std::atan2(30.0f, 120.0f) - 0.113383f, 1e-4f);
    // The starboard line astern and a dead ship block nothing; a box met within the forward
    // length neither.
    feelers.feelers[9].Evaluate(world);
    EXPECT_FALSE(feelers.feelers[9].hit);
    record.otherAlive = false;
    f.Evaluate(world);
    EXPECT_FALSE(f.hit);
    EXPECT_EQ(f.blocker, nullptr);
    EXPECT_FLOAT_EQ(f.hitDistance, -1.0f);
    ships.clear();
    AddShip({10, 15}, 20, 5, 1);
    f.Evaluate(world);
    EXPECT_EQ(f.blocker, nullptr);
    // A box over the feeler's near end (22.5 m up the port side) is a hit right at the ship.
    ships.clear();
    NearbyShip& alongside = AddShip({-10, 20}, 5, 10, 1);
    f.Evaluate(world);
    EXPECT_EQ(f.blocker, &alongside);
    EXPECT_FLOAT_EQ(f.hitDistance, 0.0f);
}

TEST_F(NavigatorFeelersTest, TheSternLinesLookAstern) {
    NearbyShip& record = AddShip({-9, -150}, 20, 30, 1);
    feelers.feelers[9].Evaluate(world);
    EXPECT_EQ(feelers.feelers[9].blocker, &record);
    feelers.feelers[3].Evaluate(world);
    EXPECT_EQ(feelers.feelers[3].blocker, nullptr);
}

TEST_F(NavigatorFeelersTest, AnArcFeelerMeetsAShipOnItsTurn) {
    // The port arc turns round (-209.1, 0) from (-9.1, 4.5); half a radian on it lies near
    // (-35.7, 99.8), where a ship lies. The straight lines and the starboard arc miss it.
    NearbyShip& record = AddShip({-36, 100}, 10, 10, 1);
    feelers.feelers[0].Evaluate(world);
    EXPECT_EQ(feelers.feelers[0].blocker, &record);
    for (size_t i : {2u, 3u, 5u}) {
        feelers.feelers[i].Evaluate(world);
        EXPECT_EQ(feelers.feelers[i].blocker, nullptr) << i;
    }
}

TEST_F(NavigatorFeelersTest, LandOnAFeelerTurnsItsEscapeOffTheShore) {
    // A breakwater across the course from x = -50 to 600 at z = 200: the escape turns to port
    // round its west end, and a little further to port for the feeler's side.
    auto outline = std::make_unique<ZoneOutline>(1);
    outline->Build({{-50, 200}, {600, 200}, {600, 220}, {-50, 220}}, {-5000, -5000, 5000, 5000});
    GetAiMap()->GetOrCreateGroup(1)->AddOutline(std::move(outline));
    CourseProbe probe;
    CourseProbe::Request request;
    request.halfX = request.halfZ = 400;
    request.layer = 1;
    ASSERT_TRUE(probe.RefreshCache(request));
    world.probe = &probe;
    Feeler& f = feelers.feelers[2];
    f.Evaluate(world);
    EXPECT_TRUE(f.hit);
    EXPECT_EQ(f.blocker, nullptr);
    EXPECT_NEAR(f.hitDistance, 200.0f, 1e-3f);
    EXPECT_LT(f.escapeHeading, std::atan2(-50.0f, 200.0f) + 0.01f);
    EXPECT_NEAR(std::sqrt(LengthSq2(f.end)), 300.0f, 1e-3f);
    // Astern there is no land: no hit.
    feelers.feelers[8].Evaluate(world);
    EXPECT_FALSE(feelers.feelers[8].hit);
}

} // namespace
