// The landing: its rules worked by hand (the wingmen's spacing and height, the glide path, the
// holding band and its extra height, the dead band, the landing speed), and the command on demo
// fighters over an airfield whose 60 x 800 m runway runs north from the origin.
#include "units/air/bot/PilotBotFixture.h"

#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "support/DebugLogCapture.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneWanderer.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/LandCmd.h"
#include "units/air/bot/LandController.h"
#include "units/air/squadron/HomeBaseTarget.h"
#include "units/bases/AirBase.h"
#include "units/bases/AirBaseRunway.h"
#include "units/bases/Airfield.h"
#include "world/GameWorld.h"
#include "world/Playfield.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace {

constexpr float kEps = 1e-4f;
constexpr float kDeg = 0.017453292f;

TEST(LandRules, AWingmanKeepsMoreRoomTheFurtherTheLeaderLiesOffItsNose) {
    struct Case {
        float degrees, spacing;
    };
    // 30 -> 40 and 80 -> 100, then 80 -> 100 and 150 -> 500.
    const Case cases[] = {{10.0f, 40.0f},  {30.0f, 40.0f},   {55.0f, 70.0f},
                          {80.0f, 100.0f}, {115.0f, 300.0f}, {170.0f, 500.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(LandController::LineSpacing(c.degrees * kDeg), c.spacing, 1e-3f) << c.degrees;

    struct Height {
        float own, leader, standby, distance, expected;
    };
    // 100 m off: upper = leader + 10 + 6, lower = max(leader, standby) - 10 - 25.
    const Height heights[] = {{500.0f, 300.0f, 350.0f, 100.0f, 316.0f},
                              {200.0f, 300.0f, 350.0f, 100.0f, 315.0f},
                              {315.5f, 300.0f, 350.0f, 100.0f, 315.5f},
                              // 1000 m off both margins stop at 50.
                              {200.0f, 300.0f, 350.0f, 1000.0f, 290.0f},
                              {500.0f, 300.0f, 250.0f, 1000.0f, 360.0f}};
    for (const Height& h : heights)
        EXPECT_NEAR(LandController::LineHeight(h.own, h.leader, h.standby, h.distance), h.expected, kEps) << h.own;
}

TEST(LandRules, TheGlidePathHeightByDistanceAndTheRaiseUnderTheFlatLine) {
    struct Case {
        float z, y, expected;
    };
    // tan slope 0.1, tan flat 0.05.
    const Case cases[] = {
        // L = 300, D = 300: 200 x 0.1 + 100 x 0.05 + 0.5.
        {600.0f, 100.0f, 25.5f},
        // L = 150, D = 150.
        {300.0f, 50.0f, 10.5f},
        // L = 100, D = 50: the flat part only.
        {150.0f, 50.0f, 3.0f},
        // Under the flat line 14.5 by 10.5: raised by 150 / 75 times that.
        {300.0f, 4.0f, 31.5f},
        // At 100 m: 0.5, raised by 100 / max(25, 20) x (4.5 - 0).
        {100.0f, 0.0f, 18.5f},
        // Within 20 m nothing is raised.
        {15.0f, -5.0f, -3.75f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LandController::GlideHeight(c.z, c.y, 0.1f, 0.05f), c.expected, kEps) << c.z << " " << c.y;
}

TEST(LandRules, TheHoldingBandItsClimbGainAndItsExtraHeight) {
    // Drop angle 0.2: 400 m off the circle beyond the first 100 raise the band by 40.
    EXPECT_FLOAT_EQ(LandController::StandbyCeiling(300.0f, 0.0f, 0.2f, 500.0f), 340.0f);
    EXPECT_FLOAT_EQ(LandController::StandbyCeiling(300.0f, 60.0f, 0.2f, 500.0f), 360.0f);
    EXPECT_FLOAT_EQ(LandController::StandbyCeiling(300.0f, 0.0f, 0.2f, 50.0f), 300.0f);

    struct Gain {
        float height, target;
        bool large;
        float expected;
    };
    const Gain gains[] = {{500.0f, 400.0f, true, 1.6f},
                          {500.0f, 400.0f, false, 100.0f / 65.0f},
                          {440.0f, 400.0f, true, 1.0f},
                          {420.0f, 400.0f, false, 0.8f},
                          {300.0f, 300.0f, false, 0.8f}};
    for (const Gain& g : gains)
        EXPECT_NEAR(LandController::StandbyClimbGain(g.height, g.target, g.large), g.expected, kEps) << g.height;

    struct Step {
        float add, calm;
        bool terrain;
        float planeHeight, expectedAdd, expectedCalm;
    };
    // Holding height 300, 0.1 s steps.
    const Step steps[] = {
        // The terrain acted: 5 m more, up to the plane's height + 50 - 300, never lowering it.
        {0.0f, 3.0f, true, 400.0f, 5.0f, 0.0f},
        {98.0f, 3.0f, true, 350.0f, 100.0f, 0.0f},
        {0.0f, 3.0f, true, 200.0f, 0.0f, 0.0f},
        {120.0f, 3.0f, true, 200.0f, 120.0f, 0.0f},
        // Calm: nothing until 6 s have passed, then 6 m less, down to exactly 0.
        {10.0f, 2.0f, false, 400.0f, 10.0f, 2.1f},
        {10.0f, 5.95f, false, 400.0f, 4.0f, 6.05f},
        {3.0f, 7.0f, false, 400.0f, 0.0f, 7.1f},
    };
    for (const Step& s : steps) {
        float add = s.add;
        float calm = s.calm;
        LandController::StepStandbyHeight(add, calm, s.terrain, s.planeHeight, 300.0f, 0.1f);
        EXPECT_NEAR(add, s.expectedAdd, kEps) << s.add << " " << s.terrain;
        EXPECT_NEAR(calm, s.expectedCalm, kEps) << s.add << " " << s.terrain;
    }
}

TEST(LandRules, TheLateralGainDeadBandAndLandingSpeed) {
    struct Gain {
        float d, clock, expected;
    };
    const Gain gains[] = {
        {80.0f, 20.0f, 0.8f},
        // 0.4 at 170 m, under 0.8: times 1 - 0.4 x 0.3.
        {170.0f, 20.0f, 0.352f},
        // Half-way through the clock's 5 .. 10 s: 0.505 of it.
        {80.0f, 7.5f, 0.404f},
        {300.0f, 20.0f, 0.0f},
    };
    for (const Gain& g : gains)
        EXPECT_NEAR(LandController::LateralGain(g.d, g.clock), g.expected, kEps) << g.d;

    struct Band {
        float x, d, g, expected;
    };
    // tan 16 degrees x 100 = 27.925268 m at full gain; half of it at 0.32; never under 4 m.
    const Band bands[] = {{30.0f, 100.0f, 0.8f, 2.074732f}, {-30.0f, 100.0f, 0.8f, -2.074732f},
                          {20.0f, 100.0f, 0.8f, 0.0f},      {20.0f, 100.0f, 0.32f, 6.037366f},
                          {5.0f, 10.0f, 0.8f, 1.0f},        {-3.0f, 10.0f, 0.8f, 0.0f}};
    for (const Band& b : bands)
        EXPECT_NEAR(LandController::LateralError(b.x, b.d, b.g), b.expected, kEps) << b.x;

    // The base's speed along the plane's course adds to the stall speed; never under the least
    // approach speed.
    EXPECT_FLOAT_EQ(LandController::LandingSpeedOf(40.0f, 10.0f, 45.0f), 50.0f);
    EXPECT_FLOAT_EQ(LandController::LandingSpeedOf(40.0f, -10.0f, 45.0f), 45.0f);
}

TEST(LandRules, OverTheStripOnlyAHardSinkOrAHighOvershootGoesRound) {
    struct Case {
        float height, sink, toGo;
        bool goRound;
    };
    // Wheel height 1.6: the wheels take the strip at 1.6 m or lower with a sink under 6 m/s, so
    // the band down to it (under 3.2 m) is flown through, unless the plane still sinks that fast.
    const Case cases[] = {
        {2.0f, 3.0f, 10.0f, false},
        {2.0f, 5.9f, 10.0f, false},
        {2.0f, 6.0f, 10.0f, true},
        {2.0f, 8.0f, 10.0f, true},
        {3.19f, 7.0f, 10.0f, true},
        {3.2f, 7.0f, 10.0f, false},
        // Past the touchdown point by more than 5 m: round while still above the band, not when
        // about to touch.
        {3.3f, 3.0f, -6.0f, true},
        {3.3f, 3.0f, -4.0f, false},
        {2.0f, 3.0f, -20.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LandController::GoRoundOverStrip(c.height, 1.6f, c.sink, c.toGo), c.goRound)
            << c.height << " " << c.sink << " " << c.toGo;
}

class LandCmdTest : public PilotBotTest {
protected:
    void SetUp() override {
        PilotBotTest::SetUp();
        // The tuning the cases are worked with.
        sPilotTuning::sLanding& landing = GetPlaneGlobals()->pilot.landing;
        demoLanding = landing;
        landing.approachAngle = 0.3f;
        landing.approachPitch = 0.1f;
        landing.approachDist = 1200.0f;
        landing.posBehind = 500.0f;
        field = std::make_unique<MAirfield>();
        Base().CreateRunway({0.0f, 0.0f, 0.0f}, 60.0f, 800.0f);
    }
    void TearDown() override {
        // A parked plane goes inside the field, under it: the fixture, not the field, owns it.
        for (std::unique_ptr<MPlane>& plane : planes)
            if (plane) plane->SetParent(nullptr);
        PilotBotTest::TearDown();
    }
    MAirBase& Base() { return field->AirBasePart(); }
    // A squadron of two fighters flying north towards the field, ordered to land on it.
    void MakeLandingPair() {
        leader = AddFighter({0.0f, 500.0f, -4000.0f});
        wingman = AddFighter({-60.0f, 500.0f, -4080.0f});
        MakeSquadron({leader, wingman}, nullptr);
        squadron->GameUnit()->SetCommand(&g_orderKinds.land, OrderTarget(field.get()));
    }

    std::unique_ptr<MAirfield> field;
    // The landing tuning of the game's planeglobals.lua.
    sPilotTuning::sLanding demoLanding;
    MPlane* leader = nullptr;
    MPlane* wingman = nullptr;
};

TEST_F(LandCmdTest, TheFirstStateFollowsTheGroundAndTheLeadAndTheFirstDecisionAsksTheQueue) {
    MakeLandingPair();
    LandCmd lead(leader->PilotBot(), &Base());
    LandCmd wing(wingman->PilotBot(), &Base());
    EXPECT_STREQ(lead.GetStateName(), "moveto (land)");
    EXPECT_STREQ(wing.GetStateName(), "follow (land)");
    EXPECT_EQ(lead.MatchesOrder(), 1);
    EXPECT_EQ(lead.GetKind(), 2);
    EXPECT_STREQ(lead.GetName(), "LAND");

    // Nothing is asked yet: the radius is the 1 m placeholder. The timer starts negative, so the
    // first decision asks.
    EXPECT_FLOAT_EQ(lead.Controller().request.circleRadius, 1.0f);
    const float timer = lead.Controller().queueTime;
    EXPECT_LE(timer, 0.0f);
    lead.Update(0.1f);
    // The next ask comes half a second on, the step's overshoot carried.
    EXPECT_FLOAT_EQ(lead.Controller().queueTime, timer + 0.5f - 0.1f);
    EXPECT_FLOAT_EQ(lead.Controller().request.circleRadius, Base().CircleRadius(leader));
    const cVector3 holding = Base().HoldingPoint(leader, lead.Controller().request.side);
    EXPECT_NEAR(lead.Controller().request.centre.z, holding.z, 0.01f);
    EXPECT_NEAR(lead.Controller().request.centre.y, holding.y, 0.01f);

    // A plane standing on the ground parks.
    MPlane* parked = AddFighter({0.0f, 1.0f, 100.0f});
    parked->flight.planestate = PlaneState::kRunway;
    LandCmd park(parked->PilotBot(), &Base());
    EXPECT_STREQ(park.GetStateName(), "land/park");
    EXPECT_FALSE(park.AllowsTakeoff());
    EXPECT_TRUE(park.DropOrdnance());
    EXPECT_TRUE(lead.AllowsTakeoff());
    EXPECT_FALSE(lead.DropOrdnance());
}

// A field turned to land eastwards: a plane 2 km west of the touchdown point, on the strip's line,
// lies 2 km before it on the approach, not behind it.
TEST_F(LandCmdTest, OnAStripRunningEastThePlaneWestOfItIsBeforeTheTouchdown) {
    cMatrix4 east;
    east.SetAxis(0, {0.0f, 0.0f, -1.0f});
    east.SetAxis(1, {0.0f, 1.0f, 0.0f});
    east.SetAxis(2, {1.0f, 0.0f, 0.0f});
    field->SetLocalMatrix(east);
    field->InvalidateWorldMatrix();
    Base().Runway()->UpdateFrame();
    const cVector3 touchdown = Base().Runway()->GetTouchdownWorld();
    MakeLandingPair();
    Turn(leader, kHalfPi, 0.0f, 0.0f);
    leader->SetLocalMatrix(PlaneMatrixFromAngles({kHalfPi, 0.0f, 0.0f}, {touchdown.x - 2000.0f, 300.0f, touchdown.z}));
    LandCmd lead(leader->PilotBot(), &Base());
    lead.Controller().UpdateApproach(false);
    EXPECT_NEAR(lead.Controller().approachPos.z, 2000.0f, 1.0f);
    EXPECT_NEAR(lead.Controller().approachPos.x, 0.0f, 1.0f);
}

TEST_F(LandCmdTest, TheQueueStatusChoosesTheStateAndAWingmanLinesUpInsteadOfCircling) {
    MakeLandingPair();
    struct Case {
        int32_t status;
        const char* leaderState;
        const char* wingmanState;
    };
    const Case cases[] = {{1, "moveto (land)", "follow (land)"},
                          {2, "land/standby", "land/line"},
                          {3, "land/standby", "land/standby"},
                          {4, "land/begin", "land/begin"}};
    for (const Case& c : cases) {
        LandCmd lead(leader->PilotBot(), &Base());
        LandCmd wing(wingman->PilotBot(), &Base());
        for (LandCmd* command : {&lead, &wing}) {
            // The queue is not asked again during the case.
            command->Controller().queueTime = 100.0f;
            command->Controller().request.status = c.status;
            command->Controller().request.centre = {0.0f, 300.0f, -2000.0f};
            command->Controller().request.circleRadius = 800.0f;
            command->Update(0.1f);
        }
        EXPECT_STREQ(lead.GetStateName(), c.leaderState) << c.status;
        EXPECT_STREQ(wing.GetStateName(), c.wingmanState) << c.status;
    }

    // Cleared to land, the leader's status falls back: it goes round.
    LandCmd lead(leader->PilotBot(), &Base());
    LandController& c = lead.Controller();
    c.queueTime = 100.0f;
    c.request.status = 4;
    lead.Update(0.1f);
    ASSERT_STREQ(lead.GetStateName(), "land/begin");
    c.request.status = 3;
    lead.Update(0.1f);
    EXPECT_STREQ(lead.GetStateName(), "land/abort");
    // Far below the holding height and 4 km before the strip the go-around climbs at full power.
    EXPECT_FLOAT_EQ(lead.controls.power.target, 1.0f);
    EXPECT_FLOAT_EQ(lead.controls.airBrake.target, 0.0f);
    EXPECT_EQ(lead.controls.speedMode, 0);
}

// On the holding circle right of the runway (side set) the leader turns with its heading rising:
// at the circle's south point it flies west, and the point it steers for lies a little further
// round towards the north. The base counts it as holding only when it circles that way.
TEST_F(LandCmdTest, OnTheRightHandCircleTheLeaderTurnsTheWayTheBaseCountsAsHolding) {
    MakeLandingPair();
    const float radius = Base().CircleRadius(leader);
    struct Case {
        bool side;
        float tangent, turn;
    };
    // Side set: west along the circle, the aim turned further round (heading rising); side clear:
    // east, the aim turned the other way.
    const Case cases[] = {{true, -kHalfPi, 1.0f}, {false, kHalfPi, -1.0f}};
    for (const Case& k : cases) {
        const cVector3 centre = Base().HoldingPoint(leader, k.side);
        leader->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {centre.x, centre.y, centre.z - radius}));
        LandCmd lead(leader->PilotBot(), &Base());
        LandController& c = lead.Controller();
        c.queueTime = 100.0f;
        c.request.status = 3;
        c.request.centre = centre;
        c.request.circleRadius = radius;
        c.request.side = k.side;
        lead.Update(0.1f);
        ASSERT_STREQ(lead.GetStateName(), "land/standby");
        const float ahead = k.turn * std::remainder(lead.controls.desiredHeading - k.tangent, 2.0f * kPi);
        EXPECT_GT(ahead, 0.05f) << k.side;
        EXPECT_LT(ahead, 0.55f) << k.side;
        // Flying along the circle that way the plane holds at its point for the base.
        Turn(leader, k.tangent, 0.0f, 0.0f);
        EXPECT_TRUE(Base().IsAtHoldingPoint(leader)) << k.side;
    }
}

TEST_F(LandCmdTest, TheGlidePathAbortsWhenTooSteepOrTooHighNearTheStrip) {
    // The demo fighter's drop angle 0.5: slope 0.25 (under ApproachAngle 0.3), tan 0.2553419;
    // flat tan(0.18) = 0.1819695. The airfield's scaled length is 0.4 x 800.
    MakeLandingPair();
    LandCmd lead(leader->PilotBot(), &Base());
    LandController& c = lead.Controller();
    struct Case {
        float z, y;
        bool abort;
    };
    const Case cases[] = {
        // At 300 m the path is at 31.46 m: 150 m above is steep (-0.67) but fine.
        {300.0f, 150.0f, false},
        // Above (1.4 x 320 + 300) x 0.2553419 + 2.5 = 193.5 m inside ApproachDist: too high.
        {300.0f, 200.0f, true},
        // Beyond ApproachDist 1200 the height near the strip does not count.
        {1300.0f, 300.0f, false},
        // Steeper than 1 rad down (1040.9 m over 650).
        {1300.0f, 1200.0f, true},
    };
    for (const Case& k : cases) {
        c.approachPos = {0.0f, k.y, k.z};
        c.approachDist = k.z;
        EXPECT_EQ(c.GlidePath(20.0f).abort, k.abort) << k.z << " " << k.y;
    }
    // Well above the path at speed the flight path points down at most the drop angle.
    c.approachPos = {0.0f, 150.0f, 300.0f};
    c.approachDist = 300.0f;
    const GlideOutput steep = c.GlidePath(20.0f);
    EXPECT_TRUE(steep.pathPitch);
    EXPECT_FLOAT_EQ(steep.pitch, -0.5f);

    // Low and slow over the last metres the nose holds the approach pitch instead: under 1.4 x
    // the demo class's 9 m length, slower than 2.5 x the stall speed once the clock has run 6 s, and
    // nearer than 3 x the speed. Above 12.6 m the flight path is flown again.
    cls->length = 9.0f;
    leader->Dynamics().speed = 70.0f;
    struct Flare {
        float y, z, clock;
        bool pathPitch;
    };
    const Flare flares[] = {{12.0f, 60.0f, 20.0f, false},
                            {13.0f, 60.0f, 20.0f, true},
                            // 211 m out at 70 m/s is still within 3 s of the strip; 211 m is not.
                            {12.0f, 209.0f, 20.0f, false},
                            {12.0f, 211.0f, 20.0f, true},
                            // 3 s into the clock 1.1 x the stall speed (1.5 x 40 m/s) is slower than 70 m/s.
                            {12.0f, 60.0f, 3.0f, true}};
    for (const Flare& f : flares) {
        c.approachPos = {0.0f, f.y, f.z};
        c.approachDist = f.z;
        const GlideOutput out = c.GlidePath(f.clock);
        EXPECT_EQ(out.pathPitch, f.pathPitch) << f.y << " " << f.z << " " << f.clock;
        if (!out.pathPitch) {
            EXPECT_FLOAT_EQ(out.pitch, c.approachPitch);
        }
    }
    EXPECT_GT(c.approachPitch, 0.0f) << "the flare holds the nose up";

    // 30 m right of the axis at 100 m the correction turns left (against the offset) by
    // 1.25 asin(2.074732 / R), R = 1.1 x the class's turn radius (close in, r = 0).
    c.approachPos = {30.0f, 20.0f, 100.0f};
    c.approachDist = 100.0f;
    const float radius = 1.1f * leader->Class()->turnCircleRadius;
    const float expected = -1.25f * std::asin(std::min(2.074732f / radius, 0.95f));
    EXPECT_NEAR(AngleDiff(c.GlidePath(20.0f).heading, c.approachHeading), expected, 1e-3f);
    c.approachPos.x = -30.0f;
    EXPECT_NEAR(AngleDiff(c.GlidePath(20.0f).heading, c.approachHeading), -expected, 1e-3f);

    // 200 m right at 1000 m there is no dead band (gain 0): the whole offset counts. The fighter's
    // speed scale is 160 / 70, so d / scale = 437.5 m: r = 37.5 / 800, R = (1.1 - 0.5 r) x the turn
    // radius (322.97 m for 300 m).
    c.approachPos = {200.0f, 100.0f, 1000.0f};
    c.approachDist = 1000.0f;
    const float wide = (1.1f - 0.5f * 0.046875f) * leader->Class()->turnCircleRadius;
    EXPECT_NEAR(AngleDiff(c.GlidePath(20.0f).heading, c.approachHeading), -1.25f * std::asin(200.0f / wide), 1e-3f);
}

// 2 m over the strip, 15 m before the touchdown point (the runway's start is 35 m before it): a
// plane sinking 3 m/s flies on to its touchdown, one sinking 8 m/s goes round.
TEST_F(LandCmdTest, LowOverTheStripOnlyAHardSinkGoesRound) {
    MakeLandingPair();
    const cVector3 touchdown = Base().Runway()->GetTouchdownWorld();
    struct Case {
        float sink;
        const char* state;
    };
    const Case cases[] = {{3.0f, "land/final"}, {8.0f, "land/abort"}};
    for (const Case& k : cases) {
        leader->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {touchdown.x, 2.0f, touchdown.z - 15.0f}));
        leader->Dynamics().V = {0.0f, -k.sink, 60.0f};
        LandCmd lead(leader->PilotBot(), &Base());
        LandController& c = lead.Controller();
        c.queueTime = 100.0f;
        c.request.status = 4;
        lead.Update(0.1f);
        lead.Update(0.1f);
        ASSERT_STREQ(lead.GetStateName(), "land/final") << k.sink;
        lead.Update(0.1f);
        EXPECT_STREQ(lead.GetStateName(), k.state) << k.sink;
    }
}

// The roll-out towards the spot at the strip's far end (400 m up the strip's frame), taxi speed 5:
// far out it sheds at most 15 % of its speed at a time, from 100 m in it rolls at 0.6 of the class's
// upper stall speed, 26.4, and over 50 to 25 m it slows to the taxi speed; within the turning
// distance (1.5 / 2 x 8 = 6 m) plus 30 the taxi band's 8 holds. A plane rolling faster than the
// taxi speed is never asked to speed up again; a slower one rolls on at the taxi speed.
TEST_F(LandCmdTest, TheRollOutSlowsTowardsTheSpotAndNeverSpeedsUpAgainBeforeTheTaxi) {
    MPlaneGlobals& globals = *GetPlaneGlobals();
    globals.airField.moveSpd = 5.0f;
    globals.airField.minTurnSpd = 2.0f;
    globals.dynamics.runwayYawTurnSpdLimit = {8.0f, 8.0f};
    globals.dynamics.runwayYawTurnSpdMul = 0.6f;
    globals.dynamics.spd.stallRangeMax = 1.1f;
    MakeLandingPair();
    const float z0 = Base().Runway()->ToRunwayFrame({0.0f, 1.0f, 0.0f}).z;
    struct Case {
        float dz, speed, target;
    };
    const Case cases[] = {
        {300.0f, 40.0f, 34.0f}, // 0.85 x 40 above the fast roll
        {300.0f, 21.0f, 21.0f}, // braked below the fast roll: held, not opened to 26.4
        {75.0f, 21.0f, 21.0f},  // the same inside 100 m
        {75.0f, 30.0f, 26.4f},  // the fast roll
        {37.5f, 21.0f, 15.7f},  // half-way down the band
        {37.5f, 7.0f, 7.0f},    // slower than the band: held
        {20.0f, 7.0f, 8.0f},    // the taxi band's speed
        {150.0f, 3.0f, 5.0f},   // nearly stopped short: on at the taxi speed
    };
    for (const Case& k : cases) {
        leader->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 400.0f - k.dz - z0}));
        leader->flight.planestate = PlaneState::kRunway;
        leader->Dynamics().V = {0.0f, 0.0f, k.speed};
        leader->Dynamics().speed = k.speed;
        LandCmd lead(leader->PilotBot(), &Base());
        ASSERT_STREQ(lead.GetStateName(), "land/park");
        lead.Update(0.1f);
        EXPECT_NEAR(lead.controls.desiredSpeed, k.target, 0.01f) << k.dz << " " << k.speed;
        EXPECT_EQ(lead.controls.speedMode, 1);
    }
}

TEST_F(LandCmdTest, ASavedLandingKeepsItsDrawnAnglesAndAStateOutsideTheTableRefusesTheLoad) {
    MakeLandingPair();
    MPilotBot& bot = *leader->PilotBot();
    auto command = std::make_unique<LandCmd>(&bot, &Base());
    command->Controller().queueTime = 100.0f;
    command->Controller().request.status = 3;
    command->Update(0.1f);
    ASSERT_STREQ(command->GetStateName(), "land/standby");
    command->Controller().standbyHeightAdd = 42.0f;
    command->Controller().queueTime = 7.5f;
    const float angle = command->Controller().approachAngle;
    const float pitch = command->Controller().approachPitch;
    // Drawn within 0.9 .. 1.1 of the table's values (the last metres are flown nose up).
    EXPECT_GE(angle, 0.27f - kEps);
    EXPECT_LE(angle, 0.33f + kEps);
    EXPECT_GE(pitch, 0.09f - kEps);
    EXPECT_LE(pitch, 0.11f + kEps);
    bot.PushCommand(std::move(command));

    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        bot.SaveCommands(writer);
    }
    MPilotBot& other = *wingman->PilotBot();
    {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        other.LoadCommands(reader);
    }
    auto* loaded = dynamic_cast<LandCmd*>(other.CommandAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(loaded->Controller().approachAngle, angle);
    EXPECT_FLOAT_EQ(loaded->Controller().approachPitch, pitch);
    EXPECT_FLOAT_EQ(loaded->Controller().standbyHeightAdd, 42.0f);
    EXPECT_FLOAT_EQ(loaded->Controller().queueTime, 7.5f);
    EXPECT_STREQ(loaded->GetStateName(), "land/standby");

    // The table has eight states: 8 and -1 are refused, 7 loads.
    ASSERT_EQ(context.DoString("Saved = { _bot = {},"
                               " [1] = { commandName = 'Land', stateIndex = 8 },"
                               " [2] = { commandName = 'Land', stateIndex = -1 },"
                               " [3] = { commandName = 'Land', stateIndex = 7 },"
                               " [4] = { commandName = 'Land', stateIndex = 3, approachAngle = 0/0 },"
                               " [5] = { commandName = 'Land', stateIndex = 3,"
                               "         updateLandQueueTimer = { freq = 0, time = 0 } } }"),
              0);
    cDebugLogCapture log;
    MPilotBot& third = *AddFighter({0.0f, 500.0f, 0.0f})->PilotBot();
    {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        third.LoadCommands(reader);
    }
    ASSERT_EQ(third.CommandCount(), 1);
    EXPECT_EQ(dynamic_cast<LandCmd*>(third.CommandAt(0))->StateIndex(), LandCmd::kStateAbort);
    EXPECT_TRUE(log.Has("Land: saved \"stateIndex\" 8 is not one of its 8 states; refused\n"));
    EXPECT_TRUE(log.Has("Land: saved \"stateIndex\" -1 is not one of its 8 states; refused\n"));
    // An angle that is not a number, and a queue timer that never runs, leave the command out.
    EXPECT_TRUE(log.Has("MPilotBot::LoadCommands: saved command 4 (Land) is unfit to fly; left out\n"));
    EXPECT_TRUE(log.Has("MPilotBot::LoadCommands: saved command 5 (Land) is unfit to fly; left out\n"));
}

// Sent home ("returntobase", or "land" without a base) a wheeled squadron lands on its home base
// while that base is open and takes it; with its home closed on the nearest field of its party
// when that one is open (the leader, 4 km south of the home field, has a second field 1.5 km
// nearer); else, and whenever it cannot reload on the ground, it retreats to the middle of its
// party's border zone: the south side's middle zone of a 2 x 2 km playfield spans z -1050 to
// -1950 and x -283 to 283 (50 in from its third of the side), so its corners average to
// (0, 0, -1500). A floatplane squadron and an unspent kamikaze have nowhere to go. The pilot flies
// the answer: its squadron's order becomes it.
TEST_F(LandCmdTest, SentHomeASquadronLandsOnItsOpenHomeElseTheNearestOpenFieldElseRetreats) {
    GameWorld world;
    inGame.Join(world);
    std::array<cVector3, 16> corners{};
    corners[6 * 2] = {-1000.0f, 0.0f, 1000.0f};
    corners[6 * 2 + 1] = {1000.0f, 0.0f, -1000.0f};
    world.playfield.Setup(6, corners, 20000.0f, 20000.0f);
    cls->minWaterSpd = 10.0f;
    MakeLandingPair();
    auto other = std::make_unique<MAirfield>();
    cMatrix4 south;
    south.SetTranslation({0.0f, 0.0f, -2500.0f});
    other->SetLocalMatrix(south);
    other->AirBasePart().CreateRunway({0.0f, 0.0f, 0.0f}, 60.0f, 800.0f);
    field->party = other->party = squadron->party;
    world.SetModeFlag(2, 1, squadron->party);
    squadron->homeBaseId = field->Id();

    HomeBaseOrder home = GetHomeBaseTarget(*squadron);
    EXPECT_EQ(home.order, &g_orderKinds.land);
    EXPECT_EQ(home.target.GetEntity(), field.get());
    Base().runwayFailure = true;
    home = GetHomeBaseTarget(*squadron);
    EXPECT_EQ(home.order, &g_orderKinds.land);
    EXPECT_EQ(home.target.GetEntity(), other.get());
    other->AirBasePart().hangarFailure = true;
    home = GetHomeBaseTarget(*squadron);
    EXPECT_EQ(home.order, &g_orderKinds.retreat);
    squadron->reloadEnabled = false;
    Base().runwayFailure = other->AirBasePart().hangarFailure = false;
    home = GetHomeBaseTarget(*squadron);
    ASSERT_EQ(home.order, &g_orderKinds.retreat);
    EXPECT_EQ(home.target.GetEntity(), nullptr);
    const cVector3 centre = home.target.GetPosition();
    EXPECT_NEAR(centre.x, 0.0f, 0.01f);
    EXPECT_NEAR(centre.y, 0.0f, 0.01f);
    EXPECT_NEAR(centre.z, -1500.0f, 0.01f);
    squadron->reloadEnabled = true;

    // The pilot of a squadron sent home lands it on its home field, and so does "land" without a
    // base; the squadron's order names the field from then on.
    for (UnitOrderType* order : {&g_orderKinds.returntobase, &g_orderKinds.land}) {
        leader->PilotBot()->ClearCommands();
        squadron->GameUnit()->ClearCommands();
        squadron->GameUnit()->SetCommand(order, OrderTarget(cVector3{0.0f, 0.0f, 5000.0f}));
        ASSERT_EQ(squadron->GameUnit()->GetCurrentOrder(), order);
        leader->PilotBot()->PopFinished();
        ASSERT_EQ(squadron->GameUnit()->GetCurrentOrder(), &g_orderKinds.land);
        ASSERT_NE(leader->PilotBot()->TopCommand(), nullptr) << order->GetName();
        EXPECT_STREQ(leader->PilotBot()->TopCommand()->GetName(), "LAND") << order->GetName();
        EXPECT_EQ(squadron->GameUnit()->GetCurrentOrder(), &g_orderKinds.land);
        EXPECT_EQ(squadron->GameUnit()->GetCurrentTarget().GetEntity(), field.get());
        EXPECT_EQ(leader->PilotBot()->TopCommand()->MatchesOrder(), 1);
    }

    // Nowhere to go.
    cls->minWaterSpd = 0.0f;
    EXPECT_EQ(GetHomeBaseTarget(*squadron).order, nullptr);
    cls->minWaterSpd = 10.0f;
    leader->hasPilotGuns = false;
    leader->SetTypeCode(MPlane::kKamikazeTypeCode);
    EXPECT_EQ(GetHomeBaseTarget(*squadron).order, nullptr);
}

// A plane removed while its pilot flies the final approach (the scene ending under a landing):
// the command hands the wanderer back as it goes, while the plane's parts still exist.
TEST_F(LandCmdTest, APlaneDeletedOnItsFinalApproachGoesCleanly) {
    MakeLandingPair();
    ASSERT_EQ(context.DoString("Saved = { _bot = {}, [1] = { commandName = 'Land', stateIndex = 5 } }"), 0);
    MPlane* lone = AddFighter({0.0f, 100.0f, -600.0f});
    {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        lone->PilotBot()->LoadCommands(reader);
    }
    ASSERT_EQ(lone->PilotBot()->CommandCount(), 1);
    ASSERT_STREQ(lone->PilotBot()->CommandAt(0)->GetStateName(), "land/final");
    EXPECT_FALSE(lone->Wanderer().enabled);
    // The fixture owns the plane: it goes now, pilot and all (ASan watches the command's exit).
    std::erase_if(planes, [lone](const std::unique_ptr<MPlane>& plane) { return plane.get() == lone; });
}

} // namespace

// The roll-out on the real flight model: a fighter of the demo touching down 250 to 340 m short of
// its spot (the far end of the strip, 400 m on), at 50 to 62 m/s, brakes, rolls into the taxi band
// and reaches its spot without passing it and without a go-round; once under the taxi speed it
// never runs at the spot again faster than the taxi speed allows (1.5 x 8 = 12 m/s).
TEST_F(LandCmdTest, ALandedFighterRollsOutToItsSpotAndParksThere) {
    MPlaneGlobals& globals = *GetPlaneGlobals();
    globals.airField.moveSpd = 8.0f;
    globals.airField.minTurnSpd = 2.0f;
    globals.dynamics.runwayYawTurnSpdLimit = {8.0f, 8.0f};
    globals.dynamics.runwayYawTurnSpdMul = 0.6f;
    field->party = Party::kNeutral;
    struct Case {
        float speed, z;
    };
    const Case cases[] = {{50.0f, 60.0f}, {58.0f, 110.0f}, {62.0f, 150.0f}, {62.0f, 60.0f}};
    for (const Case& c : cases) {
        squadron.reset();
        planes.clear();
        MakeLandingPair();
        leader->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, cls->groundPitch, 0.0f}, {0.0f, cls->wheelHeight, c.z}));
        leader->flight.matrix = leader->GetWorldMatrix();
        leader->flight.planestate = PlaneState::kRunway;
        leader->flight.planelanded = true;
        leader->Dynamics().SetWorldVelocity({0.0f, 0.0f, c.speed});
        leader->UpdateLandingSite(-1.0f);
        ASSERT_TRUE(leader->onRunway);
        const float spot = 0.5f * Base().Runway()->Length();
        bool aborted = false;
        bool parked = false;
        bool slowed = false;
        float fastAfterSlowing = 0.0f;
        float farthest = -1e9f;
        for (int i = 0; i < 1200 && !parked && !aborted && leader->PilotBot(); ++i) {
            leader->Step(kStep);
            leader->LateStep(kStep);
            if (leader->deadMeat || !leader->PilotBot()) break;
            const PilotBotCmd* top = leader->PilotBot()->TopCommand();
            aborted = top && std::string(top->GetStateName()) == "land/abort";
            parked = leader->State() != PlaneState::kRunway && leader->State() != PlaneState::kRunwayOnPath;
            if (parked) break;
            farthest = std::max(farthest, Base().Runway()->ToRunwayFrame(leader->GetWorldPosition()).z);
            slowed = slowed || leader->GetSpeed() < 8.0f;
            if (slowed) fastAfterSlowing = std::max(fastAfterSlowing, leader->GetSpeed());
        }
        EXPECT_FALSE(leader->deadMeat) << c.speed << " from " << c.z;
        EXPECT_FALSE(aborted) << c.speed << " from " << c.z;
        EXPECT_TRUE(parked) << c.speed << " from " << c.z;
        EXPECT_LE(farthest, spot) << c.speed << " from " << c.z;
        EXPECT_GT(farthest, spot - 10.0f) << c.speed << " from " << c.z;
        EXPECT_LE(fastAfterSlowing, 12.0f) << c.speed << " from " << c.z;
    }
}

// The final on the real flight model with the game's landing tuning: a fighter of the demo class
// (9 m long, wheels at 1.6 m) cleared to land from 950 to 1200 m before the touchdown point (35 m
// up the 800 m strip) at 130 to 170 m, on the axis or 20 m off it, at 55 to 75 m/s, flies the glide
// path down, flares level-nosed under 12.6 m, and touches down on the strip within 150 m of the
// touchdown point without going round, sinking less than the 6 m/s the wheels take. (At the
// landing speed, the class's level-flight speed, a nose held up climbs: the plane floats.)
TEST_F(LandCmdTest, AFighterClearedToLandFliesTheGlidePathDownAndTouchesDownOnTheStrip) {
    GetPlaneGlobals()->pilot.landing = demoLanding;
    cls->length = 9.0f;
    cls->minWaterSpd = 10.0f;
    field->party = Party::kNeutral;
    struct Case {
        float z, y, x, speed;
    };
    const Case cases[] = {{1000.0f, 150.0f, 0.0f, 60.0f},
                          {1100.0f, 170.0f, 15.0f, 70.0f},
                          {1200.0f, 160.0f, -20.0f, 65.0f},
                          {950.0f, 130.0f, 0.0f, 55.0f}};
    for (const Case& k : cases) {
        squadron.reset();
        planes.clear();
        MakeLandingPair();
        const cVector3 touchdown = Base().Runway()->GetTouchdownWorld();
        leader->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {touchdown.x + k.x, k.y, touchdown.z - k.z}));
        leader->flight.matrix = leader->GetWorldMatrix();
        leader->Dynamics().SetWorldVelocity({0.0f, 0.0f, k.speed});
        leader->PilotBot()->PopFinished();
        auto* land = dynamic_cast<LandCmd*>(leader->PilotBot()->TopCommand());
        ASSERT_NE(land, nullptr);
        land->Controller().queueTime = 1e9f;
        land->Controller().request.status = 4;
        land->Controller().request.speedFraction = 1.0f;
        bool aborted = false;
        bool final = false;
        float sinkAtTouchdown = -1.0f;
        float lowest = 1e9f;
        for (int i = 0; i < 1200 && !aborted && leader->State() == PlaneState::kFlying; ++i) {
            sinkAtTouchdown = -leader->Dynamics().V.y;
            leader->Step(kStep);
            leader->LateStep(kStep);
            ASSERT_FALSE(leader->deadMeat) << k.z;
            const std::string state = leader->PilotBot()->TopCommand()->GetStateName();
            aborted = state == "land/abort";
            final = final || state == "land/final";
            lowest = std::min(lowest, Base().Runway()->ToRunwayFrame(leader->GetWorldPosition()).y);
        }
        const cVector3 at = Base().Runway()->ToTouchdownLocal(leader->GetWorldPosition());
        EXPECT_TRUE(final) << k.z << " " << k.y;
        EXPECT_FALSE(aborted) << k.z << " " << k.y << " lowest " << lowest << " at " << at.z;
        EXPECT_NE(leader->State(), PlaneState::kFlying) << k.z << " " << k.y << " lowest " << lowest;
        EXPECT_TRUE(Base().Runway()->Contains(leader->GetWorldPosition())) << k.z << " " << k.y;
        EXPECT_LT(at.z, 150.0f) << k.z << " " << k.y;
        EXPECT_LT(sinkAtTouchdown, 6.0f) << k.z << " " << k.y;
    }
}

// Touched down on the airfield in "land/final": wings level, stick centred, no power and the air
// brake at 0.2 (a carrier deck takes 1.0); the avoidance is off.
TEST_F(LandCmdTest, AfterTouchDownOnTheAirfieldTheFinalCutsThePowerAndBrakesAtAFifth) {
    MakeLandingPair();
    // A landing saved on its final approach and loaded into the wingman's pilot.
    MPilotBot& bot = *leader->PilotBot();
    bot.PushCommand(std::make_unique<LandCmd>(&bot, &Base()));
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        bot.SaveCommands(writer);
    }
    ASSERT_EQ(context.DoString("Saved[1].stateIndex = 5"), 0);
    MPilotBot& other = *wingman->PilotBot();
    {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        other.LoadCommands(reader);
    }
    auto* land = dynamic_cast<LandCmd*>(other.CommandAt(0));
    ASSERT_NE(land, nullptr);
    ASSERT_STREQ(land->GetStateName(), "land/final");
    EXPECT_FALSE(land->AllowsTakeoff());
    EXPECT_TRUE(land->DropOrdnance());
    wingman->flight.planestate = PlaneState::kRunway;
    land->CurrentState()->Update(0.1f);
    const PilotControls& s = land->controls;
    EXPECT_EQ(land->Controller().allowedAvoidance, 0);
    EXPECT_EQ(s.lateralMode, 1);
    EXPECT_FLOAT_EQ(s.desiredBank, 0.0f);
    EXPECT_FLOAT_EQ(s.pitch.target, 0.0f);
    EXPECT_FLOAT_EQ(s.power.target, 0.0f);
    EXPECT_FLOAT_EQ(s.airBrake.target, 0.2f);
    EXPECT_EQ(s.speedMode, 0);
}
