// The dive-bomb attack: the release tests of the glide and the dive, the heading a diving plane
// effectively flies, the half roll onto the back, the range with its hysteresis (and a wingman
// without bombs held to its leader), the states a plane takes by the squadron's attack mode, and
// the order that builds the command.
#include "units/air/bot/PilotBotFixture.h"

#include "units/air/PlaneGlobals.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/DiveBombCmd.h"
#include "units/air/bot/PilotBotParams.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ShipAt : public SEntity {
public:
    explicit ShipAt(const cVector3& at) {
        cMatrix4 m;
        m.SetTranslation(at);
        SetLocalMatrix(m);
        active = true;
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == EntityType::kNetEntity || code == EntityType::kVehicle || code == EntityType::kShip;
    }
};

class DiveBombCmdTest : public PilotBotTest {
protected:
    MPlane* Fighter(const cVector3& at, float heading = 0.0f) {
        MPlane* plane = AddFighter(at, heading);
        plane->heading = heading;
        return plane;
    }
    static void MoveTo(MPlane* plane, const cVector3& at) {
        plane->SetLocalMatrix(PlaneMatrixFromAngles({plane->heading, 0.0f, 0.0f}, at));
    }
    ShipAt ship{{0.0f, 0.0f, 0.0f}};
};

} // namespace

TEST(DiveBombReleaseTest, TheGlideReleasesOnlyWithTheNoseWithinThirtyDegreesEitherWay) {
    // Glide height G = 300: the plane at 320 is within 50 m above it. With the spacing s the next
    // bomb is due while -3 s < y = dT - dI cos E + s + 5 < s.
    struct Case {
        float error;
        float targetDistance;
        float impactDistance;
        float height;
        float spacing;
        bool due;
    };
    const Case cases[] = {
        // cos 0.5 = 0.8776: y = 100 - 105.3 + 15 = 9.7, inside the window.
        {0.5f, 100.0f, 120.0f, 320.0f, 10.0f, true},
        {-0.5f, 100.0f, 120.0f, 320.0f, 10.0f, true},
        // y = 100 - 96.5 + 15 = 18.5: not yet (head on it would be 5, and due).
        {0.5f, 100.0f, 110.0f, 320.0f, 10.0f, false},
        // 0.6 rad (34 degrees) off: y = 100 - 107.3 + 15 = 7.7 is inside the window, but the nose
        // is too far off the target, to the left as to the right.
        {0.6f, 100.0f, 130.0f, 320.0f, 10.0f, false},
        {-0.6f, 100.0f, 130.0f, 320.0f, 10.0f, false},
        {2.0f, 100.0f, 120.0f, 320.0f, 10.0f, false},
        {-2.0f, 100.0f, 120.0f, 320.0f, 10.0f, false},
        // Head on: y = 100 - 100 + 15 = 15 is not yet below the spacing.
        {0.0f, 100.0f, 100.0f, 320.0f, 10.0f, false},
        // y = 100 - 110 + 15 = 5: due; 60 m too high: not.
        {0.0f, 100.0f, 110.0f, 320.0f, 10.0f, true},
        {0.0f, 100.0f, 110.0f, 350.0f, 10.0f, false},
        // y = 100 - 150 + 15 = -35: the bomb is overdue beyond three spacings; -25 is within.
        {0.0f, 100.0f, 150.0f, 320.0f, 10.0f, false},
        {0.0f, 100.0f, 140.0f, 320.0f, 10.0f, true},
        // Spacing 50: y = -60 and -70 both lie in the window, but 125 m between the impact and
        // target distances is too far apart; 115 m is not.
        {0.0f, 100.0f, 215.0f, 320.0f, 50.0f, true},
        {0.0f, 100.0f, 225.0f, 320.0f, 50.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            DiveBombCmd::GlideReleaseDue(c.error, c.height, 300.0f, c.targetDistance, c.impactDistance, c.spacing),
            c.due)
            << c.error << " " << c.targetDistance << " " << c.impactDistance << " " << c.height << " " << c.spacing;
}

TEST(DiveBombReleaseTest, TheDiveReleasesBelowTheReleaseAltitudeWhenTheTimerIsOutAndTheMissSmall) {
    // Release altitude 600.
    EXPECT_FALSE(DiveBombCmd::DiveReleaseDue(600.0f, 700.0f, 0.0f, 0.0f));
    EXPECT_TRUE(DiveBombCmd::DiveReleaseDue(600.0f, 590.0f, 0.0f, 10.0f));
    EXPECT_TRUE(DiveBombCmd::DiveReleaseDue(600.0f, 590.0f, -0.1f, -24.0f));
    EXPECT_FALSE(DiveBombCmd::DiveReleaseDue(600.0f, 590.0f, 0.3f, 0.0f));
    EXPECT_FALSE(DiveBombCmd::DiveReleaseDue(600.0f, 590.0f, 0.0f, 25.0f));
    EXPECT_FALSE(DiveBombCmd::DiveReleaseDue(600.0f, 590.0f, 0.0f, -30.0f));
}

TEST(DiveBombReleaseTest, TheEffectiveHeadingTurnsFromTheNoseToTheUpAxisAsTheDiveSteepens) {
    // Nose heading 0.2, up axis heading 1.0.
    EXPECT_NEAR(DiveBombCmd::EffectiveHeading(0.2f, 1.0f, -0.3f, 0.0f), 0.2f, 1e-5f);
    // Inverted: the nose heading turned round.
    EXPECT_NEAR(DiveBombCmd::EffectiveHeading(0.2f, 1.0f, -0.3f, 2.0f), 0.2f + kPi, 1e-5f);
    EXPECT_NEAR(DiveBombCmd::EffectiveHeading(0.2f, 1.0f, -1.2f, 0.0f), 1.0f, 1e-5f);
    // At 50 degrees of dive half way: 1.0 - 0.5 x (1.0 - 0.2).
    EXPECT_NEAR(DiveBombCmd::EffectiveHeading(0.2f, 1.0f, -0.87266463f, 0.0f), 0.6f, 1e-4f);
    // At 45 degrees three quarters of the way to the nose.
    EXPECT_NEAR(DiveBombCmd::EffectiveHeading(0.2f, 1.0f, -0.7853982f, 0.0f), 0.4f, 1e-4f);
}

TEST_F(DiveBombCmdTest, TheTurnDownRollsOntoTheBackAndThenPullsByHowNearInvertedThePlaneIs) {
    MPlane* plane = Fighter({0.0f, 1000.0f, -200.0f});
    MakeSquadron({plane}, nullptr);
    DiveBombCmd command(plane->PilotBot(), &ship);
    command.Enter(DiveBombCmd::kTurnDown);
    PilotControls& s = command.controls;
    // Wings near level: the roll stick to the side (0.8 to 1.0 of full) and no pull.
    plane->roll = 0.1f;
    plane->pitch = 0.0f;
    command.CurrentState()->Update(kStep);
    EXPECT_EQ(s.lateralMode, 0);
    EXPECT_GE(std::fabs(s.roll.Value()), 0.8f);
    EXPECT_EQ(s.verticalMode, 0);
    EXPECT_FLOAT_EQ(s.pitch.Value(), 0.0f);
    // Past 0.8 rad of roll the bank is held at pi; at 160 degrees the plane counts as rolled.
    plane->roll = 2.7925268f;
    command.CurrentState()->Update(kStep);
    EXPECT_EQ(s.lateralMode, 1);
    EXPECT_FLOAT_EQ(s.desiredBank, kPi);
    // Rolled: the pull is 0 at 30 degrees short of inverted, full from 3 degrees, and between
    // (15 degrees short) (0.5236 - 0.2618) / (0.5236 - 0.05236) = 0.556.
    const std::pair<float, float> pulls[] = {
        {kPi - 0.5235988f, 0.0f}, {kPi - 0.2617994f, 0.5556f}, {kPi - 0.0349f, 1.0f}};
    for (const auto& [roll, pull] : pulls) {
        plane->roll = roll;
        command.CurrentState()->Update(kStep);
        EXPECT_EQ(s.verticalMode, 0);
        EXPECT_NEAR(s.pitch.Value(), pull, 2e-3f) << roll;
    }
}

TEST_F(DiveBombCmdTest, TheRangeHasAHundredMetreBandAndAWingmanWithoutBombsStaysWithItsLeader) {
    MPlane* leader = Fighter({0.0f, 900.0f, -3000.0f});
    MPlane* wingman = Fighter({50.0f, 900.0f, -3000.0f});
    MPlaneSquadron& wing = MakeSquadron({leader, wingman}, nullptr);
    wing.reloadEnabled = false;
    DiveBombCmd lead(leader->PilotBot(), &ship);
    DiveBombCmd follower(wingman->PilotBot(), &ship);
    lead.context.attackRange = 1000.0f;
    follower.context.attackRange = 1000.0f;
    // Leader: in at 950, still in at 1050, out at 1150.
    const std::pair<float, bool> steps[] = {{-1050.0f, false}, {-950.0f, true}, {-1050.0f, true}, {-1150.0f, false}};
    for (const auto& [z, in] : steps) {
        MoveTo(leader, {0.0f, 900.0f, z});
        lead.context.Refresh(0.0f, false);
        EXPECT_EQ(lead.context.inRange, in) << z;
    }
    // The wingman close by, its leader 2 km off: not in range; the leader at 900 m: in range.
    MoveTo(wingman, {0.0f, 900.0f, -500.0f});
    MoveTo(leader, {0.0f, 900.0f, -2000.0f});
    follower.context.Refresh(0.0f, false);
    EXPECT_FALSE(follower.context.inRange);
    MoveTo(leader, {0.0f, 900.0f, -900.0f});
    follower.context.Refresh(0.0f, false);
    EXPECT_TRUE(follower.context.inRange);
    // With reloading the band never closes.
    wing.reloadEnabled = true;
    MoveTo(leader, {0.0f, 900.0f, -5000.0f});
    lead.context.inRange = true;
    lead.context.Refresh(0.0f, false);
    EXPECT_TRUE(lead.context.inRange);
}

TEST_F(DiveBombCmdTest, AnEngagedPlaneKeepsFormationOrIsDoneAtOnceWithoutBombs) {
    MPlane* leader = Fighter({0.0f, 900.0f, -6000.0f});
    MPlane* wingman = Fighter({50.0f, 900.0f, -6100.0f});
    MPlaneSquadron& wing = MakeSquadron({leader, wingman}, nullptr);
    wing.reloadEnabled = false;
    DiveBombCmd lead(leader->PilotBot(), &ship);
    DiveBombCmd follower(wingman->PilotBot(), &ship);
    EXPECT_STREQ(lead.GetStateName(), "moveto (DiveBomb)");
    EXPECT_STREQ(follower.GetStateName(), "follow (DiveBomb)");
    EXPECT_EQ(lead.GetOrderType(), &g_orderKinds.divebomb);
    EXPECT_EQ(lead.GetFactory(), nullptr);
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "moveto (DiveBomb)");
    // An ordered attack run engages at any distance; the fighters carry no bombs and do not
    // reload, so they are done at once.
    wing.SetAttackMode(2);
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "DiveBomb/done");
    // Keeping formation holds the engaged plane in prepare.
    wing.SetAttackMode(0);
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "moveto (DiveBomb)");
    lead.context.attackRange = 7000.0f;
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "DiveBomb/prepare");
    // The squadron's order on this ship is served, on another it is not.
    ShipAt other{{500.0f, 0.0f, 0.0f}};
    wing.GameUnit()->SetCommand(&g_orderKinds.divebomb, OrderTarget(&ship));
    EXPECT_EQ(lead.MatchesOrder(), 1);
    wing.GameUnit()->ClearCommands();
    wing.GameUnit()->SetCommand(&g_orderKinds.divebomb, OrderTarget(&other));
    EXPECT_EQ(lead.MatchesOrder(), 0);
    // A plane without bombs in a squadron that reloads runs in all the same.
    wing.reloadEnabled = true;
    wing.SetAttackMode(2);
    DiveBombCmd again(leader->PilotBot(), &ship);
    again.Update(kStep);
    EXPECT_STREQ(again.GetStateName(), "DiveBomb/attackrun");
}

TEST_F(DiveBombCmdTest, TheSquadronsReleaseCapHoldsThePilotATwentiethBelowItUnlessTheLeaderLiftsIt) {
    MPlane* leader = Fighter({0.0f, 900.0f, -3000.0f});
    MPlaneSquadron& wing = MakeSquadron({leader}, nullptr);
    DiveBombCmd command(leader->PilotBot(), &ship);
    // The leader's activation lifts a cap no script chose: 500 stays.
    command.context.releaseAlt = 500.0f;
    command.OnActivate();
    EXPECT_FLOAT_EQ(wing.MaxReleaseAltitude(), 9999.0f);
    EXPECT_FLOAT_EQ(command.context.releaseAlt, 500.0f);
    // A script's 400: min(500, 400 - 25) = 375, and it stays there (400 - 18.75 is above it).
    wing.SetScriptReleaseAltitude(400.0f);
    command.OnActivate();
    EXPECT_FLOAT_EQ(wing.MaxReleaseAltitude(), 400.0f);
    EXPECT_FLOAT_EQ(command.context.releaseAlt, 375.0f);
    command.context.Refresh(0.0f, false);
    EXPECT_FLOAT_EQ(command.context.releaseAlt, 375.0f);
    // Once the script's choice is stale the leader lifts the cap again; the pilot keeps its 375.
    wing.Update(0.6f);
    command.OnActivate();
    EXPECT_FLOAT_EQ(wing.MaxReleaseAltitude(), 9999.0f);
    EXPECT_FLOAT_EQ(command.context.releaseAlt, 375.0f);
}

TEST_F(DiveBombCmdTest, CloseInFrontOfTheTargetTheNewStyleGlidesInWhileTheOldStyleIsNotReady) {
    for (const bool oldStyle : {false, true}) {
        // 1500 m up, heading for the target's closing point 300 m ahead.
        MPlane* leader = Fighter({0.0f, 1500.0f, -660.0f});
        MPlaneSquadron& wing = MakeSquadron({leader}, nullptr);
        wing.travelAltitude = 1500.0f;
        wing.reloadEnabled = true;
        wing.oldStyleBombing = oldStyle;
        DiveBombCmd command(leader->PilotBot(), &ship);
        command.context.attackRange = 5000.0f;
        command.Update(kStep);
        ASSERT_STREQ(command.GetStateName(), "DiveBomb/flyabove");
        command.Update(kStep);
        // Not ready over the old style's first pass, a fighter without bombs goes away.
        EXPECT_STREQ(command.GetStateName(), oldStyle ? "DiveBomb/goaway" : "DiveBomb/aimglide") << oldStyle;
    }
}

TEST_F(DiveBombCmdTest, TheGoAwayClearsALargeTargetBeforeTurningBack) {
    MPlane* leader = Fighter({0.0f, 900.0f, -3000.0f});
    MPlaneSquadron& wing = MakeSquadron({leader}, nullptr);
    MPlane* target = Fighter({0.0f, 0.0f, 0.0f});
    // Twice the base of 200 m, raised to the target's largest size, by 1.0 to 1.25; half as far
    // again while the squadron reloads.
    const struct {
        SEntity* target;
        float length;
        bool reloads;
        float reach;
    } rows[] = {{&ship, 600.0f, false, 400.0f},
                {target, 100.0f, false, 400.0f},
                {target, 600.0f, false, 600.0f},
                {target, 600.0f, true, 900.0f}};
    for (const auto& row : rows) {
        cls->length = row.length;
        wing.reloadEnabled = row.reloads;
        DiveBombCmd command(leader->PilotBot(), row.target);
        command.context.goAwayBase = 200.0f;
        command.Enter(DiveBombCmd::kGoAway);
        EXPECT_GE(command.GoAwayDistance(), row.reach - 0.01f) << row.length << row.reloads;
        EXPECT_LE(command.GoAwayDistance(), 1.25f * row.reach + 0.01f) << row.length << row.reloads;
    }
}

TEST_F(DiveBombCmdTest, TheAttackRunClimbsHarderTheLessRoomItHasBelow1400MetresOverTheNext2Km) {
    GetPlaneGlobals()->dynamics.ceiling = 10000.0f;
    GetPlaneGlobals()->pilot.general.climbDist = 100.0f;
    // The aggressiveness runs from 0.4 at room / distance 0.1 to 1.0 at 0.35, the distance held to
    // 2 km; the height wanted lies far above (capped at the travel altitude 3000), so the climb is
    // the class's climb-hold angle times it.
    const struct {
        float altitude;
        float distance;
        float rate;
    } rows[] = {
        {1000.0f, 3000.0f, 0.64f}, // 400 / 2000 = 0.2
        {1350.0f, 1000.0f, 0.4f},  // room 50 / 1000 = 0.05
        {1300.0f, 500.0f, 0.64f},  // room 100 / 500 = 0.2: the distance itself below 2 km
        {500.0f, 3000.0f, 1.0f},   // 900 / 2000 = 0.45
    };
    for (const auto& row : rows) {
        MPlane* leader = Fighter({0.0f, row.altitude, -row.distance});
        MPlaneSquadron& wing = MakeSquadron({leader}, nullptr);
        wing.travelAltitude = 3000.0f;
        wing.attackAltitude = 1500.0f;
        DiveBombCmd command(leader->PilotBot(), &ship);
        command.context.Refresh(0.0f, false);
        command.Enter(DiveBombCmd::kAttackRun);
        command.CurrentState()->Update(0.0f);
        EXPECT_EQ(command.controls.verticalMode, 2) << row.altitude;
        EXPECT_NEAR(command.controls.desiredPitch, row.rate * cls->reducedClimbAngle, 1e-5f) << row.altitude;
        EXPECT_NEAR(command.controls.desiredHeading, 0.0f, 1e-5f) << row.altitude;
    }
}

TEST_F(DiveBombCmdTest, TheCommandEndsOnceTheTargetIsASafeDistanceAwayInThreeDimensions) {
    GetPlaneGlobals()->pilot.diveBomb.safeDist = 600.0f;
    MPlane* leader = Fighter({0.0f, 500.0f, -760.0f});
    MPlaneSquadron& wing = MakeSquadron({leader}, nullptr);
    wing.reloadEnabled = false;
    DiveBombCmd command(leader->PilotBot(), &ship);
    command.context.speedFactor = 1.5f;
    // 600 x 1.5 = 900 m: 760 m off and 500 m up is 909.7 m away, 700 m off 860.2 m.
    EXPECT_TRUE(command.CanEnd());
    MoveTo(leader, {0.0f, 500.0f, -700.0f});
    EXPECT_FALSE(command.CanEnd());
    // A lost target always ends it; a squadron that reloads never ends by distance; neither does
    // a plane with bombs in an attack state.
    ShipAt sunk{{0.0f, 0.0f, 0.0f}};
    sunk.deadMeat = true;
    DiveBombCmd onSunk(leader->PilotBot(), &sunk);
    EXPECT_TRUE(onSunk.CanEnd());
    MoveTo(leader, {0.0f, 500.0f, -5000.0f});
    wing.reloadEnabled = true;
    EXPECT_FALSE(command.CanEnd());
    wing.reloadEnabled = false;
    EXPECT_TRUE(command.CanEnd());
    command.Enter(DiveBombCmd::kGoAway);
    command.context.hasOrdnance = true;
    EXPECT_FALSE(command.CanEnd());
}

namespace {

// A dive at 70 degrees straight down the +z axis onto the ship at the origin, with the pilot's
// dive values chosen by hand and the aim point held on the ship.
class DiveBombAimDiveTest : public DiveBombCmdTest {
protected:
    static constexpr float kDive = 1.2217305f; // 70 degrees

    void SetUp() override {
        DiveBombCmdTest::SetUp();
        skill.diveBombAimPrecDist = 20.0f;
        skill.diveBombAimPrecMul = 2.0f;
        skill.diveBombAimPrecPullPlus = 0.01f;
        skill.diveBombAimPrecPullMinus = 0.02f;
        skill.diveBombAimPitchRatio = 1.0f;
        skill.diveBombMaxPowerCtrl = 0.9f;
        skill.diveBombMinPowerCtrl = 0.3f;
        skill.diveBombMinBrakeCtrl = 0.2f;
        skill.diveBombMaxBrakeCtrl = 0.8f;
        // A pitch rate equal to the dive angle: the pull-out takes speed x (1 - cos 70) + 50 m.
        cls->pitchSpd = kDive;
    }
    DiveBombCmd& Dive(float height, float releaseAlt, float pitch = -kDive, float roll = 0.0f) {
        plane = Fighter({0.0f, height, -100.0f});
        MakeSquadron({plane}, nullptr).reloadEnabled = false;
        Place(height, pitch, roll);
        command = std::make_unique<DiveBombCmd>(plane->PilotBot(), &ship);
        DiveBombContext& c = command->context;
        c.skill = &skill;
        c.Reaim();
        c.attackAlt = 900.0f;
        c.releaseAlt = releaseAlt;
        c.diveStartAlt = 850.0f;
        c.hasOrdnance = true;
        c.inRange = true;
        command->Enter(DiveBombCmd::kAimDive);
        return *command;
    }
    void Place(float height, float pitch, float roll) {
        plane->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, pitch, roll}, {0.0f, height, -100.0f}));
        plane->heading = 0.0f;
        plane->pitch = pitch;
        plane->roll = roll;
        plane->Dynamics().speed = 100.0f;
    }
    // One step of the dive's own update, then the command's choice read from the flags it left:
    // "DiveBomb/aimglide" once the dive is broken off, "DiveBomb/goaway" once it is finished.
    const char* Step(float dt = kStep) {
        command->CurrentState()->Update(dt);
        command->SelectState();
        return command->GetStateName();
    }

    PilotBotParams skill;
    MPlane* plane = nullptr;
    std::unique_ptr<DiveBombCmd> command;
};

} // namespace

TEST_F(DiveBombAimDiveTest, TheStickAndThrottleFollowTheAlongTrackMissAndThePullOutHeight) {
    // The impact point 10 m left of and 40 m short of the target: its heading to the target is
    // atan(10 / 40) = 0.2450 to the right of the flown heading 0 (the up axis's, 70 degrees down),
    // so B = -0.2450 and the along-track miss cos(B) x 41.23 = 40 m.
    const struct {
        float height;
        float releaseAlt;
        cVector3 impact;
        float stick;
        float roll;
        float power;
        float brake;
    } rows[] = {
        // 800 m up, half way from 700 (release altitude + 100) to the attack altitude 900:
        // x = (40 - 10) x 1.5 = 45, stick 0.45, roll linear 1 at -0.5 to -1 at 0.5: 0.49;
        // power 0.9 - 0.6 x 0.45 = 0.63 and brake 0.2 + 0.6 x 0.45 = 0.47 (the pull-out far off).
        {800.0f, 600.0f, {-10.0f, 0.0f, -40.0f}, 0.45f, 0.49f, 0.63f, 0.47f},
        // At 700 m the miss counts whole: x = 40, stick 0.4.
        {700.0f, 600.0f, {-10.0f, 0.0f, -40.0f}, 0.40f, 0.49f, 0.66f, 0.44f},
        // Overshooting by 30 m pushes: x = -30 x 0.02 = -0.6; roll by the heading error to the
        // target itself (0): 0; power and brake as for |stick| 0.6.
        {700.0f, 600.0f, {0.0f, 0.0f, 30.0f}, -0.6f, 0.0f, 0.54f, 0.56f},
        // Release altitude 100, 200 m up: the pull-out takes 100 x 0.658 + 50 = 115.8 m, leaving
        // k = 84.2 / 120 = 0.7017; a 5 m miss (stick 0.05) would give power 0.87 and brake 0.23,
        // the pull-out holds them to 0.7017 and 0.2983.
        {200.0f, 100.0f, {0.0f, 0.0f, -5.0f}, 0.05f, 0.0f, 0.7017f, 0.2983f},
        // Below the release altitude: idle and full brake.
        {550.0f, 600.0f, {0.0f, 0.0f, -5.0f}, 0.05f, 0.0f, 0.05f, 1.0f},
    };
    for (const auto& row : rows) {
        DiveBombCmd& dive = Dive(row.height, row.releaseAlt);
        dive.context.impactPoint = row.impact;
        EXPECT_STREQ(Step(), "DiveBomb/aimdive") << row.height;
        const PilotControls& s = dive.controls;
        EXPECT_EQ(s.verticalMode, 0);
        EXPECT_EQ(s.lateralMode, 0);
        EXPECT_EQ(s.speedMode, 0);
        EXPECT_NEAR(s.pitch.Value(), row.stick, 2e-3f) << row.height << " " << row.impact.z;
        EXPECT_NEAR(s.roll.Value(), row.roll, 2e-3f) << row.height << " " << row.impact.z;
        EXPECT_NEAR(s.power.Value(), row.power, 2e-3f) << row.height << " " << row.impact.z;
        EXPECT_NEAR(s.airBrake.Value(), row.brake, 2e-3f) << row.height << " " << row.impact.z;
    }
    // Less than 30 degrees of dive (and above the dive's start height, so not broken off): the
    // stick is pushed fully forward.
    DiveBombCmd& shallow = Dive(900.0f, 600.0f, -0.4f);
    shallow.context.impactPoint = {0.0f, 0.0f, -40.0f};
    Step();
    EXPECT_FLOAT_EQ(shallow.controls.pitch.Value(), -1.0f);
}

TEST_F(DiveBombAimDiveTest, BombsGoOnlyBelowTheReleaseAltitudeHalfASecondToASecondApart) {
    // At 700 m with the release altitude 600 and a 10 m miss: nothing goes.
    DiveBombCmd& dive = Dive(700.0f, 600.0f);
    dive.context.impactPoint = {0.0f, 0.0f, -10.0f};
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(dive.context.releaseRequests, 0);
    // At 590 m the first goes at once, the next after 10 to 20 steps of 0.05 s.
    Place(590.0f, -kDive, 0.0f);
    Step();
    EXPECT_EQ(dive.context.releaseRequests, -1);
    int steps = 0;
    while (dive.context.releaseRequests == -1 && steps < 40) {
        Step();
        ++steps;
    }
    EXPECT_GE(steps, 10);
    EXPECT_LE(steps, 20);
    EXPECT_EQ(dive.context.releaseRequests, -2);
    // A 30 m miss holds the bombs however low.
    DiveBombCmd& wide = Dive(590.0f, 600.0f);
    wide.context.impactPoint = {0.0f, 0.0f, -30.0f};
    Step();
    EXPECT_EQ(wide.context.releaseRequests, 0);
}

TEST_F(DiveBombAimDiveTest, ADiveTooShallowCloseToTheTargetTurnsIntoAGlideAndEndsBelowHalfTheReleaseAltitude) {
    // Below the dive's start height (850), above 60 degrees of dive and within 0.3 h + 150 of the
    // target the dive is broken off; at 70 degrees, or farther out, it goes on.
    const struct {
        float height;
        float pitch;
        float distance;
        const char* next;
    } rows[] = {
        {400.0f, -0.8f, 100.0f, "DiveBomb/aimglide"}, // 100 < 270
        {400.0f, -0.8f, 260.0f, "DiveBomb/aimglide"},
        {400.0f, -0.8f, 280.0f, "DiveBomb/aimdive"},
        {400.0f, -kDive, 100.0f, "DiveBomb/aimdive"},
        {900.0f, -0.8f, 100.0f, "DiveBomb/aimdive"},
        // Below 300 (half the release altitude 600) the dive is finished.
        {310.0f, -kDive, 100.0f, "DiveBomb/aimdive"},
        {290.0f, -kDive, 100.0f, "DiveBomb/goaway"},
    };
    for (const auto& row : rows) {
        DiveBombCmd& dive = Dive(row.height, 600.0f, row.pitch);
        plane->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, row.pitch, 0.0f}, {0.0f, row.height, -row.distance}));
        dive.context.impactPoint = {0.0f, 0.0f, -30.0f};
        EXPECT_STREQ(Step(), row.next) << row.height << " " << row.pitch << " " << row.distance;
    }
}

TEST_F(DiveBombCmdTest, TheGoAwayLevelsTheWingsAndThrottlesBackWhileTheNoseIsStillDown) {
    MPlane* leader = Fighter({0.0f, 300.0f, -300.0f});
    MakeSquadron({leader}, nullptr);
    DiveBombCmd command(leader->PilotBot(), &ship);
    command.Enter(DiveBombCmd::kGoAway);
    PilotControls& s = command.controls;
    // 20 degrees nose down: q = -1 + 2 x (0.5 - 0.349) / 0.5 = -0.396: no power, brake 0.396.
    leader->pitch = -0.3490659f;
    leader->roll = 2.0f;
    s.SetRoll(0.5f);
    command.CurrentState()->Update(kStep);
    EXPECT_EQ(s.lateralMode, 1);
    EXPECT_FLOAT_EQ(s.desiredBank, 0.0f);
    EXPECT_NEAR(s.power.Value(), 0.0f, 1e-5f);
    EXPECT_NEAR(s.airBrake.Value(), 0.3963f, 1e-3f);
    // 4 degrees down counts as level: full power, no brake.
    leader->pitch = -0.07f;
    command.CurrentState()->Update(kStep);
    EXPECT_FLOAT_EQ(s.power.Value(), 1.0f);
    EXPECT_FLOAT_EQ(s.airBrake.Value(), 0.0f);
}

TEST_F(DiveBombAimDiveTest, TheGlidePitchesAndThrottlesByHowFarTheTargetLiesPastTheImpactPoint) {
    // Glide release height G = 0.6 x 500 = 300; the plane 250 m up (50 m below it), flying +z at
    // the target; the class climbs at most 0.4 rad. ratio = target distance / impact distance.
    skill.diveBombNewReleaseMul = 0.6f;
    cls->climbAngleAtLevelFlight = 0.4f;
    const struct {
        float targetDistance;
        float impactZ;
        float minPower;
        float pitch;
        float power;
        float brake;
        int32_t lateralMode;
    } rows[] = {
        // ratio 280 / 280 = 1: slope atan(50 / 1) capped at 0.4; by ratio -1 + 0.625 x 1.4 =
        // -0.125, by height (250 on the line 0 at 210 to -1 at 330) -0.333: -0.125. Power
        // 0.3 + 0.4 x 0.6 = 0.54. The impact on the target: wings level, rudder.
        {280.0f, 0.0f, 0.3f, -0.125f, 0.54f, 0.0f, 1},
        // ratio 400 / 200 = 2: the slope atan(50 / 200) = 0.245; full power 0.9. 200 m short:
        // heading mode.
        {400.0f, -200.0f, 0.3f, 0.24498f, 0.9f, 0.0f, 2},
        // ratio 240 / 360 = 0.67, below 0.8: the least power, here -0.5, is a brake of 0.5; pitch
        // by height. The impact 120 m past the target still counts as on it.
        {240.0f, 120.0f, -0.5f, -0.33333f, 0.0f, 0.5f, 1},
    };
    for (const auto& row : rows) {
        skill.diveBombMinPowerCtrl = row.minPower;
        DiveBombCmd& glide = Dive(250.0f, 500.0f, 0.0f);
        plane->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 250.0f, -row.targetDistance}));
        glide.Enter(DiveBombCmd::kAimGlide);
        glide.context.impactPoint = {0.0f, 0.0f, row.impactZ};
        EXPECT_STREQ(Step(), "DiveBomb/aimglide") << row.targetDistance;
        const PilotControls& s = glide.controls;
        EXPECT_EQ(s.verticalMode, 2) << row.targetDistance;
        EXPECT_NEAR(s.desiredPitch, row.pitch, 1e-4f) << row.targetDistance;
        EXPECT_NEAR(s.power.Value(), row.power, 1e-4f) << row.targetDistance;
        EXPECT_NEAR(s.airBrake.Value(), row.brake, 1e-4f) << row.targetDistance;
        EXPECT_EQ(s.lateralMode, row.lateralMode) << row.targetDistance;
    }
    // ratio 150 / 300 = 0.5 with the nose down and the height's pitch above the ratio's: over.
    // Level it goes on; with the target more than 1.5 rad off to either side it is over.
    const struct {
        float heading;
        float pitch;
        const char* next;
    } ends[] = {{0.0f, -0.1f, "DiveBomb/goaway"},
                {0.0f, 0.0f, "DiveBomb/aimglide"},
                {1.7f, 0.0f, "DiveBomb/goaway"},
                {-1.7f, 0.0f, "DiveBomb/goaway"},
                {1.4f, 0.0f, "DiveBomb/aimglide"}};
    for (const auto& end : ends) {
        DiveBombCmd& glide = Dive(250.0f, 500.0f, 0.0f);
        plane->SetLocalMatrix(PlaneMatrixFromAngles({end.heading, end.pitch, 0.0f}, {0.0f, 250.0f, -150.0f}));
        plane->heading = end.heading;
        plane->pitch = end.pitch;
        glide.Enter(DiveBombCmd::kAimGlide);
        glide.context.impactPoint = {0.0f, 0.0f, 150.0f};
        EXPECT_STREQ(Step(), end.next) << end.heading << " " << end.pitch;
    }
}
