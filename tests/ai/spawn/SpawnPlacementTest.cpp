// The free-place geometry of new units in a small world: a 10,000-unit square playfield centred on
// the origin, stand-in vehicles of parties 0 and 1, and ground pieces at chosen heights.
#include "ai/spawn/SpawnPlacement.h"
#include "SpawnWorldFixture.h"
#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"
#include "ai/map/ZoneOutline.h"

#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "core/random/RandomThreads.h"
#include "environment/terrain/Terrain.h"
#include "support/FlatGround.h"
#include "support/LuaState.h"
#include "units/Vehicle.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/Landscape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class SpawnPlacementTest : public SpawnWorldFixture {
protected:
    // Flat ground at one height; the world deletes it.
    void AddGround(float height) { AddFlatGround(*world.worldObjects, "ground", height); }

    const SpawnClearance clearance;
};

TEST_F(SpawnPlacementTest, APointIsFreeOnlyClearOfUnitsByTheirPartysDistances) {
    struct Case {
        const char* what;
        int32_t party;
        cVector3 unit;
        bool free;
    };
    // The point is (0, 0, 0) and the tested party 0.
    const Case cases[] = {
        {"a friend 50 away", 0, {50, 0, 0}, false},
        {"a friend 150 away", 0, {150, 0, 0}, true},
        {"a friend 50 away but 150 above", 0, {50, 150, 0}, true},
        {"an enemy 1,990 away", 1, {0, 0, 1990}, false},
        {"an enemy 2,010 away", 1, {0, 0, 2010}, true},
        {"an enemy 1,000 away, 450 above", 1, {1000, 450, 0}, false},
        {"an enemy 100 away, 550 above", 1, {100, 550, 0}, true},
    };
    for (const Case& c : cases) {
        AddUnit(c.party, c.unit);
        EXPECT_EQ(IsSpawnPointFree(0, {0, 0, 0}, true, nullptr, clearance), c.free) << c.what;
        TearDown();
        SetUp();
    }
}

TEST_F(SpawnPlacementTest, APointOutsideThePlayfieldIsNeverFree) {
    EXPECT_TRUE(IsSpawnPointFree(0, {4990, 0, -4990}, true, nullptr, clearance));
    EXPECT_FALSE(IsSpawnPointFree(0, {5010, 0, 0}, true, nullptr, clearance));
    EXPECT_FALSE(IsSpawnPointFree(0, {0, 0, -5010}, true, nullptr, clearance));
}

TEST_F(SpawnPlacementTest, ASurfacePointNeedsTheGroundBelowMinusTen) {
    struct Case {
        float ground;
        bool free;
    };
    for (const Case c : {Case{-5.0f, false}, Case{-20.0f, true}}) {
        AddGround(c.ground);
        EXPECT_EQ(IsSpawnPointFree(0, {100, 0, 100}, false, nullptr, clearance), c.free) << c.ground;
        // In the air the ground does not matter.
        EXPECT_TRUE(IsSpawnPointFree(0, {100, 0, 100}, true, nullptr, clearance)) << c.ground;
        TearDown();
        SetUp();
    }
}

TEST_F(SpawnPlacementTest, AShipNeedsItsLengthOfWaterToTheShoreOutlineOfItsDepth) {
    cRefPtr<MVehicleClass> destroyer;
    destroyer.Attach(CreateVehicleClassOfKind(VehicleKind::Destroyer));
    ASSERT_NE(destroyer->AsShipClass(), nullptr);
    destroyer->length = 200.0f;
    const int32_t depth = destroyer->AsShipClass()->avoidZoneGeneral;
    // An island whose west shore runs along x = 150.
    auto outline = std::make_unique<ZoneOutline>(depth);
    outline->Build({{150, -500}, {150, 500}, {900, 500}, {900, -500}}, {-5000, -5000, 5000, 5000});
    // Without outlines of its depth the ship has open water.
    EXPECT_TRUE(IsSpawnPointFree(0, {0, 0, 0}, false, destroyer.Get(), clearance));
    GetAiMap()->GetOrCreateGroup(depth)->AddOutline(std::move(outline));
    EXPECT_FALSE(IsSpawnPointFree(0, {0, 0, 0}, false, destroyer.Get(), clearance));
    // 1,000 from the shore: no outline within the margin of 800.
    EXPECT_TRUE(IsSpawnPointFree(0, {-850, 0, 0}, false, destroyer.Get(), clearance));
    destroyer->length = 140.0f;
    EXPECT_TRUE(IsSpawnPointFree(0, {0, 0, 0}, false, destroyer.Get(), clearance));
}

TEST_F(SpawnPlacementTest, TheRaySphereIntervalAndTheSlotsItClears) {
    float t0 = 0.0f;
    float t1 = 0.0f;
    // The line along +x passes 30 from the centre (50, 0, 30): h = 40.
    ASSERT_TRUE(RaySphereInterval({0, 0, 0}, {1, 0, 0}, {50, 0, 30}, 50.0f, t0, t1));
    EXPECT_FLOAT_EQ(t0, 10.0f);
    EXPECT_FLOAT_EQ(t1, 90.0f);
    EXPECT_FALSE(RaySphereInterval({0, 0, 0}, {1, 0, 0}, {50, 0, 60}, 50.0f, t0, t1));

    // On a segment of 255 units the span 10..90 clears the slots about 10 to 90; the centre's
    // height does not count (it is taken at the start's).
    SpawnSlotBuffer slots;
    slots.fill(true);
    MarkBlockedSpan({0, 0, 0}, {1, 0, 0}, 255.0f, {50, 400, 30}, 50.0f, slots);
    EXPECT_TRUE(slots[8]);
    EXPECT_FALSE(slots[11]);
    EXPECT_FALSE(slots[89]);
    EXPECT_TRUE(slots[92]);
    // A span that starts before the segment is clamped to its start.
    slots.fill(true);
    MarkBlockedSpan({0, 0, 0}, {1, 0, 0}, 255.0f, {0, 0, 0}, 20.0f, slots);
    EXPECT_FALSE(slots[0]);
    EXPECT_FALSE(slots[18]);
    EXPECT_TRUE(slots[22]);
}

TEST_F(SpawnPlacementTest, TheSectorsPointsLieOnOneBearing) {
    cVector3 nearPoint;
    cVector3 farPoint;
    RandomPointPairInSector({100, 0, 200}, 300, 800, 25, 0.0f, 0.0f, nearPoint, farPoint);
    EXPECT_EQ(nearPoint, (cVector3{100, 25, 500}));
    EXPECT_EQ(farPoint, (cVector3{100, 25, 1000}));
    // A quarter turn points along -x.
    const float quarter = 1.5707964f;
    RandomPointPairInSector({0, 0, 0}, 300, 800, 0, quarter, quarter, nearPoint, farPoint);
    EXPECT_NEAR(nearPoint.x, -300.0f, 1e-3f);
    EXPECT_NEAR(nearPoint.z, 0.0f, 1e-3f);
    EXPECT_NEAR(farPoint.x, -800.0f, 1e-3f);
}

TEST_F(SpawnPlacementTest, TheSegmentSearchFindsTheFirstFreeSlot) {
    cVector3 found;
    // Nothing in the way: the start itself.
    ASSERT_TRUE(FindFirstFreePointOnSegment(0, {0, 0, 0}, {2560, 0, 0}, found));
    EXPECT_EQ(found, (cVector3{0, 0, 0}));
    // A friend at the start blocks 100 around it: of the 10-unit slots, floor(100 / 2560 x 255),
    // slots 0 to 9, go; slot 10 is the first free one.
    AddUnit(0, {0, 0, 0});
    ASSERT_TRUE(FindFirstFreePointOnSegment(0, {0, 0, 0}, {2560, 0, 0}, found));
    EXPECT_FLOAT_EQ(found.x, 100.0f);
    // An enemy in the middle blocks 2,000 around it: the whole segment, so the end and no find.
    AddUnit(1, {1280, 0, 0});
    EXPECT_FALSE(FindFirstFreePointOnSegment(0, {0, 0, 0}, {2560, 0, 0}, found));
    EXPECT_EQ(found, (cVector3{2560, 0, 0}));
}

TEST_F(SpawnPlacementTest, TheSegmentSearchSkipsLandAndThePlayfieldsOutside) {
    cVector3 found;
    // From beyond the east edge inwards: the first slot inside.
    ASSERT_TRUE(FindFirstFreePointOnSegment(0, {5255, 0, 0}, {4745, 0, 0}, found));
    EXPECT_LE(found.x, 5000.0f);
    EXPECT_GT(found.x, 4990.0f);
    // Land under (-600..600): a surface search from the middle goes out past its edge; one in the
    // air takes its start.
    AddGround(5.0f);
    ASSERT_TRUE(FindFirstFreePointOnSegment(0, {0, 0, 0}, {2560, 0, 0}, found));
    EXPECT_GT(found.x, 600.0f);
    EXPECT_LT(found.x, 700.0f);
    ASSERT_TRUE(FindFirstFreePointOnSegment(0, {0, 500, 0}, {2560, 500, 0}, found));
    EXPECT_EQ(found.x, 0.0f);
}

TEST_F(SpawnPlacementTest, TheRandomSearchTakesTheNearPointOrGoesOneThousandUp) {
    SeedRandom(1, 7);
    // Straight ahead along +z, nothing in the way: the near point.
    EXPECT_EQ(FindFreeSpawnPosition(0, {0, 0, 0}, 300, 800, 50, 0, 0, false), (cVector3{0, 50, 300}));
    // A friend on each of the four sample points: an air search goes 1,000 higher.
    for (const float z : {300.0f, 425.0f, 550.0f, 675.0f})
        AddUnit(0, {0, 50, z});
    EXPECT_EQ(FindFreeSpawnPosition(0, {0, 0, 0}, 300, 800, 50, 0, 0, true), (cVector3{0, 1050, 300}));
}

TEST_F(SpawnPlacementTest, TheBorderWalkStartsWhereTheBearingLeavesThePlayfield) {
    // Every sector point is blocked by an enemy at the centre; the bearing along +z leaves the
    // playfield at (0, 5000): the walk starts 1 inside, at (0, 4999), 2,000 clear of the enemy.
    AddUnit(1, {0, 0, 0});
    EXPECT_EQ(FindFreeSpawnPosition(0, {0, 0, 0}, 300, 800, 0, 0, 0, false), (cVector3{0, 0, 4999}));
    // An enemy there too: walker 0 steps to -x, walker 1 to +x; by 100 a step, the first of them
    // 2,000 from it is walker 0 after 20 steps (walker 1 is tested after it in each round).
    AddUnit(1, {0, 0, 4999});
    EXPECT_EQ(FindFreeSpawnPosition(0, {0, 0, 0}, 300, 800, 0, 0, 0, false), (cVector3{-2000, 0, 4999}));
}

// Near the +x side the bearing along +z leaves the playfield at (4500, 5000): the walk starts at
// (4500, 4999), where an enemy stands. Walker 0 goes -x, kept back by that enemy and one at
// (2000, 4999) down to x = 0 (45 steps); walker 1 goes +x, runs past the +x edge at its sixth
// step, is put back on it at (5000, 4999) and turns to -z: 2,000 from the enemy at (4500, 4999)
// at z = 2999, its 26th step.
TEST_F(SpawnPlacementTest, AWalkerThatPassesACornerTurnsAlongTheNextEdge) {
    AddUnit(1, {4500, 0, 0});
    AddUnit(1, {4500, 0, 4999});
    AddUnit(1, {2000, 0, 4999});
    EXPECT_EQ(FindFreeSpawnPosition(0, {4500, 0, 0}, 300, 800, 0, 0, 0, false), (cVector3{5000, 0, 2999}));
}

} // namespace
