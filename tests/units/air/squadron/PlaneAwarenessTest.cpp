// A computer-flown plane's awareness in a small world of fighters and a destroyer: what the list
// refresh picks up, the line of fire, the target choice, and the steering directions the avoidance
// pass blocks.
#include "units/air/PlaneFixture.h"

#include "units/classes/ShipClass.h"
#include "units/naval/Ship.h"
#include "units/air/bot/PilotAvoidance.h"
#include "units/air/squadron/PlaneAwareness.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class PlaneAwarenessTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        cls.Attach(MakeClass(kFighterKeys));
    }
    void ClearPlanes() {
        for (auto& plane : planes)
            plane->LeaveWorldList();
        planes.clear();
    }
    void TearDown() override {
        ClearPlanes();
        for (auto& ship : ships)
            ship->LeaveWorldList();
        ships.clear();
        PlaneTest::TearDown();
    }

    // A fighter at the point flying along the compass heading at the speed.
    MPlane* AddFighter(const cVector3& at, float heading, float speed, int32_t party = 0) {
        std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), at.y, speed);
        cMatrix4 m;
        MatrixFromAngles(m, at, {heading, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
        plane->AddToScene(nullptr, &world, m);
        plane->flight.matrix = m;
        plane->SetLocalMatrix(m);
        plane->Dynamics().SetForwardSpeed(speed);
        plane->active = true;
        plane->party = party;
        planes.push_back(std::move(plane));
        return planes.back().get();
    }
    void Move(MPlane* plane, const cVector3& at) {
        cMatrix4 m = plane->localMatrix;
        m.SetTranslation(at);
        plane->flight.matrix = m;
        plane->SetLocalMatrix(m);
    }
    MDestroyerShip* AddShip(const cVector3& at) {
        auto ship = std::make_unique<MDestroyerShip>();
        cMatrix4 m;
        m.SetTranslation(at);
        ship->AddToScene(nullptr, &world, m);
        ship->active = true;
        ships.push_back(std::move(ship));
        return ships.back().get();
    }

    WorldOperator world;
    cRefPtr<MPlaneClass> cls;
    std::vector<std::unique_ptr<MPlane>> planes;
    std::vector<std::unique_ptr<MDestroyerShip>> ships;
};

bool Contains(const std::vector<SEntity*>& list, const SEntity* unit) {
    return std::find(list.begin(), list.end(), unit) != list.end();
}

} // namespace

TEST_F(PlaneAwarenessTest, TheRefreshSortsNearUnitsIntoTheThreeListsByRadiusAndParty) {
    MPlane* own = AddFighter({0.0f, 500.0f, 0.0f}, 0.0f, 100.0f);
    MPlane* enemy = AddFighter({0.0f, 500.0f, 1300.0f}, 0.0f, 100.0f, 1);
    MPlane* enemyNear = AddFighter({0.0f, 500.0f, -1150.0f}, 0.0f, 100.0f, 1);
    MPlane* friendly = AddFighter({500.0f, 500.0f, 0.0f}, 0.0f, 100.0f);
    MDestroyerShip* ship = AddShip({0.0f, 0.0f, 800.0f});
    MDestroyerShip* farShip = AddShip({0.0f, 0.0f, 1150.0f});
    // At phase 0 the first update refreshes.
    MPlaneAwareness awareness(own, 0.0f);
    awareness.Update(0.1f);
    // 1,300 m: outside every list; 1,150 m: an enemy, but not near.
    EXPECT_FALSE(Contains(awareness.EnemyPlanes(), enemy));
    EXPECT_TRUE(Contains(awareness.EnemyPlanes(), enemyNear));
    EXPECT_FALSE(Contains(awareness.NearUnits(), enemyNear));
    EXPECT_TRUE(Contains(awareness.FriendlyPlanes(), friendly));
    EXPECT_TRUE(Contains(awareness.NearUnits(), friendly));
    EXPECT_TRUE(Contains(awareness.NearUnits(), ship));
    EXPECT_FALSE(Contains(awareness.NearUnits(), farShip));
    EXPECT_FALSE(Contains(awareness.NearUnits(), own));
    // The enemy closes to 1,100 m: an enemy at the next refresh, at most 3 s later (still beyond
    // the near radius); nobody twice.
    Move(enemy, {0.0f, 500.0f, 1100.0f});
    awareness.Update(2.8f);
    EXPECT_FALSE(Contains(awareness.EnemyPlanes(), enemy));
    awareness.Update(0.2f);
    EXPECT_TRUE(Contains(awareness.EnemyPlanes(), enemy));
    EXPECT_FALSE(Contains(awareness.NearUnits(), enemy));
    EXPECT_EQ(awareness.NearUnits().size(), 2u);
    EXPECT_EQ(awareness.EnemyPlanes().size(), 2u);
    // The friend moves off beyond the friendly radius and leaves both its lists.
    Move(friendly, {1500.0f, 500.0f, 0.0f});
    awareness.Update(3.0f);
    EXPECT_TRUE(awareness.FriendlyPlanes().empty());
    EXPECT_EQ(awareness.NearUnits().size(), 1u);
}

TEST_F(PlaneAwarenessTest, AFriendAheadWithin20MetresOfTheLineOfFireHoldsTheGuns) {
    MPlane* own = AddFighter({0.0f, 500.0f, 0.0f}, 0.0f, 100.0f);
    MPlane* friendly = AddFighter({15.0f, 500.0f, 500.0f}, 0.0f, 100.0f);
    MPlaneAwareness awareness(own, 0.0f);
    awareness.RefreshLists();
    const struct {
        cVector3 at;
        bool ahead;
    } cases[] = {{{15.0f, 500.0f, 500.0f}, true}, {{25.0f, 500.0f, 500.0f}, false}, {{0.0f, 500.0f, -300.0f}, false}};
    for (const auto& c : cases) {
        Move(friendly, c.at);
        awareness.lineOfFireTimer = 1.0f;
        EXPECT_EQ(awareness.IsFriendAhead(), c.ahead) << c.at.x << " " << c.at.z;
        // Within the second the answer is kept.
        Move(friendly, {0.0f, 500.0f, 400.0f});
        EXPECT_EQ(awareness.IsFriendAhead(), c.ahead);
    }
}

TEST_F(PlaneAwarenessTest, AnEnemyStraightAheadAtThePreferredDistanceIsTheBestTarget) {
    MPlane* own = AddFighter({0.0f, 500.0f, 0.0f}, 0.0f, 100.0f);
    MPlane* ahead = AddFighter({0.0f, 500.0f, 400.0f}, 0.0f, 100.0f, 1);
    MPlane* aside = AddFighter({150.0f, 500.0f, 400.0f}, 0.0f, 100.0f, 1);
    MPlaneAwareness awareness(own, 0.0f);
    awareness.RefreshLists();
    EXPECT_FLOAT_EQ(awareness.ScoreTarget(ahead, 0.5f, 0.2f, 1000.0f, 400.0f), 1.0f);
    EXPECT_LT(awareness.ScoreTarget(aside, 0.5f, 0.2f, 1000.0f, 400.0f), 1.0f);
    awareness.targetTimer = 2.0f;
    EXPECT_EQ(awareness.ChooseTarget(0.5f, 0.2f, 1000.0f, 400.0f, 0.1f, nullptr, 0.0f), ahead);
    // Nobody beats minScore: no target.
    awareness.targetTimer = 2.0f;
    EXPECT_EQ(awareness.ChooseTarget(0.5f, 0.2f, 1000.0f, 400.0f, 1.5f, nullptr, 0.0f), nullptr);
}

TEST_F(PlaneAwarenessTest, APlaneComingHeadOnBlocksStraightAheadAndOnesPassingOrHighAboveAShipDoNot) {
    MPlane* own = AddFighter({0.0f, 500.0f, 0.0f}, 0.0f, 100.0f);
    AddFighter({0.0f, 500.0f, 120.0f}, 3.1415927f, 20.0f, 1); // head-on, slow closing
    AddFighter({300.0f, 500.0f, 0.0f}, 0.0f, 100.0f);         // alongside, same course
    MPlaneAwareness awareness(own, 0.0f);
    awareness.RefreshLists();
    PilotAvoidance pilot;
    awareness.AvoidNearUnits(pilot, nullptr);
    EXPECT_EQ(pilot.flags, PilotAvoidance::kAvoidFlag);
    EXPECT_TRUE(pilot.horizontal.Blocks(0.0f));
    EXPECT_TRUE(pilot.vertical.Blocks(0.0f));
    EXPECT_EQ(pilot.horizontal.Intervals().size(), 1u);
    // Closing at 120 m/s is above 35: no power cut.
    EXPECT_FALSE(pilot.powerDemandSet);
    // Its own target is never avoided.
    PilotAvoidance chasing;
    awareness.AvoidNearUnits(chasing, planes[1].get());
    EXPECT_EQ(chasing.flags, 0);

    // 200 m above a destroyer: the ship is no danger.
    ClearPlanes();
    MPlane* high = AddFighter({0.0f, 200.0f, 0.0f}, 0.0f, 100.0f);
    AddShip({0.0f, 0.0f, 100.0f});
    MPlaneAwareness above(high, 0.0f);
    above.RefreshLists();
    ASSERT_EQ(above.NearUnits().size(), 1u);
    PilotAvoidance clear;
    above.AvoidNearUnits(clear, nullptr);
    EXPECT_EQ(clear.flags, 0);
    // Skimming the water straight at it: the way ahead is blocked.
    Move(high, {0.0f, 0.0f, 0.0f});
    PilotAvoidance low;
    above.AvoidNearUnits(low, nullptr);
    EXPECT_TRUE(low.horizontal.Blocks(0.0f));
}

TEST(BlockedDirections, IntervalsMergeAndEndsPastFullDeflectionBlockTheWholeSide) {
    BlockedDirections set;
    set.Add(0.2f, 0.4f);
    set.Add(-0.3f, -0.1f);
    EXPECT_EQ(set.Intervals().size(), 2u);
    // A merge keeps the place of the interval it grew from (the order they were stored in).
    set.Add(0.3f, 0.6f);
    ASSERT_EQ(set.Intervals().size(), 2u);
    EXPECT_FLOAT_EQ(set.Intervals()[0].first, 0.2f);
    EXPECT_FLOAT_EQ(set.Intervals()[0].second, 0.6f);
    set.Add(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(set.Intervals()[0].second, 5.0f);
    set.Add(-1.2f, -0.2f);
    ASSERT_EQ(set.Intervals().size(), 2u);
    EXPECT_FLOAT_EQ(set.Intervals()[1].first, -5.0f);
    EXPECT_FALSE(set.Blocks(0.0f));
    EXPECT_TRUE(set.Blocks(3.0f));
}

// The refresh walks the world's contiguous copies of the plane and ship lists; what it lists, and
// in which order, must be what a walk of the lists themselves gives, also after units left the
// middle of a list and joined again at its end.
TEST_F(PlaneAwarenessTest, TheRefreshListsUnitsInTheOrderOfTheWorldsPlaneAndShipLists) {
    MPlane* own = AddFighter({0.0f, 500.0f, 0.0f}, 0.0f, 100.0f);
    for (int32_t i = 0; i < 12; ++i) {
        const float a = 0.52f * static_cast<float>(i);
        const float r = 150.0f * static_cast<float>(i);
        AddFighter({r * std::sin(a), 500.0f, r * std::cos(a)}, 0.0f, 100.0f, i % 2);
        AddShip({r * std::cos(a), 0.0f, -r * std::sin(a)});
    }
    // The order a walk of the lists gives on a first refresh: planes, then ships.
    const auto expected = [&] {
        constexpr float r2 = MPlaneAwareness::kNearRadius * MPlaneAwareness::kNearRadius;
        std::vector<SEntity*> out;
        for (int32_t code : {EntityType::kPlane, EntityType::kShip})
            for (SEntity* unit : world.TypeList(code)) {
                const cVector3 d = unit->GetWorldPosition() - own->GetWorldPosition();
                if (unit != own && d.x * d.x + d.y * d.y + d.z * d.z < r2) out.push_back(unit);
            }
        return out;
    };
    const struct {
        const char* what;
        std::vector<SEntity*> rejoin;
    } cases[] = {
        {"as built", {}},
        {"a plane and a ship from the middle rejoin at the end", {planes[4].get(), ships[3].get()}},
        {"the first plane and the last ship rejoin", {planes[1].get(), ships.back().get()}},
    };
    for (const auto& c : cases) {
        for (SEntity* unit : c.rejoin) {
            auto* game = static_cast<SGameEntity*>(unit);
            game->LeaveWorldList();
            game->JoinWorldList();
        }
        MPlaneAwareness awareness(own, 0.0f);
        awareness.RefreshLists();
        const std::vector<SEntity*> want = expected();
        ASSERT_GT(want.size(), 6u) << c.what;
        EXPECT_EQ(awareness.NearUnits(), want) << c.what;
    }
}

TEST_F(PlaneAwarenessTest, AShipIsMeasuredToTheNearestPointOfItsHull) {
    // A 200 m hull, 20 m wide and 10 m high, lying along the x axis (its bow to +x).
    cRefPtr<MDestroyer> hullClass;
    hullClass.Attach(new MDestroyer());
    hullClass->length = 200.0f;
    hullClass->width = 20.0f;
    hullClass->height = 10.0f;
    MDestroyerShip* ship = AddShip({1000.0f, 0.0f, 0.0f});
    ship->SetVehicleClass(hullClass.Get());
    cMatrix4 turned;
    MatrixFromAngles(turned, {1000.0f, 0.0f, 0.0f}, {1.5707964f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    ship->SetLocalMatrix(turned);
    ASSERT_NEAR(ship->GetWorldMatrix().Axis(2).x, 1.0f, 1e-5f);
    struct Case {
        cVector3 point, nearest;
    } cases[] = {
        {{1150.0f, 3.0f, 4.0f}, {1100.0f, 3.0f, 4.0f}},   // past the bow
        {{1020.0f, 30.0f, -40.0f}, {1020.0f, 5.0f, -10.0f}}, // above and off the beam
        {{950.0f, -2.0f, 8.0f}, {950.0f, -2.0f, 8.0f}},     // inside
        {{800.0f, -9.0f, 0.0f}, {900.0f, -5.0f, 0.0f}},     // below, past the stern
    };
    for (const Case& c : cases) {
        const cVector3 at = ship->ClampToHullBox(c.point);
        EXPECT_NEAR(at.x, c.nearest.x, 1e-3f) << c.point.x;
        EXPECT_NEAR(at.y, c.nearest.y, 1e-3f) << c.point.x;
        EXPECT_NEAR(at.z, c.nearest.z, 1e-3f) << c.point.x;
    }

    // A low plane 90 m along the hull and 20 m off it is in the way; its centre is 92 m off.
    MPlane* own = AddFighter({1090.0f, 20.0f, 20.0f}, 0.0f, 100.0f);
    MPlaneAwareness awareness(own, 0.0f);
    awareness.RefreshLists();
    ASSERT_TRUE(Contains(awareness.NearUnits(), ship));
    const float r = CollisionRadiusOf(own);
    ASSERT_LT(r * r, 500.0f);
    EXPECT_TRUE(awareness.IsNearUnitInTheWay(0.0f, own));
    // 45 m beyond the bow: 45^2 + 15^2 is over 1000 more than its radius.
    Move(own, {1145.0f, 20.0f, 0.0f});
    EXPECT_FALSE(awareness.IsNearUnitInTheWay(0.0f, own));
    // 40 m or more up the ship is never in the way.
    Move(own, {1000.0f, 40.0f, 0.0f});
    EXPECT_FALSE(awareness.IsNearUnitInTheWay(0.0f, own));
    ship->SetVehicleClass(nullptr);
}
