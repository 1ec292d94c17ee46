#include "units/naval/ShipTrack.h"

#include "ai/NavigatorBot.h"
#include "core/math/Scalar.h"

#include "ShipFixture.h"
#include "units/Formation.h"
#include "world/OrderTarget.h"
#include "units/UnitOrderType.h"
#include "units/naval/ShipGameUnit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

float Total(const ShipTrack& track) {
    float sum = 0.0f;
    for (const TrackPoint& p : track.points)
        sum += p.dist;
    return sum;
}

TEST(ShipTrackTest, ResetLaysAStraightLineBehindTheShip) {
    ShipTrack track;
    track.Reset({100.0f, 0.0f, 0.0f}, kHalfPi);
    EXPECT_EQ(track.actpoint, 39);
    EXPECT_FLOAT_EQ(track.Back(0).position.x, 100.0f);
    EXPECT_NEAR(track.Back(39).position.x, 100.0f - 1950.0f, 1e-2f);
    EXPECT_EQ(track.Back(0).dist, 0.0f);
    EXPECT_FLOAT_EQ(Total(track), 1950.0f);
}

// Moves from a freshly reset track at the origin heading +z.
TEST(ShipTrackTest, MovesAheadAsternAndSmallOnes) {
    struct Case {
        float z;
        int32_t actpoint;
        bool shrinking;
        float behindDist;
    };
    const Case cases[] = {
        {3.9f, 39, false, 50.0f}, // below 4: nothing recorded
        {4.0f, 0, false, 54.0f},  // the first move ahead of 4 starts a new point
        {-4.0f, 39, true, 46.0f}, // astern shortens the segment behind
    };
    for (const Case& c : cases) {
        ShipTrack track;
        track.AddPoint({0.0f, 0.0f, c.z}, 0.0f, 0.0f);
        SCOPED_TRACE(c.z);
        EXPECT_EQ(track.actpoint, c.actpoint);
        EXPECT_EQ(track.shrinking, c.shrinking);
        EXPECT_NEAR(track.points[38].dist, c.behindDist, 1e-3f);
    }
}

TEST(ShipTrackTest, SailingStraightKeepsPointsAboutFiftyApart) {
    ShipTrack track;
    for (int32_t z = 1; z <= 500; ++z)
        track.AddPoint({0.0f, 0.0f, static_cast<float>(z)}, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(track.Back(0).position.z, 500.0f);
    // Back(1) holds the segment growing behind the newest point.
    EXPECT_LT(track.Back(1).dist, 50.0f);
    EXPECT_NEAR(track.Back(0).position.z - track.Back(1).position.z, track.Back(1).dist, 1e-3f);
    for (int32_t k = 2; k < 9; ++k) {
        EXPECT_GT(track.Back(k).dist, 49.0f);
        EXPECT_LE(track.Back(k).dist, 55.0f);
        EXPECT_NEAR(track.Back(k - 1).position.z - track.Back(k).position.z, track.Back(k).dist, 1e-3f);
    }
}

TEST(ShipTrackTest, ATurnBackIsFoldedIntoOnePoint) {
    ShipTrack track;
    track.AddPoint({0.0f, 0.0f, -4.0f}, 0.0f, 0.0f);
    track.AddPoint({0.0f, 0.0f, -60.0f}, 0.0f, 0.0f);
    EXPECT_TRUE(track.shrinking);
    EXPECT_EQ(track.actpoint, 39);
    EXPECT_NEAR(track.points[38].dist, 10.0f, 1e-3f);
    // Growing again within 55 of the point two back folds the turn.
    track.AddPoint({0.0f, 0.0f, -70.0f}, 0.0f, 0.0f);
    EXPECT_EQ(track.actpoint, 38);
    EXPECT_FLOAT_EQ(track.Back(0).position.z, -70.0f);
    EXPECT_NEAR(track.Back(1).dist, 30.0f, 1e-3f);
    // The freed slot keeps the oldest point.
    EXPECT_NEAR(track.points[39].position.z, -1950.0f, 1e-2f);
}

TEST(ShipTrackTest, TheOffsetDecaysWithTheDistanceSailed) {
    struct Case {
        float moved;
        float left;
    };
    for (const Case& c : {Case{4.0f, 7.0f}, Case{40.0f, 0.0f}}) {
        ShipTrack track;
        track.offset = {8.0f, 0.0f, 0.0f};
        track.AddPoint({-8.0f, 0.0f, c.moved}, 0.0f, 0.0f);
        EXPECT_NEAR(track.offset.x, c.left, 1e-4f);
        EXPECT_EQ(track.offset.z, 0.0f);
    }
}

TEST(ShipTrackTest, PointsAlongTheTrack) {
    ShipTrack track;
    struct Case {
        float distance;
        float z;
    };
    // Ahead of the newest point, halfway between the second and third newest, beyond the end: the
    // oldest point.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{-10.0f, 10.0f}, Case{75.0f, -75.0f}, Case{5000.0f, -1950.0f}}) {
        cVector3 point;
        cVector3 direction;
        float turnRate = 0.0f;
        track.GetPoint(c.distance, point, direction, turnRate);
        EXPECT_NEAR(point.z, c.z, 1e-2f) << c.distance;
        EXPECT_NEAR(point.x, 0.0f, 1e-4f);
        EXPECT_NEAR(direction.z, 1.0f, 1e-5f);
    }
}

TEST(ShipTrackTest, FormationCoordinatesAndCoursePointsAgreeOnACurvedTrack) {
    MShip leader;
    // A quarter circle of radius 300 from heading +z round to +x, then straight on.
    for (int32_t i = 0; i <= 90; ++i) {
        const float a = static_cast<float>(i) * kHalfPi / 90.0f;
        leader.formationTrail.AddPoint({300.0f - 300.0f * std::cos(a), 0.0f, 300.0f * std::sin(a)}, a, 0.0f);
    }
    for (int32_t x = 1; x <= 100; ++x)
        leader.formationTrail.AddPoint({300.0f + static_cast<float>(x), 0.0f, 300.0f}, kHalfPi, 0.0f);

    // On the centre line: lateral 0, behind the newest point by the distance sailed.
    float lateral = 1.0f;
    float along = 0.0f;
    leader.GetTrackOffset({350.0f, 0.0f, 300.0f}, lateral, along);
    EXPECT_EQ(lateral, 0.0f);
    EXPECT_NEAR(along, 50.0f, 0.5f);

    for (const float behind : {-60.0f, -150.0f, -300.0f}) {
        for (const float side : {-40.0f, 25.0f}) {
            cVector3 point;
            cVector3 dir;
            float turnRate = 0.0f;
            GetShipCoursePoint(leader, behind, point, dir, turnRate);
            const cVector3 station{point.x - dir.z * side, 0.0f, point.z + dir.x * side};
            float l = 0.0f;
            float z = 0.0f;
            GetShipFormationCoords(leader, station, l, z);
            // The offset is measured along the chords of the track, the course point along its
            // points: inside a bend the two differ by a few metres.
            EXPECT_NEAR(l, side, 4.0f) << behind << " " << side;
            EXPECT_NEAR(z, behind, 4.0f) << behind << " " << side;
        }
    }
}

// A leader and a follower on the fixture's sea: the leader sails, turns 90 degrees and sails on.
class ShipFormationTest : public ShipFixture {
protected:
    MDestroyerShip& Follower(const cVector3& at) {
        follower = std::make_unique<MDestroyerShip>();
        follower->SetVehicleClass(shipClass.Get());
        cMatrix4 pose;
        pose.SetTranslation(at);
        follower->SetLocalMatrix(pose);
        follower->maxSpeed = shipClass->maxSpeed;
        follower->maxHP = follower->hp = 1000.0f;
        follower->active = true;
        follower->CreateHull(scene.get());
        follower->CreateCommandPart();
        follower->StoreTransform();
        return *follower;
    }
    void StepBoth() {
        for (MShip* s : {static_cast<MShip*>(ship.get()), static_cast<MShip*>(follower.get())}) {
            s->StepTransform(kStep);
            s->StoreTransform();
            s->GetUpdateCallback()->RunCallbacks(kStep);
            s->Step(kStep);
        }
        scene->Simulate(kStep);
    }
    float StationError() {
        FormationSlotPose pose;
        ship->formation->GetSlotPose(follower.get(), pose, 1.0f, 1.0f);
        const cVector3 at = follower->GetWorldPosition();
        return std::hypot(at.x - pose.x, at.z - pose.z);
    }
    void TearDown() override {
        if (ship && ship->formation) ship->formation->RemoveUnit(follower.get());
        if (ship && ship->formation) ship->formation->RemoveUnit(ship.get());
        follower.reset();
        ShipFixture::TearDown();
    }
    std::unique_ptr<MDestroyerShip> follower;
};

TEST_F(ShipFormationTest, AFollowerKeepsStationThroughANinetyDegreeTurn) {
    MDestroyerShip& lead = Launch({0.0f, -0.5f, 0.0f});
    MDestroyerShip& wing = Follower({-60.0f, -0.5f, -150.0f});
    MFormation* formation = MFormation::Create(&lead);
    ASSERT_TRUE(formation->AddUnit(&wing));
    // Station 150 astern and 60 to the side, wherever the track leads.
    EXPECT_NEAR(formation->Slot(1).z[0], -150.0f, 0.5f);
    EXPECT_NEAR(std::fabs(formation->Slot(1).x[0]), 60.0f, 0.5f);
    // The test steers the leader itself.
    lead.navigator->enabled = false;
    lead.hull->SetForwardSpeed(8.0f);
    wing.hull->SetForwardSpeed(8.0f);
    lead.helm.SetThrustAll(8.0f / 15.0f);
    wing.helm.SetThrustAll(8.0f / 15.0f);

    float worst = 0.0f;
    const float start = lead.heading;
    bool turned = false;
    for (int32_t i = 0; i < 200 * 20 && !turned; ++i) {
        lead.helm.SetToTurnAll(i > 20 * 20 ? -0.4f : 0.0f);
        StepBoth();
        worst = std::max(worst, StationError());
        turned = std::fabs(AngleDiff(lead.heading, start)) > kHalfPi;
    }
    ASSERT_TRUE(turned);
    // Along the course the station's speed follows the along-track error only beyond a dead zone:
    // the last metres close slowly.
    for (int32_t i = 0; i < 90 * 20; ++i) {
        lead.helm.SetToTurnAll(0.0f);
        StepBoth();
        worst = std::max(worst, StationError());
    }
    EXPECT_LT(worst, 20.0f);
    EXPECT_LT(StationError(), 5.0f);
}

TEST_F(ShipFormationTest, ANewLeaderTakesOverItsOldLeadersGoalShiftedByTheirOffset) {
    MDestroyerShip& lead = Launch({0.0f, -0.5f, 0.0f});
    MDestroyerShip& wing = Follower({-60.0f, -0.5f, -150.0f});
    MFormation* formation = MFormation::Create(&lead);
    ASSERT_TRUE(formation->AddUnit(&wing));
    lead.gameUnit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{1500.0f, 0.0f, 1500.0f}));
    for (int32_t i = 0; i < 10 * 20; ++i)
        StepBoth();
    cVector3 leadGoal;
    ASSERT_TRUE(lead.navigator->GetGoal(leadGoal));

    const cVector3 shift = wing.GetWorldPosition() - lead.GetWorldPosition();
    formation->RemoveUnit(&lead);
    ASSERT_EQ(wing.formation, formation);
    EXPECT_EQ(formation->Leader(), &wing);
    cVector3 goal;
    ASSERT_TRUE(wing.navigator->GetGoal(goal));
    EXPECT_NEAR(goal.x, leadGoal.x + shift.x, 1e-3f);
    EXPECT_NEAR(goal.z, leadGoal.z + shift.z, 1e-3f);
}

} // namespace
