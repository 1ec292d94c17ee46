// The map's order arrows: a segment's ends at their map points and its width by the level factor,
// a path's first eight segments with those outside the playfield left out, the corridor outline,
// the menu's offset, the order colours, which units show lines in which style, and the lines a
// unit's orders give (attack red or green by recon, queued points blue, a follower only its launch).
#include "screens/map/Map.h"
#include "screens/map/MapShapeLines.h"

#include "support/ModelFiles.h"
#include "units/Formation.h"
#include "units/GameUnit.h"
#include "units/ReconData.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/classes/ShipClass.h"
#include "units/net/NetEntity.h"

#include <gtest/gtest.h>

namespace {

// A 7000 x 5000 playfield round the origin: first level 2, view 7700 x 5775, centre (0, 0).
struct sMapOnPlayfield {
    sMapOnPlayfield() {
        map.SetPlayfield({-3500.0f, 3500.0f, 2500.0f, -2500.0f});
        map.levelFactor = 0.5f;
    }
    GIMap map;
};

} // namespace

TEST(MapShapeLinesTest, ASegmentRunsBetweenTheMapPointsOfItsEndsAndTheMenuMovesItAside) {
    sMapOnPlayfield f;
    MapShapeLines shape(nullptr);
    // x / 7700 + 0.5 and 0.5 - z / 5775.
    shape.DrawSegment(f.map, {770.0f, 0.0f, 577.5f}, {-1540.0f, 0.0f, -1155.0f}, MapShapeLines::kRed, 1);
    const MapShapeLines::sDrawn& d = shape.Drawn()[0];
    ASSERT_TRUE(d.shown);
    EXPECT_NEAR(d.from[0], 0.6f, 1e-5f);
    EXPECT_NEAR(d.from[1], 0.4f, 1e-5f);
    EXPECT_NEAR(d.to[0], 0.3f, 1e-5f);
    EXPECT_NEAR(d.to[1], 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(d.width, 0.01f) << "level factor x 0.02";
    EXPECT_EQ(d.style, 1);
    for (int32_t i = 1; i < MapShapeLines::kCurves; ++i)
        EXPECT_FALSE(shape.Drawn()[static_cast<size_t>(i)].shown);
    f.map.menuInput = true;
    shape.DrawSegment(f.map, {770.0f, 0.0f, 577.5f}, {0.0f, 0.0f, 0.0f}, MapShapeLines::kBlue, 0);
    EXPECT_NEAR(shape.Drawn()[0].from[0], 1000.6f, 1e-3f) << "moved out of view, not hidden";
    EXPECT_NEAR(shape.Drawn()[0].from[1], 0.4f, 1e-5f);
    EXPECT_TRUE(shape.Drawn()[0].shown);
}

TEST(MapShapeLinesTest, TheOrderColoursAreTheirEightBitValues) {
    struct sCase {
        const float* colour;
        float r, g, b;
    };
    for (const sCase c : {sCase{MapShapeLines::kRed, 0.4862745f, 0.0666667f, 0.0352941f},
                          sCase{MapShapeLines::kBlue, 0.0666667f, 0.1725490f, 0.3490196f},
                          sCase{MapShapeLines::kGreen, 0.0784314f, 0.2705882f, 0.0352941f}}) {
        EXPECT_NEAR(c.colour[0], c.r, 1e-6f);
        EXPECT_NEAR(c.colour[1], c.g, 1e-6f);
        EXPECT_NEAR(c.colour[2], c.b, 1e-6f);
        EXPECT_FLOAT_EQ(c.colour[3], 0.8f);
    }
    EXPECT_STREQ(MapShapeLines::kStyleTextures[2], "gui/map/arrow_actunit.tga");
}

TEST(MapShapeLinesTest, APathOfTenWaypointsDrawsItsFirstEightSegmentsAndSkipsThoseLeavingThePlayfield) {
    sMapOnPlayfield f;
    MapShapeLines shape(nullptr);
    std::vector<cVector3> points;
    for (int32_t i = 0; i < 10; ++i)
        points.push_back({-3000.0f + 500.0f * static_cast<float>(i), 0.0f, 0.0f});
    const cVector3 start{-3200.0f, 0.0f, 0.0f};
    shape.DrawPath(f.map, start, points, 0, MapShapeLines::kBlue, 2);
    for (int32_t k = 0; k < MapShapeLines::kCurves; ++k) {
        const MapShapeLines::sDrawn& d = shape.Drawn()[static_cast<size_t>(k)];
        ASSERT_TRUE(d.shown) << k;
        EXPECT_NEAR(d.width, 0.007f, 1e-6f) << "level factor x 0.014";
        // Segment k ends on waypoint k.
        EXPECT_NEAR(d.to[0], (-3000.0f + 500.0f * static_cast<float>(k)) / 7700.0f + 0.5f, 1e-5f) << k;
    }
    EXPECT_NEAR(shape.Drawn()[0].from[0], -3200.0f / 7700.0f + 0.5f, 1e-5f) << "from the start";

    // From waypoint 6 on, with waypoint 8 beyond the playfield's 10-unit margin: segments 0 (start
    // -> 6), 1 (6 -> 7) drawn; 2 (7 -> 8) and 3 (8 -> 9) not.
    points[8] = {3511.0f, 0.0f, 0.0f};
    shape.DrawPath(f.map, start, points, 6, MapShapeLines::kBlue, 2);
    EXPECT_TRUE(shape.Drawn()[0].shown);
    EXPECT_NEAR(shape.Drawn()[0].to[0], 0.0f / 7700.0f + 0.5f, 1e-5f) << "waypoint 6 at x 0";
    EXPECT_TRUE(shape.Drawn()[1].shown);
    EXPECT_FALSE(shape.Drawn()[2].shown);
    EXPECT_FALSE(shape.Drawn()[3].shown);
    // The start itself may lie outside; a point just inside the margin still counts.
    points[8] = {3509.0f, 0.0f, 0.0f};
    shape.DrawPath(f.map, {9000.0f, 0.0f, 0.0f}, points, 6, MapShapeLines::kBlue, 2);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_TRUE(shape.Drawn()[static_cast<size_t>(k)].shown) << k;
    EXPECT_FALSE(shape.Drawn()[4].shown);
}

TEST(MapShapeLinesTest, TheCorridorOutlineRunsRoundTheSegmentBeyondBothEnds) {
    // Along (0.6, 0.8), 5 on every side.
    const auto outline = MapShapeLines::CorridorOutline({0.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 40.0f}, 5.0f);
    const float expected[7][2] = {{-3, -4}, {-4, 3}, {26, 43}, {33, 44}, {34, 37}, {4, -3}, {-3, -4}};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(outline[i][0], expected[i][0], 1e-4f) << i;
        EXPECT_NEAR(outline[i][1], expected[i][1], 1e-4f) << i;
    }
    // Coinciding ends: no direction, every point on the unit.
    for (const auto& p : MapShapeLines::CorridorOutline({7.0f, 0.0f, 9.0f}, {7.0f, 0.0f, 9.0f}, 5.0f)) {
        EXPECT_FLOAT_EQ(p[0], 7.0f);
        EXPECT_FLOAT_EQ(p[1], 9.0f);
    }
}

TEST(MapShapeLinesTest, WhichUnitsShowLinesAndInWhichStyle) {
    struct sCase {
        bool forced, baseLike, follower;
        int32_t owner, secondOwner;
        bool session, localParty, commanded;
        int32_t expected;
    };
    const sCase cases[] = {
        {false, false, false, 3, 3, false, false, false, 0}, // leads itself, owned: the computer's style
        {false, false, false, 8, 8, false, true, false, -1}, // no owner, single play: none
        {false, false, false, 8, 8, true, true, false, 0},   // a session shows the local party's
        {false, false, false, 8, 8, true, false, false, -1}, // ... not the other side's
        {false, false, true, 3, 3, false, false, false, -1}, // a follower: none
        {false, true, true, 3, 3, false, false, false, 0},   // unless base-like
        {true, false, true, 8, 8, false, false, false, 1},   // forced: drawn, the player's style
        {false, false, false, 3, 9, false, false, false, 1}, // the side's unit
        {false, false, false, 3, 2, false, false, false, 1}, // the local player's (slot 2)
        {false, false, false, 3, 9, false, false, true, 2},  // commanded by the player's unit
    };
    for (const sCase& c : cases)
        EXPECT_EQ(GIMap::OrderLineStyle(c.forced, c.baseLike, c.follower, c.owner, c.secondOwner, c.session,
                                        c.localParty, c.commanded, 2),
                  c.expected)
            << c.forced << c.baseLike << c.follower << c.owner << c.secondOwner << c.session;
}

namespace {

struct sShipWithOrders {
    sShipWithOrders() {
        cls.Attach(CreateShipClassOfKind(VehicleKind::Destroyer));
        for (MDestroyerShip* s : {&ship, &enemy, &friendly}) {
            s->SetVehicleClass(cls.Get());
            s->artilleryRange = 2000.0f;
            s->active = true;
        }
        // The ship's side knows its friend (own); the enemy stays undetected.
        friendly.GetNetEntity()->GetReconState(0).AddValue(1.0f, false, nullptr);
        ship.SetLocalPosition(cVector3{0.0f, 0.0f, 0.0f});
        enemy.SetLocalPosition(cVector3{1540.0f, 0.0f, 0.0f});
        enemy.party = 1;
        ship.party = friendly.party = 0;
        friendly.SetLocalPosition(cVector3{0.0f, 0.0f, 1155.0f});
        ship.CreateCommandPart();
        orders = GetCommandComponent(&ship);
        // The queue's head drives the ship.
        if (orders) orders->commandMode = 1;
    }
    cModelFolder files;
    cRefPtr<MShipClass> cls;
    MDestroyerShip ship;
    MDestroyerShip enemy;
    MDestroyerShip friendly;
    MGameUnit* orders = nullptr;
    UnitOrderType attack{"attack", 1, false};
    UnitOrderType move{"moveto", 3, false};
    UnitOrderType cruise{"cruise", 3, false};
};

bool SameColour(const float* a, const float* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

} // namespace

TEST(MapOrderLinesTest, AnAttackOnAnUndetectedUnitIsRedQueuedPointsBlueAndAFriendlyTargetGreen) {
    sMapOnPlayfield f;
    sShipWithOrders s;
    ASSERT_NE(s.orders, nullptr);
    // Attack the (undetected) enemy, then move to a point, then to the friendly ship.
    s.orders->orders[0] = {&s.attack, OrderTarget(&s.enemy)};
    s.orders->orders[1] = {&s.move, OrderTarget(cVector3{770.0f, 0.0f, -577.5f})};
    // An order with no target (cruising on) goes nowhere: no arrow, and the next one starts where
    // the last target was (an arrow to the origin here would start the next at 0.5).
    s.orders->orders[2] = {&s.cruise, OrderTarget()};
    s.orders->orders[3] = {&s.move, OrderTarget(&s.friendly)};
    f.map.BeginOverlays();
    f.map.DrawUnitOverlay(&s.ship, false);
    f.map.EndOverlays();
    const int32_t used = f.map.LastShapeUsed();
    ASSERT_EQ(used, 3) << "attack line, then the three queued orders";
    const auto& pool = f.map.ShapePool();
    // The attack target line, red: the enemy's level is unknown, not own.
    EXPECT_TRUE(SameColour(pool[0]->Drawn()[0].colour, MapShapeLines::kRed));
    EXPECT_NEAR(pool[0]->Drawn()[0].to[0], 0.7f, 1e-5f);
    // The queue: the attack entry red (it is the attack target), the point blue from the enemy on,
    // the friendly ship green from that point on.
    EXPECT_TRUE(SameColour(pool[1]->Drawn()[0].colour, MapShapeLines::kRed));
    EXPECT_TRUE(SameColour(pool[2]->Drawn()[0].colour, MapShapeLines::kBlue));
    EXPECT_NEAR(pool[2]->Drawn()[0].from[0], 0.7f, 1e-5f) << "from the previous target";
    EXPECT_NEAR(pool[2]->Drawn()[0].to[0], 0.6f, 1e-5f);
    EXPECT_NEAR(pool[2]->Drawn()[0].to[1], 0.6f, 1e-5f);
    EXPECT_TRUE(SameColour(pool[3]->Drawn()[0].colour, MapShapeLines::kGreen));
    EXPECT_NEAR(pool[3]->Drawn()[0].from[0], 0.6f, 1e-5f);
    EXPECT_NEAR(pool[3]->Drawn()[0].to[1], 0.3f, 1e-5f);

    // The next frame draws fewer lines: the pool stays, the surplus is hidden.
    s.orders->orders[1] = {};
    s.orders->orders[2] = {};
    s.orders->orders[3] = {};
    f.map.HideUnusedShapes();
    f.map.DrawUnitOverlay(&s.ship, false);
    EXPECT_EQ(f.map.LastShapeUsed(), 1);
    f.map.HideUnusedShapes();
    EXPECT_EQ(f.map.ShapePool().size(), 4u);
    EXPECT_FALSE(f.map.ShapePool()[2]->Drawn()[0].shown);
    EXPECT_FALSE(f.map.ShapePool()[3]->Drawn()[0].shown);
    EXPECT_EQ(f.map.LastShapeUsed(), -1);
}

TEST(MapOrderLinesTest, AFollowerShowsNoQueuedOrdersButACarrierFollowerItsLaunchTarget) {
    sMapOnPlayfield f;
    sShipWithOrders s;
    MDestroyerShip leader;
    leader.SetVehicleClass(s.cls.Get());
    MFormation* formation = MFormation::Create(&leader);
    ASSERT_TRUE(formation->AddUnit(&s.ship));
    ASSERT_TRUE(IsFormationFollower(&s.ship));
    s.orders->orders[0] = {&s.attack, OrderTarget(&s.enemy)};
    f.map.DrawUnitOverlay(&s.ship, false);
    EXPECT_EQ(f.map.LastShapeUsed(), -1) << "a follower's own orders are its leader's business";
    f.map.HideUnusedShapes();
    // A carrier launches at its current target: a red line, even while it follows.
    s.ship.SetTypeCode(9);
    f.map.DrawUnitOverlay(&s.ship, false);
    ASSERT_EQ(f.map.LastShapeUsed(), 0);
    EXPECT_TRUE(SameColour(f.map.ShapePool()[0]->Drawn()[0].colour, MapShapeLines::kRed));
    EXPECT_NEAR(f.map.ShapePool()[0]->Drawn()[0].to[0], 0.7f, 1e-5f);
    formation->RemoveUnit(&s.ship);
}
