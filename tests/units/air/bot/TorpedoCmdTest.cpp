// The torpedo attack's aim state and go-away leg: the bank limit and the heading gain of the
// line-up, the turn away from the planes beside it far out, and a go-away leg that clears the
// target's guns.
#include "units/air/bot/PilotBotFixture.h"

#include "units/air/PlaneGlobals.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/TorpedoCmd.h"

#include <gtest/gtest.h>

class TorpedoCmdTest : public PilotBotTest {};

TEST_F(TorpedoCmdTest, TheAimsBankLimitGrowsWithTheRatioTheDiveAndTheHeightAboveTheWater) {
    const struct {
        float dr;
        float turnRoll;
        float pitch;
        float height;
        float width;
        float limit;
    } rows[] = {
        // 1 x 1.2 x 0.5 x 1 x 1.6.
        {2.0f, 0.5f, -0.2f, 30.0f, 10.0f, 0.96f},
        // 0.55 x 1.2 x 0.5 x 1.6 (pitch -0.6) x 0.85 (two spans up).
        {1.75f, 0.5f, -0.6f, 20.0f, 10.0f, 0.4488f},
        // 0.1 at the release ratio, 0.1 below one span, 1 nose level.
        {1.0f, 0.5f, 0.0f, 5.0f, 10.0f, 0.006f},
        // 1 x 1.2 x 2.2 x 1.6 = 4.22, held at 1.2.
        {3.0f, 1.0f, -1.0f, 100.0f, 10.0f, 1.2f},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(TorpedoCmd::AimBankLimit(row.dr, row.turnRoll, row.pitch, row.height, row.width), row.limit, 1e-5f)
            << row.dr;
}

TEST_F(TorpedoCmdTest, FarOutTheAimTurnsAwayFromThePlanesBesideItOutsideADeadBand) {
    // (0.5 - 0.03) / 0.97 = 0.48454 of 80 degrees: 0.67654 at ratio 1.5, x 0.625 at 2, x 0.25 at 3.
    const struct {
        float cross;
        float dr;
        float turn;
    } rows[] = {
        {0.02f, 1.5f, 0.0f},
        {-0.03f, 1.5f, 0.0f},
        {0.5f, 1.5f, 0.676540f},
        {-0.5f, 2.0f, -0.422838f},
        {0.5f, 3.0f, 0.169135f},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(TorpedoCmd::AimFormationTurn(row.cross, row.dr), row.turn, 1e-5f) << row.cross << " " << row.dr;
}

TEST_F(TorpedoCmdTest, TheAimFliesWithAHeadingGainOf1Point4AndItsBankLimit) {
    MPlane* plane = AddFighter({0.0f, 200.0f, -3000.0f});
    MakeSquadron({plane}, nullptr);
    MPlane* target = AddFighter({0.0f, 0.0f, 0.0f});
    TorpedoCmd command(plane->PilotBot(), target);
    command.Context().Refresh(0.0f, false);
    command.SwitchState(TorpedoCmd::kAim);
    ASSERT_STREQ(command.GetStateName(), TorpedoCmd::kAim);
    command.CurrentState()->Update(kStep);
    EXPECT_FLOAT_EQ(command.controls.turnScale, 1.4f);
    // Level at 200 m, far beyond the span: the ratio's factor, 1.2 "TurnRoll" and 1.6.
    const float dr = command.Context().Ratio();
    ASSERT_GT(dr, 2.0f);
    EXPECT_NEAR(command.controls.bankLimit, std::min(1.2f * cls->turnRoll * 1.6f, 1.2f), 1e-5f);
}

TEST_F(TorpedoCmdTest, TheGoAwayLegClearsTheTargetsGunsWhenTheyReachBeyondTheSafeDistance) {
    GetPlaneGlobals()->pilot.torpedo.safeDist = 1000.0f;
    MPlane* plane = AddFighter({0.0f, 200.0f, -3000.0f});
    MakeSquadron({plane}, nullptr);
    MPlane* target = AddFighter({0.0f, 0.0f, 0.0f});
    for (const auto& [range, reach] : {std::pair{4000.0f, 4000.0f}, std::pair{300.0f, 1000.0f}}) {
        target->maxGunRange = range;
        TorpedoCmd command(plane->PilotBot(), target);
        command.SwitchState(TorpedoCmd::kGoAway);
        EXPECT_GE(command.GoAwayDistance(), reach) << range;
        EXPECT_LE(command.GoAwayDistance(), 1.15f * reach) << range;
    }
}
