// The way-clear check: the turn to the wanted heading swept round the turning circle against the
// land of the ship's depth, the boxes of close ships, and the Y-turn of a ship on a path.
#include "ai/ship/WayClearCheck.h"

#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"
#include "ai/map/ZoneOutline.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr float kDeg = 0.017453292f;

class WayClearCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetAiMap()->Reset();
        // Land of depth 1 north-east of the ship: x 20..200, z 100..300.
        auto outline = std::make_unique<ZoneOutline>(1);
        outline->Build({{20, 100}, {200, 100}, {200, 300}, {20, 300}}, {-5000, -5000, 5000, 5000});
        GetAiMap()->GetOrCreateGroup(1)->AddOutline(std::move(outline));
    }
    void TearDown() override { GetAiMap()->Reset(); }

    // The ship at the origin heading north, turning on a circle of 150 m.
    static WayClearCheck::Input Turn(float desiredDeg, bool land) {
        WayClearCheck::Input in;
        in.desiredHeading = desiredDeg * kDeg;
        in.turnRadius = 150.0f;
        in.map = land ? GetAiMap() : nullptr;
        in.depth = 1;
        return in;
    }
};

TEST_F(WayClearCheckTest, LandOnTheSweptTurnBlocksItAndLandBeyondItDoesNot) {
    struct Case {
        const char* what;
        cVector2 position;
        float desiredDeg;
        bool land;
        int32_t level;
        float clearance;
    };
    // From the origin a quarter turn to starboard runs round (150, 0) through (75, 130), inside
    // the land; 30 degrees of it end at (20, 75), short of it. 3 m short of the shore, 2.1 degrees
    // of the turn run 5.5 m and reach the land, 1.9 degrees are no turn to check.
    const Case cases[] = {
        {"a quarter turn to starboard", {0, 0}, 90.0f, true, WayClearCheck::kBlocked, 0.0f},
        {"a quarter turn to port", {0, 0}, -90.0f, true, WayClearCheck::kClear, WayClearCheck::kNoClearance},
        {"30 degrees to starboard", {0, 0}, 30.0f, true, WayClearCheck::kClear, WayClearCheck::kNoClearance},
        {"2.1 degrees at the shore", {100, 97}, 2.1f, true, WayClearCheck::kBlocked, 0.0f},
        {"1.9 degrees at the shore", {100, 97}, 1.9f, true, WayClearCheck::kClear, WayClearCheck::kNoClearance},
        {"land avoidance off", {0, 0}, 90.0f, false, WayClearCheck::kClear, WayClearCheck::kNoClearance},
    };
    for (const Case& c : cases) {
        WayClearCheck::Input in = Turn(c.desiredDeg, c.land);
        in.position = c.position;
        const WayClearCheck::Result result = WayClearCheck::Check(in);
        EXPECT_EQ(result.level, c.level) << c.what;
        EXPECT_FLOAT_EQ(result.clearance, c.clearance) << c.what;
    }
    // Astern the travel heading is the stern's: south, so the port turn to the east runs round
    // (150, 0) away from the land, south of it.
    WayClearCheck::Input astern = Turn(90.0f, true);
    astern.travelHeading = 180.0f * kDeg;
    EXPECT_EQ(WayClearCheck::Check(astern).level, WayClearCheck::kClear);
}

TEST_F(WayClearCheckTest, AShipAcrossTheTurnBlocksItAndOneBesideItGivesTheClearance) {
    struct Case {
        const char* what;
        float desiredDeg;
        cVector2 centre;
        float speed;
        int32_t level;
        float clearance;
    };
    // Boxes 20 wide and 80 long, north-south; the turn to starboard runs round (150, 0) through
    // (43.9, 106.1) at 45 degrees and (124, 147.7) at 80.
    const Case cases[] = {
        {"a still ship on the arc", 90.0f, {43.9f, 106.1f}, 0.0f, WayClearCheck::kBlocked, 0.0f},
        {"a ship under way on the arc", 90.0f, {43.9f, 106.1f}, 5.0f, WayClearCheck::kMovingShip, 0.0f},
        {"a ship beyond the end of the turn",
         45.0f,
         {124.0f, 147.7f},
         0.0f,
         WayClearCheck::kClear,
         WayClearCheck::kNoClearance},
        // Inside the circle: its corner (140, 100) lies 100.5 from the centre, 49.5 short of the arc.
        {"a ship inside the turn", 90.0f, {150.0f, 60.0f}, 0.0f, WayClearCheck::kClear, 49.501f},
        // Astern of the ship, outside the sector the turn sweeps.
        {"a ship astern", 90.0f, {0.0f, -100.0f}, 0.0f, WayClearCheck::kClear, WayClearCheck::kNoClearance},
    };
    for (const Case& c : cases) {
        std::vector<WayClearCheck::Obstacle> ships(1);
        ships[0].box.centre = c.centre;
        ships[0].box.halfA = 10.0f;
        ships[0].box.halfB = 40.0f;
        ships[0].speed = c.speed;
        WayClearCheck::Input in = Turn(c.desiredDeg, false);
        in.obstacles = &ships;
        const WayClearCheck::Result result = WayClearCheck::Check(in);
        EXPECT_EQ(result.level, c.level) << c.what;
        EXPECT_NEAR(result.clearance, c.clearance, 1e-2f) << c.what;
    }
}

TEST_F(WayClearCheckTest, AShipOnAPathTurningFarRoundWithLittleRoomAsksForAYTurn) {
    struct Case {
        const char* what;
        bool applies;
        float desiredDeg, limit;
        int32_t level;
    };
    // The turning reference 500, the Y-turn from 1.8 rad (103 degrees); the error counts in full
    // with a distance limit of one reference, half at 1.5, not at all from 2.
    const Case cases[] = {
        {"110 degrees within one reference", true, 110.0f, 500.0f, WayClearCheck::kYTurn},
        {"100 degrees within one reference", true, 100.0f, 500.0f, WayClearCheck::kClear},
        {"170 degrees, half counted", true, 170.0f, 750.0f, WayClearCheck::kClear},
        {"170 degrees, 1.2 references", true, 170.0f, 600.0f, WayClearCheck::kYTurn},
        {"a ship on its own", false, 110.0f, 500.0f, WayClearCheck::kClear},
    };
    for (const Case& c : cases) {
        WayClearCheck::Input in = Turn(c.desiredDeg, false);
        in.yTurnApplies = c.applies;
        in.distanceLimit = c.limit;
        in.turnReference = 500.0f;
        in.yTurnLimit = 1.8f;
        EXPECT_EQ(WayClearCheck::Check(in).level, c.level) << c.what;
    }
}

} // namespace
