// The border buoy line: sides and sections from the map's corners, buoys one metre outside every
// 100 m with the class of the zone's holder seen from the local player, none on a map too narrow
// for a section, and a layout that removes them all.
#include "units/traffic/BorderBuoyLine.h"

#include "units/debris/DebrisPiece.h"
#include "units/traffic/TrafficTestWorld.h"

#include <gtest/gtest.h>

namespace {

class cFlatSea : public cDebrisSurface {
public:
    float WaterHeight(float, float) const override { return 0.5f; }
    float GroundHeight(const cVector3&) const override { return -1000.0f; }
    bool IsShipAtPoint(float, float, float) const override { return false; }
};

// The map from (x0, z0) in the north-west to (x1, z1) in the south-east; the zones east of x 0
// are party 1's, the rest nobody's.
class cTestBorder : public cBorderSource {
public:
    void MapCorners(cVector3& northWest, cVector3& southEast) const override {
        northWest = nw;
        southEast = se;
    }
    int32_t ZonePartyAt(const cVector3& point) const override { return point.x > 0.0f ? 1 : 2; }
    cVector3 nw{-800.0f, 0.0f, 800.0f};
    cVector3 se{800.0f, 0.0f, -800.0f};
};

class BorderBuoyLineTest : public cTrafficTestWorld {
protected:
    void SetUp() override {
        cTrafficTestWorld::SetUp();
        ASSERT_TRUE(script.Run("BuoyClass = { OwnBuoy = {}, EnemyBuoy = {}, NeutralBuoy = {} }"));
    }
    cFlatSea sea;
    cTestBorder border;
};

} // namespace

TEST_F(BorderBuoyLineTest, ASquareMapCarriesEvenlySpacedBuoysOfTheZonesHoldersOneMetreOut) {
    view->localParty = 0;
    BorderBuoyLine line(root.get(), *view, sea, border);
    // 1600 / 100 / 8.
    EXPECT_EQ(line.Sections(), 2);
    for (int32_t side = 0; side < 4; ++side) {
        EXPECT_EQ(line.Count(side), 16) << side;
        EXPECT_FLOAT_EQ(line.Spacing(side), 100.0f);
    }
    // Side 0 runs east from the north-west corner, one metre out along +z.
    EXPECT_EQ(line.BuoyPosition(0, 3), cVector3(-500.0f, 0.0f, 801.0f));
    // Side 1 runs north from the south-west corner, one metre out to the west.
    EXPECT_EQ(line.BuoyPosition(1, 2), cVector3(-801.0f, 0.0f, -600.0f));
    line.Update(0.0f);
    MSceneObject* west = line.Buoy(0, 3);
    MSceneObject* east = line.Buoy(0, 12);
    ASSERT_NE(west, nullptr);
    ASSERT_NE(east, nullptr);
    EXPECT_STREQ(west->ClassRecord()->Name().CStr(), "NeutralBuoy");
    EXPECT_STREQ(east->ClassRecord()->Name().CStr(), "EnemyBuoy");
    EXPECT_FLOAT_EQ(west->localMatrix.m[3][1], 0.5f);
    // A new layout removes every buoy; they come back as their sections show.
    line.Layout();
    EXPECT_TRUE(west->removalPending);
    EXPECT_EQ(line.Buoy(0, 3), nullptr);
    view->visible = false;
    line.Update(0.0f);
    EXPECT_EQ(line.Buoy(0, 3), nullptr);
}

TEST_F(BorderBuoyLineTest, AMapNarrowerThanEightHundredMetresShowsNoBuoy) {
    border.nw = {-350.0f, 0.0f, 1000.0f};
    border.se = {350.0f, 0.0f, -1000.0f};
    BorderBuoyLine line(root.get(), *view, sea, border);
    EXPECT_EQ(line.Sections(), 0);
    line.Update(0.0f);
    for (int32_t side = 0; side < 4; ++side)
        for (int32_t k = 0; k < line.Count(side); ++k)
            EXPECT_EQ(line.Buoy(side, k), nullptr);
    // A side shorter than the spacing carries none at all.
    border.nw = {-40.0f, 0.0f, 1000.0f};
    border.se = {40.0f, 0.0f, -1000.0f};
    line.Layout();
    EXPECT_EQ(line.Count(0), 0);
    EXPECT_EQ(line.Count(2), 0);
    EXPECT_EQ(line.Count(1), 20);
}

TEST_F(BorderBuoyLineTest, OnAnOblongMapEachSideRunsItsOwnExtentCornerToCorner) {
    // 2500 m east to west, 900 m north to south: S = trunc(900 / 100 / 8) = 1.
    border.nw = {-1250.0f, 0.0f, 450.0f};
    border.se = {1250.0f, 0.0f, -450.0f};
    BorderBuoyLine line(root.get(), *view, sea, border);
    EXPECT_EQ(line.Sections(), 1);
    EXPECT_EQ(line.Count(0), 25);
    EXPECT_EQ(line.Count(1), 9);
    EXPECT_FLOAT_EQ(line.Spacing(1), 100.0f);
    // The last buoy of the north side stands one spacing short of the north-east corner; the last
    // of the west side one short of the north-west one.
    EXPECT_EQ(line.BuoyPosition(0, 24), cVector3(1150.0f, 0.0f, 451.0f));
    EXPECT_EQ(line.BuoyPosition(1, 8), cVector3(-1251.0f, 0.0f, 350.0f));
    // The south side runs west from the south-east corner, one metre out to the south.
    EXPECT_EQ(line.BuoyPosition(2, 1), cVector3(1150.0f, 0.0f, -451.0f));
    // One section covers the whole side.
    line.Update(0.0f);
    EXPECT_NE(line.Buoy(0, 0), nullptr);
    EXPECT_NE(line.Buoy(0, 24), nullptr);
    EXPECT_NE(line.Buoy(3, 8), nullptr);
}

TEST(BorderBuoyRelation, TheLocalPlayersPartyDecidesOwnEnemyAndNeutral) {
    const struct {
        int32_t zone;
        int32_t local;
        int32_t relation;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {1, 1, 0}, {0, 1, 1}, {2, 2, 0}, {0, 2, 2}, {1, 2, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(BorderBuoyLine::RelationToLocal(c.zone, c.local), c.relation) << c.zone << " " << c.local;
}

// The game's zones laid out make the manager's line once, under its root, and lay it out again
// after that; the manager's update then floats the buoys the camera sees.
TEST_F(BorderBuoyLineTest, TheZonesLayoutMakesTheManagersLineOnce) {
    world().playfield.Setup(-1, {}, 1600.0f, 1600.0f);
    manager->RefreshBorderBuoys();
    BorderBuoyLine* line = manager->GetBorderBuoyLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Count(0), 16);
    manager->Update(0.1f);
    MSceneObject* buoy = line->Buoy(2, 5);
    ASSERT_NE(buoy, nullptr);
    // Side 2 runs west from the south-east corner (800, -800), one metre out to the south.
    EXPECT_EQ(buoy->localMatrix.Translation(), cVector3(300.0f, 0.0f, -801.0f));
    manager->RefreshBorderBuoys();
    EXPECT_EQ(manager->GetBorderBuoyLine(), line);
    EXPECT_TRUE(buoy->removalPending);
}
