// The kamikaze run: how high above the target the plane aims by its time to target, when a plane
// too close for its height turns away first, the boost window, and a fighter's run at a torpedo
// boat (aimed exactly, the lock's lead held within 2..5 s).
#include "units/air/bot/PilotBotFixture.h"

#include "units/air/bot/KamikazeCmd.h"

#include <gtest/gtest.h>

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
