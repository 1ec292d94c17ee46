// The kamikaze run: how high above the target the plane aims by its time to target, when a plane
// too close for its height turns away first, the boost window, and a fighter's run at a torpedo
// boat (aimed exactly, the lock's lead held within 2..5 s).
#include "units/air/bot/PilotBotFixture.h"

#include "units/air/bot/BotState.h"
#include "units/air/bot/KamikazeCmd.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class BoatAt : public SEntity {
public:
    explicit BoatAt(const cVector3& at) {
        cMatrix4 m;
        m.SetTranslation(at);
        SetLocalMatrix(m);
        active = true;
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == EntityType::kNetEntity || code == EntityType::kVehicle ||
               code == EntityType::kShip || code == 14;
    }
};

} // namespace

TEST(KamikazeControllerTest, TheAimPointSinksFrom40MetresAt8SecondsToTheTargetAt2) {
    const struct {
        float time;
        float raise;
    } rows[] = {{12.0f, 40.0f}, {8.0f, 40.0f}, {5.0f, 20.0f}, {3.5f, 10.0f}, {2.0f, 0.0f}, {0.5f, 0.0f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(KamikazeController::AimRaise(row.time), row.raise) << row.time;
}

TEST(KamikazeControllerTest, APlaneTooCloseForItsHeightTurnsAwayAndTheBoostWindowWidensNearTheTarget) {
    // A true kamikaze 500 m up at 550 m with a reach of 600 m (MaxSpd 200, straight at it):
    // min((500 - 100) x 1.5, 600) = 600.
    const struct {
        float distance;
        float height;
        float reach;
        bool trueKamikaze;
        bool turns;
    } rows[] = {
        {550.0f, 500.0f, 600.0f, true, true},  {600.0f, 500.0f, 600.0f, true, false},
        {550.0f, 500.0f, 500.0f, true, false}, {550.0f, 105.0f, 600.0f, true, false}, // h below 0.2 d
        {350.0f, 500.0f, 600.0f, false, true}, {450.0f, 500.0f, 600.0f, false, false},
        {50.0f, 100.0f, 600.0f, false, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KamikazeController::StartsTurnAway(row.distance, row.height, row.reach, row.trueKamikaze), row.turns)
            << row.distance << " " << row.height << " " << row.trueKamikaze;
    const struct {
        float distance;
        bool gun;
        float window;
    } windows[] = {{150.0f, true, 0.175f},   {150.0f, false, 0.125f}, {500.0f, false, 0.05f},
                   {1000.0f, false, 0.025f}, {2000.0f, true, 0.035f}, {250.0f, true, 0.14f}};
    for (const auto& row : windows)
        EXPECT_FLOAT_EQ(KamikazeController::BoostWindow(row.distance, row.gun), row.window) << row.distance;
}

TEST_F(PilotBotTest, AFighterRunsAtATorpedoBoatWithAnExactLockAndALeadOfAtMostFiveSeconds) {
    MPlane* plane = AddFighter({0.0f, 600.0f, -4000.0f});
    MakeSquadron({plane}, nullptr);
    BoatAt boat({0.0f, 0.0f, 0.0f});
    KamikazeCmd command(plane->PilotBot(), &boat);
    EXPECT_FALSE(command.controller.trueKamikaze);
    EXPECT_STREQ(command.GetStateName(), "Kamikaze/moveto");
    EXPECT_EQ(command.GetKind(), 8);
    EXPECT_EQ(command.GetFactory(), nullptr);
    command.controller.targetLock.precision = {0.7f, 0.7f, 0.7f};
    command.controller.UpdateTarget(0.0f);
    const cVector3 precision = command.controller.targetLock.precision;
    EXPECT_FLOAT_EQ(precision.x + precision.y + precision.z, 0.0f);
    ASSERT_GT(command.controller.timeToTarget, 8.0f);
    EXPECT_FLOAT_EQ(command.controller.targetLock.projectionTime, 5.0f);
    EXPECT_FLOAT_EQ(command.controller.TargetPosition().y, 41.0f);
    // Outside the attack range and no attack run: only the terrain is avoided in the approach.
    command.Update(kStep);
    EXPECT_STREQ(command.GetStateName(), "Kamikaze/moveto");
    EXPECT_EQ(command.avoidFlags, 1);
    // The squadron's attack run starts the dive from any distance.
    squadron->SetAttackMode(2);
    command.Update(kStep);
    EXPECT_STREQ(command.GetStateName(), "Kamikaze/gotowards");
}

// The dive line of a fighter (not a true kamikaze) with the attack altitude 600 and the attack
// range 1200 x 160 / 100 = 1920, "TurboRange" 500, flying level north at 120 m/s at a boat: the
// target position is 1 m plus the aim raise above the boat (40 m at 12.5 s, 11.67 m at 3.75 s).
// Beyond the turbo range + 10 m the pitch aims h + 0.6 g (above the line) or h + 0.8 g (below it)
// under the horizon, held within 20 deg under and 15 deg over the elevation by the distance.
TEST_F(PilotBotTest, TheGoTowardsPitchFollowsTheDiveLineWithinItsBandAroundTheElevation) {
    const struct {
        const char* what;
        float height, z;
        float pitch;
        int32_t mask;
    } rows[] = {
        // h 559, d 1600.78, g 58.76 above the line: atan2(-(559 + 0.6 g), d), 20.4 deg down.
        {"above the line", 600.0f, -1500.0f, -0.35546078f, 1},
        // h 259, d 1522.20, g -216.69 below it: atan2(-(259 + 0.8 g), d).
        {"below the line", 300.0f, -1500.0f, -0.05620876f, 1},
        // h 387.33, d 593.74 (r 1.187): the line's -0.70813 is held at the elevation -0.57803
        // less 0.18746 x 20 deg.
        {"steeper than the band", 400.0f, -450.0f, -0.64347666f, 1},
        // Beyond the attack range and 2000 m: every avoidance kind stays allowed.
        {"far out", 300.0f, -2600.0f, std::nanf(""), 255},
    };
    BoatAt boat({0.0f, 0.0f, 0.0f});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MPlane* plane = AddFighter({0.0f, row.height, row.z});
        plane->heading = 0.0f;
        MakeSquadron({plane}, nullptr);
        KamikazeCmd command(plane->PilotBot(), &boat);
        ASSERT_FLOAT_EQ(command.controller.attackRange, 1920.0f);
        command.Enter(KamikazeCmd::kGoTowards);
        command.controller.attackAltitude = 600.0f;
        command.controller.UpdateTarget(kStep);
        command.CurrentState()->Update(kStep);
        const PilotControls& s = command.controls;
        if (!std::isnan(row.pitch)) {
            EXPECT_NEAR(s.desiredPitch, row.pitch, 1e-5f);
            EXPECT_EQ(s.verticalMode, 1);
        }
        EXPECT_EQ(s.lateralMode, 2);
        EXPECT_NEAR(s.desiredHeading, 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(s.turnScale, 1.2f);
        EXPECT_EQ(command.controller.avoidanceMask, row.mask);
    }
}

// The final dive of a fighter without guns 450 m south of a boat, 20 m up and 10 m east: the
// target lies at nx = -10 / 450 and ny = (12.67 - 20) / 450, inside the boost window
// 0.025 x 1000 / 450.17. The sticks are 20 nx and 15 ny; after more than 3 s on target the dive is
// terminal: 36 nx and 24 ny, boost, and a bank of (12 - 3.75 s) x 0.06 that swings to the side
// the plane last rolled away from.
TEST_F(PilotBotTest, TheAimStateStaysOnTargetThreeSecondsThenGoesTerminalAndRocksItsWings) {
    BoatAt boat({0.0f, 0.0f, 0.0f});
    MPlane* plane = AddFighter({10.0f, 20.0f, -450.0f});
    plane->heading = 0.0f;
    plane->hasPilotGuns = false;
    MakeSquadron({plane}, nullptr);
    KamikazeCmd command(plane->PilotBot(), &boat);
    command.Enter(KamikazeCmd::kAim);
    const auto step = [&]() {
        command.controller.UpdateTarget(kStep);
        command.CurrentState()->Update(kStep);
    };
    const PilotControls& s = command.controls;
    for (int32_t i = 0; i < 60; ++i)
        step();
    EXPECT_EQ(command.controller.avoidanceMask, 0);
    EXPECT_EQ(s.yawMode, 0);
    EXPECT_EQ(s.verticalMode, 0);
    EXPECT_NEAR(s.yaw.target, -0.44444445f, 1e-4f);
    EXPECT_NEAR(s.pitch.target, -0.24423871f, 1e-4f);
    EXPECT_EQ(s.lateralMode, 1);
    EXPECT_FLOAT_EQ(s.desiredBank, 0.0f);
    EXPECT_FALSE(s.boost);
    // 61 steps: 3.05 s on target.
    step();
    step();
    EXPECT_NEAR(s.yaw.target, -0.8f, 1e-4f);
    EXPECT_NEAR(s.pitch.target, -0.39078194f, 1e-4f);
    EXPECT_NEAR(s.desiredBank, -0.49494445f, 1e-4f);
    EXPECT_TRUE(s.boost);
    // Rolled past 20 deg to the left: the bank swings to the other side.
    plane->roll = -0.4f;
    step();
    step();
    EXPECT_NEAR(s.desiredBank, 0.49494445f, 1e-4f);
}
