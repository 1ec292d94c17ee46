// The take-off: the rules of the run worked by hand (the nose, the lane, the look-ahead, the
// throttle and the taxi speeds), and the command's states on fighters and a bomber of the demo.
#include "units/air/bot/PilotBotFixture.h"

#include "units/bases/AirBase.h"
#include "units/bases/AirBaseRunway.h"
#include "units/bases/AirBaseTraffic.h"
#include "units/bases/Airfield.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/bot/TakeoffCmd.h"
#include "units/air/bot/TakeoffContext.h"
#include "units/net/NetEntity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kTakeoffEps = 1e-5f;

TEST(TakeoffRules, AUnitAheadSlowsTheLiftWithinItsBox) {
    struct Case {
        float x, z, expected;
    };
    // LerpClamped(z; 100 -> 0, 40 -> 1): 45 m ahead is 55/60.
    const Case cases[] = {{10.0f, 45.0f, 55.0f / 60.0f},
                          {49.9f, 45.0f, 55.0f / 60.0f},
                          {-49.9f, 45.0f, 55.0f / 60.0f},
                          {50.0f, 45.0f, 0.0f},
                          {0.0f, 70.0f, 0.5f},
                          {0.0f, 30.0f, 1.0f},
                          {0.0f, 5.0f, 0.0f},
                          {0.0f, 100.0f, 0.0f},
                          {0.0f, -20.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(TakeoffContext::ObstacleFactor(c.x, c.z), c.expected, kTakeoffEps) << c.x << " " << c.z;
}

TEST(TakeoffRules, TheNoseRisesWithSpeedDeckAndClock) {
    struct Case {
        bool large;
        float speed, obstacle, deckLeft, clock, expected;
    };
    // Lift-off speed 50, climb-hold angle 0.2.
    const Case cases[] = {
        // A fighter: the speed ratio 1.6 is half-way from 1.4 to 1.8.
        {false, 80.0f, 0.0f, 150.0f, 0.0f, 0.125f},
        // 55 m of deck left is half-way from 80 to 30; the obstacle does not count for it.
        {false, 0.0f, 1.0f, 55.0f, 0.0f, 0.125f},
        {false, 0.0f, 0.0f, 10.0f, 0.0f, 0.2f},
        // A bomber: 150 x 0.5 + 25 = 100 is half-way from 150 to 50.
        {true, 0.0f, 0.5f, 25.0f, 0.0f, 0.125f},
        {true, 0.0f, 0.0f, 150.0f, 0.0f, 0.05f},
        // Its throttle-up clock runs from -2 ch at 0 s to ch at 7 s: -0.1 at 3.5 s is under the
        // floor of the other terms, 0.125 at 6.125 s is above it.
        {true, 0.0f, 0.0f, 150.0f, 3.5f, 0.05f},
        {true, 0.0f, 0.0f, 150.0f, 6.125f, 0.125f},
        // Speed ratio 1.25 is half-way from 1 to 1.5.
        {true, 62.5f, 0.0f, 150.0f, 0.0f, 0.125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TakeoffContext::GroundPitch(c.large, c.speed, 50.0f, c.obstacle, c.deckLeft, c.clock, 0.2f),
                    c.expected, kTakeoffEps)
            << c.large << " " << c.speed;
    // In the air: 5 c + height, from 2 m (the low angle) to 6 m (the hold angle).
    EXPECT_NEAR(TakeoffContext::FlyingPitch(0.0f, 4.0f, 0.1f, 0.2f), 0.15f, kTakeoffEps);
    EXPECT_NEAR(TakeoffContext::FlyingPitch(0.2f, 2.0f, 0.05f, 0.2f), 0.05f + 0.25f * 0.15f, kTakeoffEps);
}

TEST(TakeoffRules, TheLaneWidensWithSpeedAndDownTheRunButStaysOnTheSlot) {
    struct Case {
        float speed, lz, lineError, planeWidth;
        bool large;
        float expected;
    };
    // Take-off speed 40, w = 60, slot 30 m wide.
    const Case cases[] = {
        // 8 x 20 / 40 = 4; 40 m beyond w gives 10; lined up a 12 m fighter has 0.5 x (30 - 13).
        {20.0f, 100.0f, 0.5f, 12.0f, false, 8.5f},
        // A large plane of the same width: 0.5 x (30 - 10).
        {20.0f, 100.0f, 0.5f, 12.0f, true, 10.0f},
        // Not lined up: only the slot's half width less 1 caps it.
        {20.0f, 100.0f, 1.0f, 12.0f, false, 10.0f},
        {20.0f, 200.0f, 1.0f, 12.0f, false, 14.0f},
        // Standing: at least 2.5.
        {0.0f, 0.0f, 1.0f, 12.0f, false, 2.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(
            TakeoffContext::LaneHalfWidth(c.speed, 40.0f, c.lz, 60.0f, 30.0f, c.lineError, c.planeWidth, c.large),
            c.expected, kTakeoffEps)
            << c.speed << " " << c.lz << " " << c.lineError;
    EXPECT_FLOAT_EQ(TakeoffContext::LateralExcess(5.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(TakeoffContext::LateralExcess(-5.0f, 3.0f), -2.0f);
    EXPECT_FLOAT_EQ(TakeoffContext::LateralExcess(2.0f, 3.0f), 0.0f);
}

TEST(TakeoffRules, TheRunInFactorIsDrawnOnceAndBecomesOneOnceThePlaneLooksAhead) {
    // Off a carrier: 15 x 0.6 - 2 = 7 ahead; min(6 x 2 + 2.5, 7 + 4.9).
    float runIn = -1.0f;
    EXPECT_NEAR(TakeoffContext::LookAhead(false, false, 10.0f, 2.0f, runIn, 0.6f), 11.9f, 1e-4f);
    EXPECT_FLOAT_EQ(runIn, 1.0f);
    // Now 15 - 2 = 13: the lateral term 14.5 is the smaller, whichever side the plane is off.
    EXPECT_NEAR(TakeoffContext::LookAhead(false, false, 10.0f, 2.0f, runIn, 0.6f), 14.5f, 1e-4f);
    EXPECT_NEAR(TakeoffContext::LookAhead(false, false, 10.0f, -2.0f, runIn, 0.6f), 14.5f, 1e-4f);
    // Far outside its lane the plane looks nowhere ahead, and its draw stays.
    runIn = -1.0f;
    EXPECT_FLOAT_EQ(TakeoffContext::LookAhead(false, false, 10.0f, 10.0f, runIn, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(runIn, 0.5f);
    EXPECT_FLOAT_EQ(TakeoffContext::LookAhead(false, false, 10.0f, 10.0f, runIn, 0.9f), 0.0f);
    EXPECT_FLOAT_EQ(runIn, 0.5f);
    // On a carrier 3 m, no draw: min(5.5, 3 + 0.9).
    runIn = -1.0f;
    EXPECT_NEAR(TakeoffContext::LookAhead(true, false, 10.0f, 0.5f, runIn, 0.5f), 3.9f, 1e-4f);
    // A large plane adds 1.4 x its speed: 29 m, capped by 2.5 on the line.
    runIn = 1.0f;
    EXPECT_NEAR(TakeoffContext::LookAhead(false, true, 10.0f, 0.0f, runIn, 0.5f), 2.5f, 1e-4f);
}

TEST(TakeoffRules, ThrottleRudderAndTaxiSpeeds) {
    struct ThrottleCase {
        bool carrier;
        float carrierSpeed;
        bool large, armed;
        float q, clock, deckLeft, speed, expected;
    };
    const ThrottleCase throttles[] = {
        // An armed fighter off an airfield: 0.9 + 0.16 x (1.4 - 1); 400 - 8 x 40 = 80 of 150 left.
        {false, 0.0f, false, true, 1.0f, 0.0f, 150.0f, 40.0f, 0.964f},
        // Slower, 320 m needed: full power.
        {false, 0.0f, false, true, 1.0f, 0.0f, 150.0f, 10.0f, 1.0f},
        // Unarmed: 0.9 + 0.25 x 0.4.
        {false, 0.0f, false, false, 1.0f, 0.0f, 150.0f, 40.0f, 1.0f},
        // A large plane with nothing to add: 1.0.
        {false, 0.0f, true, true, 1.4f, 0.0f, 150.0f, 40.0f, 1.0f},
        // A carrier at 10 m/s: max(1.2 - 0.5, 0.8); a q above 1.4 adds nothing.
        {true, 10.0f, false, true, 2.0f, 0.0f, 100.0f, 0.0f, 0.8f},
        {true, 2.0f, false, true, 2.0f, 0.0f, 100.0f, 0.0f, 1.0f},
        // Too little deck for 0.8: full.
        {true, 10.0f, false, true, 2.0f, 0.0f, 30.0f, 0.0f, 1.0f},
        // The clock at 5 s is full power whatever the base throttle; at 4.5 s 0.9.
        {true, 10.0f, false, true, 2.0f, 5.0f, 100.0f, 0.0f, 1.0f},
        {true, 10.0f, false, true, 2.0f, 4.5f, 100.0f, 0.0f, 0.9f},
    };
    for (const ThrottleCase& c : throttles)
        EXPECT_NEAR(
            TakeoffContext::Throttle(c.carrier, c.carrierSpeed, c.large, c.armed, c.q, c.clock, c.deckLeft, c.speed),
            c.expected, kTakeoffEps)
            << c.carrier << " " << c.clock << " " << c.deckLeft;

    // Yaw 1, turn floor 0.5, multiplier 0.3, limits 2 and 10: at 5 m/s 0.6 x (0.5 + 3/8 x 0.5).
    EXPECT_NEAR(TakeoffContext::RudderGain(5.0f, 1.0f, 0.5f, 0.3f, 2.0f, 10.0f), 0.6f * 0.6875f, kTakeoffEps);
    // At 20 m/s the full rate, halved by 10 / 20.
    EXPECT_NEAR(TakeoffContext::RudderGain(20.0f, 1.0f, 0.5f, 0.3f, 2.0f, 10.0f), 0.3f, kTakeoffEps);

    struct TaxiCase {
        bool carrier;
        float error, moveSpd, limit1, expected;
    };
    const TaxiCase taxis[] = {
        {true, 0.0f, 5.0f, 10.0f, 2.7777779f},
        {true, 1.2f, 5.0f, 10.0f, 0.5555556f},
        {true, 0.5672321f, 5.0f, 10.0f, 1.6666667f},
        {false, 0.0f, 5.0f, 10.0f, 5.0f},
        {false, 0.4363323f, 5.0f, 10.0f, 6.0f},
        {false, 1.3962635f, 5.0f, 10.0f, 1.2f},
        // Never below 0.8333334 off a carrier.
        {false, 1.4f, 0.5f, 1.0f, 0.8333334f},
    };
    for (const TaxiCase& c : taxis)
        EXPECT_NEAR(TakeoffContext::TaxiSpeed(c.carrier, c.error, c.moveSpd, c.limit1), c.expected, 1e-4f)
            << c.carrier << " " << c.error;

    // (0.6 + 0.35 u) x max(P, 1.5) / 2 pi, negative for the second half of the sign draw.
    EXPECT_NEAR(TakeoffContext::CirclingRate(3.0f, 0.0f, 0.2f), 1.8f / kTwoPi, kTakeoffEps);
    EXPECT_NEAR(TakeoffContext::CirclingRate(1.0f, 1.0f, 0.7f), -0.95f * 1.5f / kTwoPi, kTakeoffEps);
}

TEST(TakeoffRules, TheGroundRouteSpeedRisesOnTheStraightAndFallsForTheTurn) {
    struct Case {
        float moveSpd, fastSpd, headingError, distance, expected;
    };
    const Case cases[] = {
        // Within 5 taxi speeds' worth (25 m) of the next point: the taxi speed.
        {5.0f, 22.0f, 0.0f, 10.0f, 5.0f},
        // From 20 taxi speeds' worth (100 m) out the fast speed; half-way between, half of each.
        {5.0f, 22.0f, 0.0f, 100.0f, 22.0f},
        {5.0f, 22.0f, 0.0f, 62.5f, 13.5f},
        // A fast speed under the taxi speed is no faster.
        {5.0f, 2.0f, 0.0f, 100.0f, 5.0f},
        // 80 degrees off, either way: a fifth of it.
        {5.0f, 22.0f, 1.3962635f, 100.0f, 4.4f},
        {5.0f, 22.0f, -1.3962635f, 100.0f, 4.4f},
        // Never under walking pace.
        {1.0f, 1.0f, 1.3962635f, 0.0f, 0.8333334f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TakeoffContext::RouteSpeed(c.moveSpd, c.fastSpd, c.headingError, c.distance), c.expected,
                    kTakeoffEps)
            << c.headingError << " " << c.distance;
}

class TakeoffCmdTest : public PilotBotTest {};

// The apron of a test airfield: a fixed ground route out of the hangar; planes may move unless
// told otherwise.
class RouteTraffic : public MAirBaseTraffic {
public:
    explicit RouteTraffic(MAirBase& base) : base(base) {}
    void Step(float) override {}
    void AppearReadyPlane(MPlane*) override {}
    bool IsFirstInLine(MPlane*) const override { return true; }
    cVector3 TakeOffStartPoint(MPlane*) const override { return route.empty() ? cVector3{} : route.back(); }
    std::vector<cVector3> TaxiRoute(MPlane*) const override { return route; }
    bool IsRunwayFree() const override { return true; }
    bool CanMove(MPlane*, bool, float, float) const override { return mayMove; }
    cMatrix4 ParkingFrame(MPlane*) const override { return {}; }
    cVector3 LandingEndPoint() const override { return {}; }
    MAirBase& GetAirBase() const override { return base; }

    std::vector<cVector3> route;
    bool mayMove = true;

private:
    MAirBase& base;
};

class TakeoffRouteTest : public PilotBotTest {
protected:
    void SetUp() override {
        PilotBotTest::SetUp();
        field = std::make_unique<MAirfield>();
        field->AirBasePart().CreateRunway({0.0f, 0.0f, 0.0f}, 60.0f, 800.0f);
        auto station = std::make_unique<RouteTraffic>(field->AirBasePart());
        traffic = station.get();
        field->AirBasePart().SetTraffic(std::move(station));
    }
    // Three fighters of the field's squadron standing at the origin's side, facing along +z.
    void StandThree() {
        for (int32_t i = 0; i < 3; ++i) {
            MPlane* plane = AddFighter({0.0f, 10.0f, 0.0f});
            plane->launchTimer = -1.0f;
            plane->Dynamics().speed = 0.0f;
        }
        MakeSquadron({planes[0].get(), planes[1].get(), planes[2].get()}, nullptr);
        squadron->homeBaseId = field->Id();
    }
    MPlane* Plane(size_t i, int32_t state) {
        planes[i]->flight.planestate = state;
        return planes[i].get();
    }

    std::unique_ptr<MAirfield> field;
    RouteTraffic* traffic = nullptr;
};

// Out of the hangar (on its path) the plane taxies from point to point of the route, still on its
// path, and asks for the runway once it reaches the last; a plane already on the runway, or a base
// without a route, goes straight to the runway's rules.
TEST_F(TakeoffRouteTest, APlaneOutOfTheHangarTaxiesTheRouteThenTakesTheRunway) {
    // The taxi speed the cases are worked with.
    GetPlaneGlobals()->airField.moveSpd = 5.0f;
    traffic->route = {{0.0f, 0.0f, 20.0f}, {10.0f, 0.0f, 20.0f}};
    StandThree();
    MPlane* plane = Plane(0, PlaneState::kRunwayOnPath);
    TakeoffCmd takeoff(plane->PilotBot(), false);
    ASSERT_STREQ(takeoff.GetStateName(), "takeoff/Takeoff");
    EXPECT_EQ(plane->State(), PlaneState::kRunwayOnPath);
    // 20 m straight ahead: the taxi speed, rudder centred.
    takeoff.Update(kStep);
    EXPECT_EQ(plane->State(), PlaneState::kRunwayOnPath);
    EXPECT_EQ(takeoff.controls.speedMode, 1);
    EXPECT_FLOAT_EQ(takeoff.controls.desiredSpeed, 5.0f);
    EXPECT_EQ(takeoff.controls.yawMode, 0);
    EXPECT_NEAR(takeoff.controls.yaw.target, 0.0f, kTakeoffEps);
    EXPECT_EQ(takeoff.controls.verticalMode, 0) << "the stick held level, no nose request";
    EXPECT_EQ(takeoff.avoidFlags, 0);
    // Held by the apron's traffic: no speed.
    traffic->mayMove = false;
    takeoff.Update(kStep);
    EXPECT_FLOAT_EQ(takeoff.controls.desiredSpeed, 0.0f);
    traffic->mayMove = true;
    // 5.5 m short of the first point it still steers for it, straight ahead.
    plane->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 14.5f}));
    takeoff.Update(kStep);
    EXPECT_NEAR(takeoff.controls.yaw.target, 0.0f, kTakeoffEps);
    // 4.5 m short of the first point counts as there: on to the second, 8 m right and 4 m ahead,
    // atan2(8, 4) = 1.1071487 off: full right rudder and 5 x (1 - 0.8 x 0.784869) m/s.
    plane->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {2.0f, 10.0f, 16.0f}));
    takeoff.Update(kStep);
    EXPECT_EQ(plane->State(), PlaneState::kRunwayOnPath);
    EXPECT_NEAR(takeoff.controls.desiredSpeed, 1.860525f, 1e-4f);
    EXPECT_FLOAT_EQ(takeoff.controls.yaw.target, 1.0f);
    // At the last point: the runway, and the run's own rules (bank mode, nose request).
    plane->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {9.0f, 10.0f, 21.0f}));
    takeoff.Update(kStep);
    EXPECT_EQ(plane->State(), PlaneState::kRunway);
    EXPECT_EQ(takeoff.controls.lateralMode, 1);
    EXPECT_EQ(takeoff.controls.verticalMode, 1);

    MPlane* rolling = Plane(1, PlaneState::kRunway);
    TakeoffCmd onRunway(rolling->PilotBot(), false);
    onRunway.Update(kStep);
    EXPECT_EQ(onRunway.controls.verticalMode, 1) << "no route for a plane on the runway";

    traffic->route.clear();
    MPlane* deck = Plane(2, PlaneState::kRunwayOnPath);
    TakeoffCmd noRoute(deck->PilotBot(), false);
    EXPECT_EQ(deck->State(), PlaneState::kRunway);
}

TEST_F(TakeoffCmdTest, ABombersSafeAltitudeIs25MetresAboveItsStartAFightersIs15) {
    MPlane* fighter = AddFighter({0.0f, 10.0f, 0.0f});
    cRefPtr<MPlaneClass> bomberClass;
    bomberClass.Attach(MakeClass(kFighterKeys, VehicleKind::LevelBomber));
    std::unique_ptr<MPlane> bomber = CreatePlaneOfKind(VehicleKind::LevelBomber, 0);
    bomber->AttachClass(bomberClass.Get());
    TakeoffContext fighterRun(fighter, 10.0f);
    TakeoffContext bomberRun(bomber.get(), 10.0f);
    EXPECT_FLOAT_EQ(fighterRun.safeAltitude, 25.0f);
    EXPECT_FLOAT_EQ(bomberRun.safeAltitude, 35.0f);
    // Higher ground under the plane raises it; lower ground does not lower it.
    fighterRun.Refresh(30.0f);
    EXPECT_FLOAT_EQ(fighterRun.safeAltitude, 45.0f);
    fighterRun.Refresh(-100.0f);
    EXPECT_FLOAT_EQ(fighterRun.safeAltitude, 25.0f);
}

TEST_F(TakeoffCmdTest, TheFirstStateFollowsThePreparationAndTheShipyardLaunch) {
    struct Case {
        bool prepared;
        float launchTimer;
        int32_t ground;
        bool landed;
        const char* state;
    };
    const Case cases[] = {{true, -1.0f, PlaneState::kRunway, false, "takeoff/prepare"},
                          {true, 5.0f, PlaneState::kRunway, false, "takeoff/prepare"},
                          {false, 5.0f, PlaneState::kRunway, false, "takeoff/SlowTakeoff"},
                          {false, -1.0f, PlaneState::kRunway, false, "takeoff/Takeoff"},
                          // Down on the base and taxiing on its path: back to its spot, whatever
                          // else holds.
                          {true, 5.0f, PlaneState::kRunwayOnPath, true, "takeoff/parking"},
                          // Fresh out of the hangar on the same path: the take-off goes on.
                          {true, -1.0f, PlaneState::kRunwayOnPath, false, "takeoff/prepare"},
                          {false, -1.0f, PlaneState::kRunwayOnPath, false, "takeoff/Takeoff"},
                          // Landed but still on the runway itself: no taxi back yet.
                          {false, -1.0f, PlaneState::kRunway, true, "takeoff/Takeoff"}};
    for (const Case& c : cases) {
        MPlane* plane = AddFighter({0.0f, 10.0f, 0.0f});
        plane->flight.planestate = c.ground;
        plane->flight.planelanded = c.landed;
        plane->launchTimer = c.launchTimer;
        TakeoffCmd takeoff(plane->PilotBot(), c.prepared);
        EXPECT_STREQ(takeoff.GetStateName(), c.state)
            << c.prepared << " " << c.launchTimer << " " << c.ground << " " << c.landed;
    }
}

TEST_F(TakeoffCmdTest, TheSlowRollEndsAfter60MetresWithOneLaunchMessage) {
    // The launch message reaches the plane at once in single play: its launch clock restarts at 5.
    MPlane* plane = AddFighter({0.0f, 10.0f, 0.0f});
    plane->flight.planestate = PlaneState::kRunway;
    plane->launchTimer = 3.0f;
    TakeoffCmd takeoff(plane->PilotBot(), false);
    takeoff.Update(0.1f);
    EXPECT_FLOAT_EQ(takeoff.controls.desiredSpeed, 20.0f);
    EXPECT_EQ(takeoff.controls.speedMode, 1);
    EXPECT_EQ(takeoff.avoidFlags, 0);
    // 59.9 m off diagonally is still the slow roll.
    plane->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {35.0f, 10.0f, 48.6f}));
    takeoff.Update(0.1f);
    EXPECT_STREQ(takeoff.GetStateName(), "takeoff/SlowTakeoff");
    EXPECT_FLOAT_EQ(plane->launchTimer, 3.0f);
    const int32_t posted = MNetEntity::postedMessages.Count();
    // 60.2 m off, 45 m of it ahead: the roll is over.
    plane->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {40.0f, 10.0f, 45.0f}));
    takeoff.Update(0.1f);
    EXPECT_STREQ(takeoff.GetStateName(), "takeoff/Takeoff");
    EXPECT_GT(MNetEntity::postedMessages.Count(), posted);
    EXPECT_FLOAT_EQ(plane->launchTimer, 5.0f);
    // Exactly one: rolling on sends no second.
    plane->launchTimer = 3.0f;
    plane->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 200.0f}));
    takeoff.Update(0.1f);
    EXPECT_FLOAT_EQ(plane->launchTimer, 3.0f);

    // A launch that is over ends the roll at once, without a message.
    MPlane* other = AddFighter({0.0f, 10.0f, 0.0f});
    other->flight.planestate = PlaneState::kRunway;
    other->launchTimer = 5.0f;
    TakeoffCmd quick(other->PilotBot(), false);
    other->launchTimer = 0.0f;
    quick.Update(0.1f);
    EXPECT_STREQ(quick.GetStateName(), "takeoff/Takeoff");
    EXPECT_FLOAT_EQ(other->launchTimer, 0.0f);
}

TEST_F(TakeoffCmdTest, WithoutASlotTheRollRunsAtFullPowerWingsLevelAndLiftsTheNoseWithSpeed) {
    MPlane* plane = AddFighter({0.0f, 10.0f, 0.0f});
    plane->flight.planestate = PlaneState::kRunway;
    plane->launchTimer = -1.0f;
    plane->flight.heightAboveSurface = 0.0f;
    TakeoffCmd takeoff(plane->PilotBot(), false);
    const MPlaneClass& cls = *plane->Class();
    const float ch = cls.reducedClimbAngle;
    // At 1.6 x the lift-off speed the nose is half-way between 0.05 and the hold angle.
    plane->Dynamics().speed = 1.6f * cls.GetStallLimitSpeed();
    takeoff.Update(0.1f);
    EXPECT_FLOAT_EQ(takeoff.controls.power.target, 1.0f);
    EXPECT_FLOAT_EQ(takeoff.controls.airBrake.target, 0.0f);
    EXPECT_EQ(takeoff.controls.lateralMode, 1);
    EXPECT_FLOAT_EQ(takeoff.controls.desiredBank, 0.0f);
    EXPECT_EQ(takeoff.controls.verticalMode, 1);
    EXPECT_NEAR(takeoff.controls.desiredPitch, 0.05f + 0.5f * (ch - 0.05f), 1e-4f);
    EXPECT_EQ(takeoff.controls.yawMode, 0);
    EXPECT_FLOAT_EQ(takeoff.controls.yaw.target, 0.0f);
}

// A field whose runway runs east: a plane lined up on its centre line, nose east, rolls with the
// rudder centred (its heading counts in the field's frame, not against the runway's own angle).
TEST_F(TakeoffRouteTest, OnARunwayRunningEastAPlaneNoseEastHoldsItsRudderCentred) {
    field->SetLocalMatrix(PlaneMatrixFromAngles({kHalfPi, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}));
    field->InvalidateWorldMatrix();
    field->AirBasePart().Runway()->UpdateFrame();
    StandThree();
    // 100 m into the runway's near half, on the centre line: world (-100, 10, 0).
    MPlane* plane = Plane(0, PlaneState::kRunway);
    plane->SetLocalMatrix(PlaneMatrixFromAngles({kHalfPi, 0.0f, 0.0f}, {-100.0f, 10.0f, 0.0f}));
    TakeoffCmd takeoff(plane->PilotBot(), false);
    takeoff.Update(kStep);
    EXPECT_NEAR(takeoff.controls.yaw.target, 0.0f, 1e-3f);
}

} // namespace

TEST_F(TakeoffCmdTest, AUnitAheadCountsFromTheNearEndOfItsBox) {
    // A unit 120 m long and 20 m wide: turned along the run its near end lies 60 m nearer than
    // its middle, turned across it only 10 m; to the side its box reaches 10 m towards the plane.
    const struct {
        float unitHeading;
        float x, z;
        float nearestX, nearestZ;
    } rows[] = {{0.0f, 5.0f, 150.0f, 0.0f, 90.0f},
                {kHalfPi, 5.0f, 150.0f, 0.0f, 140.0f},
                {0.0f, 30.0f, 150.0f, 20.0f, 90.0f},
                {0.0f, 5.0f, 40.0f, 0.0f, 0.0f}};
    cls->length = 120.0f;
    cls->width = 20.0f;
    for (const auto& row : rows) {
        MPlane* plane = AddFighter({0.0f, 10.0f, 0.0f});
        MPlane* unit = AddFighter({row.x, 10.0f, row.z}, row.unitHeading);
        const cVector3 nearest = TakeoffContext::NearestPointOfUnit(*unit, plane->GetWorldPosition());
        EXPECT_NEAR(nearest.x, row.nearestX, 1e-3f) << row.unitHeading << " " << row.x << " " << row.z;
        EXPECT_NEAR(nearest.z, row.nearestZ, 1e-3f) << row.unitHeading << " " << row.x << " " << row.z;
    }
    planes.clear();

    // In the air 2 m over the ground and without a slot, the nose of a plane with such a unit
    // 150 m ahead, its near end 90 m ahead, rises from 0.1 by 0.2083 of the way to the hold
    // angle: c = (100 - 90) / 60 = 1/6, 5 c + 2 = 2.833 on the line from 2 to 6. Counted from
    // the unit's middle it would not rise at all.
    WorldOperator world;
    MPlane* plane = AddFighter({0.0f, 10.0f, 0.0f});
    MPlane* unit = AddFighter({0.0f, 10.0f, 150.0f});
    plane->AddToScene(nullptr, &world, plane->localMatrix);
    unit->AddToScene(nullptr, &world, unit->localMatrix);
    plane->flight.planestate = PlaneState::kFlying;
    plane->flight.heightAboveSurface = 2.0f;
    plane->launchTimer = -1.0f;
    {
        TakeoffCmd takeoff(plane->PilotBot(), false);
        takeoff.Update(0.1f);
        const float ch = cls->reducedClimbAngle;
        EXPECT_EQ(takeoff.controls.verticalMode, 1);
        EXPECT_NEAR(takeoff.controls.desiredPitch, 0.1f + (0.8333333f / 4.0f) * (ch - 0.1f), 1e-4f);
    }
    for (auto& p : planes)
        p->LeaveWorldList();
    planes.clear();
}

TEST_F(TakeoffCmdTest, AWingmanStillTakingOffHoldsItsLeadersFormationBack) {
    MPlane* leader = AddFighter({0.0f, 300.0f, 0.0f});
    MPlane* wingman = AddFighter({30.0f, 20.0f, 0.0f});
    MakeSquadron({leader, wingman}, nullptr);
    wingman->flight.planestate = PlaneState::kFlying;
    wingman->launchTimer = -1.0f;
    // Lifted off but not yet clear: the value its leader's formation reads is 0, not ready.
    wingman->PilotBot()->PushCommand(std::make_unique<TakeoffCmd>(wingman->PilotBot(), false));
    EXPECT_FLOAT_EQ(wingman->GetCommandValue(), 0.0f);
    // The leader's own take-off, and a plane on its own, give none.
    TakeoffCmd lead(leader->PilotBot(), false);
    EXPECT_FLOAT_EQ(lead.GetFormationReadiness(), -1.0f);
    MPlane* alone = AddFighter({0.0f, 20.0f, 500.0f});
    TakeoffCmd solo(alone->PilotBot(), false);
    EXPECT_FLOAT_EQ(solo.GetFormationReadiness(), -1.0f);
}

TEST_F(TakeoffCmdTest, ThePreparationHoldsTheBrakesCirclesTheStickAndEndsAfterItsTimeOrForAMateTooClose) {
    GetPlaneGlobals()->pilot.takeOff.prepareTime = 3.0f;
    MPlane* plane = AddFighter({0.0f, 10.0f, 0.0f});
    plane->flight.planestate = PlaneState::kRunway;
    plane->launchTimer = -1.0f;
    TakeoffCmd takeoff(plane->PilotBot(), true);
    ASSERT_STREQ(takeoff.GetStateName(), "takeoff/prepare");
    const PilotControls& s = takeoff.controls;
    // Brakes on, a whisper of throttle, rudder centred; the stick still for the first 0.1 s.
    takeoff.controls.SetBank(0.3f);
    takeoff.Update(0.05f);
    EXPECT_FLOAT_EQ(s.power.Value(), 0.01f);
    EXPECT_FLOAT_EQ(s.airBrake.Value(), 1.0f);
    EXPECT_EQ(s.yawMode, 0);
    EXPECT_FLOAT_EQ(s.yaw.Value(), 0.0f);
    EXPECT_EQ(s.lateralMode, 1);
    // From 0.1 s the stick circles at 0.6 to 0.95 x 3 s / 2 pi per radian: a 0.05 s step turns it
    // by 0.110 to 0.175 rad one way or the other.
    float last = 0.0f;
    for (int32_t i = 0; i < 4; ++i) {
        takeoff.Update(0.05f);
        EXPECT_EQ(s.lateralMode, 0);
        EXPECT_EQ(s.verticalMode, 0);
        const float angle = std::atan2(s.pitch.Value(), s.roll.Value());
        if (i > 0) {
            const float turn = std::fabs(AngleDiff(angle, last));
            EXPECT_GE(turn, 0.05f / (0.95f * 3.0f / kTwoPi) - 1e-3f) << i;
            EXPECT_LE(turn, 0.05f / (0.6f * 3.0f / kTwoPi) + 1e-3f) << i;
        }
        last = angle;
    }
    // Without a slot the launch is granted once the 3 s are past: on to the run (no shipyard roll).
    for (int32_t i = 0; i < 50; ++i)
        takeoff.Update(0.05f);
    EXPECT_STREQ(takeoff.GetStateName(), "takeoff/prepare");
    for (int32_t i = 0; i < 10; ++i)
        takeoff.Update(0.05f);
    EXPECT_STREQ(takeoff.GetStateName(), "takeoff/Takeoff");

    // A squadron mate 9.9 m away ends it at once; one 10.1 m away does not.
    for (const float apart : {9.9f, 10.1f}) {
        MPlane* first = AddFighter({0.0f, 10.0f, 100.0f});
        MPlane* second = AddFighter({apart, 10.0f, 100.0f});
        MakeSquadron({first, second}, nullptr);
        first->flight.planestate = PlaneState::kRunway;
        first->launchTimer = -1.0f;
        TakeoffCmd prepare(first->PilotBot(), true);
        prepare.Update(0.05f);
        prepare.Update(0.05f);
        EXPECT_STREQ(prepare.GetStateName(), apart < 10.0f ? "takeoff/Takeoff" : "takeoff/prepare") << apart;
        squadron.reset();
    }
}
