// A transport ship puts landing ships into the water round itself, one for each free landing point
// of another party's command building in range, and cools down for its share of the class's time.
#include "support/FlatGround.h"
#include "units/naval/Ship.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipHull.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/Landscape.h"
#include "world/scene/PropRead.h"
#include "world/scene/SceneMarkers.h"

#include "ShipFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

class LandingShipLaunchTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        boats.Attach(new MDestroyer());
        MDestroyer& b = *boats.Get();
        b.length = 20.0f;
        b.width = 5.0f;
        b.height = 4.0f;
        b.mass = 100000.0f;
        b.maxSpeed = 8.0f;
        b.maxAccel = 0.5f;
        b.retardation = 1.0f;
        b.maxRotAngle = 0.1f;
        b.maxRotAngleChangeRatio = 0.05f;
        b.hullSegments = 2;
        b.SetClassIndex(31);
        b.BuildBuoyancyPoints({{0, 1, -10}, {0, 1, 10}}, {{0, -1, 10}, {0, -1, -10}}, 0.5f);
        ASSERT_TRUE(b.Validate());
        MDestroyer& c = *shipClass.Get();
        SetRef(c.landingShipClass, static_cast<MVehicleClass*>(&b));
        c.landingShipAmount = 4;
        c.landingShipCoolDown = 30;
    }
    void TearDown() override {
        for (SEntity* entity : Launched())
            delete entity;
        buildings.clear();
        landingPoints.clear();
        ShipFixture::TearDown();
        SetRef(shipClass->landingShipClass, static_cast<MVehicleClass*>(nullptr));
    }
    MDestroyerShip& Transport() {
        MDestroyerShip& s = Launch();
        s.AddToScene(nullptr, &world, s.localMatrix);
        return s;
    }
    MCommandBuilding& Building(int32_t party, const cVector3& at, float range, int32_t points) {
        auto building = std::make_unique<MCommandBuilding>();
        building->party = party;
        building->landingRange = static_cast<int32_t>(range);
        for (int32_t i = 0; i < points; ++i) {
            auto point = std::make_unique<LandingPoint>();
            cMatrix4 place;
            place.SetTranslation(at + cVector3{static_cast<float>(10 * i), 0.0f, -20.0f});
            point->AddToScene(nullptr, &world, place);
            building->AddLandingPoint(point.get());
            landingPoints.push_back(std::move(point));
        }
        cMatrix4 pose;
        pose.SetTranslation(at);
        building->AddToScene(nullptr, &world, pose);
        buildings.push_back(std::move(building));
        return *buildings.back();
    }
    std::vector<SEntity*> Launched() {
        std::vector<SEntity*> out;
        for (SEntity* e = world.FirstEntity(); e; e = e->nextInWorld)
            if (std::strcmp(e->GetName(), "LandingShip") == 0) out.push_back(e);
        return out;
    }

    WorldOperator world;
    cRefPtr<MDestroyer> boats;
    std::vector<std::unique_ptr<MCommandBuilding>> buildings;
    std::vector<std::unique_ptr<LandingPoint>> landingPoints;
};

TEST_F(LandingShipLaunchTest, WithoutABuildingInRangeOrWhileCoolingDownNothingIsLaunched) {
    MDestroyerShip& s = Transport();
    s.party = 0;
    EXPECT_EQ(s.LaunchLandingShips(), -5);
    Building(0, {0.0f, 0.0f, 500.0f}, 2000.0f, 2);
    EXPECT_EQ(s.LaunchLandingShips(), -6);
    EXPECT_FALSE(s.CanLaunchLandingShips(nullptr));
    MCommandBuilding& far = Building(1, {0.0f, 0.0f, 3000.0f}, 1000.0f, 2);
    EXPECT_EQ(s.LaunchLandingShips(), -7);
    EXPECT_EQ(s.GetLandingTarget(), nullptr);
    far.landingRange = 4000;
    EXPECT_EQ(s.GetLandingTarget(), &far);
    EXPECT_TRUE(s.CanLaunchLandingShips(nullptr));
    s.landingShipCooldown = 0.01f;
    EXPECT_EQ(s.LaunchLandingShips(), -3);
    EXPECT_FALSE(s.CanLaunchLandingShips(&far));
    EXPECT_TRUE(Launched().empty());
    EXPECT_EQ(far.LandingPoints()[0]->GetOccupant(), nullptr);
}

TEST_F(LandingShipLaunchTest, EachFreeLandingPointGetsALandingShipInTheFirstRing) {
    MDestroyerShip& s = Transport();
    s.party = 0;
    s.race = 1;
    MCommandBuilding& building = Building(1, {0.0f, 0.0f, 800.0f}, 2000.0f, 2);
    ASSERT_EQ(s.LaunchLandingShips(), 2);
    // 30 s times 2 of 4.
    EXPECT_EQ(s.landingShipCooldown, 15.0f);
    EXPECT_EQ(s.landingLaunchTimer, 15.0f);
    const std::vector<SEntity*> launched = Launched();
    ASSERT_EQ(launched.size(), 2u);
    for (size_t i = 0; i < launched.size(); ++i) {
        SEntity* boat = launched[i];
        EXPECT_EQ(building.LandingPoints()[i]->GetOccupant(), boat);
        const CPropTree* tree = boat->PropertySource() ? boat->PropertySource()->Tree() : nullptr;
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(PropRead::Int(*tree, "Type"), 31);
        EXPECT_EQ(PropRead::Int(*tree, "Party"), 0);
        EXPECT_EQ(PropRead::Int(*tree, "Race"), 1);
        EXPECT_EQ(PropRead::Int(*tree, "Skill"), 2);
        EXPECT_EQ(PropRead::Int(*tree, "OwnerPlayer"), 8);
        EXPECT_EQ(PropRead::Int(*tree, "LandingPoint"), building.LandingPoints()[i]->Id());
        EXPECT_EQ(PropRead::Int(*tree, "CommandBuilding"), building.Id());
        EXPECT_EQ(PropRead::Int(*tree, "SpawnPhase"), 2);
        // In the first ring, on the bow side toward the building, heading for its point.
        const cVector3 p = boat->GetWorldPosition();
        // The ring's bow edge: 0.6 of the ship's 100 m plus one spacing of 1.25 boat lengths (25).
        EXPECT_NEAR(p.z, 60.0f + 25.0f, 1e-3f);
        const cVector3 forward = boat->GetWorldMatrix().Axis(2);
        const cVector3 toPoint = building.LandingPoints()[i]->GetWorldPosition() - p;
        EXPECT_GT(forward.x * toPoint.x + forward.z * toPoint.z, 0.0f);
    }
    // Two boats never share a spot.
    const cVector3 gap = launched[0]->GetWorldPosition() - launched[1]->GetWorldPosition();
    EXPECT_GT(gap.x * gap.x + gap.z * gap.z, 5.0f * 5.0f);
    // Every point is taken now.
    EXPECT_FALSE(s.CanLaunchLandingShips(&building));
    s.landingShipCooldown = 0.0f;
    EXPECT_EQ(s.LaunchLandingShips(), -4);
}

TEST_F(LandingShipLaunchTest, ThreeOfFourCoolDownInWholeSecondsAndGroundEverywhereLeavesNoWater) {
    MDestroyerShip& s = Transport();
    s.party = 0;
    Building(1, {0.0f, 0.0f, 800.0f}, 2000.0f, 3);
    ASSERT_EQ(s.LaunchLandingShips(), 3);
    // 90 / 4 in whole numbers.
    EXPECT_EQ(s.landingShipCooldown, 22.0f);

    // A second transport in a bay: ground at 0 all round.
    for (SEntity* entity : Launched())
        delete entity;
    MLandscape* land = AddFlatGround(world, "bay");
    Building(1, {0.0f, 0.0f, 900.0f}, 2000.0f, 1);
    s.landingShipCooldown = 0.0f;
    EXPECT_EQ(s.LaunchLandingShips(), -8);
    EXPECT_TRUE(Launched().empty());
    delete land;
}

TEST(SegmentDistance2D, CrossingSegmentsTouchAndOthersMeasureFromTheNearestEnd) {
    EXPECT_EQ(SegmentDistance2D({-1, 0, 0}, {1, 0, 0}, {0, 5, -1}, {0, 5, 1}), 0.0f);
    EXPECT_FLOAT_EQ(SegmentDistance2D({0, 0, 0}, {1, 0, 0}, {3, 0, 4}, {3, 0, 9}), std::sqrt(4.0f + 16.0f));
    EXPECT_FLOAT_EQ(SegmentDistance2D({0, 0, 0}, {10, 0, 0}, {5, 0, 2}, {5, 0, 8}), 2.0f);
}

} // namespace
