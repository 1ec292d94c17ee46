#include "app/EndSceneAnswer.h"

#include "app/Game.h"
#include "world/update/WorldClock.h"
#include "units/Vehicle.h"

#include <gtest/gtest.h>

TEST(EndSceneAnswer, EveryAnswerEndsTheSceneAndOnlyOneAndThreeReloadIt) {
    GGame game("");
    for (int32_t answer : {0, 1, 2, 3}) {
        game.ClearStateRequests();
        game.endSceneDone = false;
        OnEndSceneAnswer(answer);
        EXPECT_TRUE(game.endSceneDone) << answer;
        const bool reload = answer == 1 || answer == 3;
        ASSERT_EQ(game.StateRequests().size(), reload ? 1u : 0u) << answer;
        if (reload) {
            EXPECT_EQ(game.StateRequests().front(), GGame::kStateReloadScene);
        }
    }
}

TEST(VehicleScriptAnim, StartsAtTheWorldTimeLessTheOffset) {
    SetWorldTime(10.0f);
    MVehicle vehicle;
    vehicle.StartScriptAnim(cString("turret"), 2.0f);
    EXPECT_TRUE(vehicle.ScriptAnimActive());
    EXPECT_STREQ(vehicle.ScriptAnimName().CStr(), "turret");
    EXPECT_EQ(vehicle.ScriptAnimStart(), 8.0f);
    vehicle.StartScriptAnim(vehicle.ScriptAnimName(), 0.0f);
    EXPECT_STREQ(vehicle.ScriptAnimName().CStr(), "turret");
    vehicle.StopScriptAnim();
    EXPECT_FALSE(vehicle.ScriptAnimActive());
}
