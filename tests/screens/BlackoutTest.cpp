// The messages screen's blackout and sound fade by the game's time: a linear fade whose function
// runs one update after it ends and once, the at-once forms of a time of 0 and below 0, the half
// picture and the please-wait box in a session, a host's hostile values on a client, the switch back
// to the unit's view, and the sound fade over its time.
#include "screens/Messages.h"

#include "screens/PleaseWait.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "support/DebugLogCapture.h"
#include "units/PlayerUnit.h"
#include "units/Vehicle.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace {

int32_t Count(const std::string& line) {
    const auto& lines = cDebugLogCapture::Lines();
    return static_cast<int32_t>(std::count(lines.begin(), lines.end(), line));
}

class BlackoutTest : public ::testing::Test {
protected:
    void SetUp() override { screen.Create(); }

    GameWorld world;
    GIMessages screen;
    cDebugLogCapture log;
};

} // namespace

TEST_F(BlackoutTest, AFadeRisesLinearlyAndItsFunctionRunsOnceInTheUpdateAfterItEnds) {
    screen.StartBlackout(1.0f, 2.0f, cString("Done"));
    EXPECT_TRUE(log.Has("GIMessages blackout 1"));
    EXPECT_TRUE(screen.UpdateBlackout(0.5f));
    EXPECT_NEAR(screen.blackout.level, 0.25f, 1e-3f);
    EXPECT_TRUE(screen.UpdateBlackout(0.5f));
    EXPECT_NEAR(screen.blackout.level, 0.5f, 1e-3f);
    EXPECT_TRUE(screen.blackoutShown);
    EXPECT_NEAR(screen.blackoutDrawnAlpha, 0.5f, 1e-3f);
    EXPECT_TRUE(screen.IsBlackoutActive());
    // Paused: nothing moves.
    screen.StepFaders(0.0f);
    EXPECT_NEAR(screen.blackout.level, 0.5f, 1e-3f);
    screen.UpdateBlackout(0.5f);
    // The frame that ends the fade reaches the target; the function waits for the next.
    EXPECT_FALSE(screen.UpdateBlackout(0.5f));
    EXPECT_FLOAT_EQ(screen.blackout.level, 1.0f);
    EXPECT_EQ(Count("GIMessages blackout callback"), 0);
    screen.UpdateBlackout(0.1f);
    EXPECT_EQ(Count("GIMessages blackout callback"), 1);
    screen.UpdateBlackout(0.1f);
    screen.UpdateBlackout(0.1f);
    EXPECT_EQ(Count("GIMessages blackout callback"), 1);
    EXPECT_FLOAT_EQ(screen.blackoutDrawnAlpha, 1.0f);
}

TEST_F(BlackoutTest, TheAtOnceFormsAndTheSwitchBackToTheUnitsView) {
    g_InGameView = std::make_unique<GVInGame>();
    world.worldObjects = std::make_unique<WorldOperator>();
    auto* unit = new MVehicle();
    unit->AddToScene(nullptr, world.worldObjects.get(), cMatrix4::Identity());
    unit->active = true;
    SetPlayerUnit(unit);
    const struct {
        const char* what;
        float alpha, time;
        bool shown;
        int32_t callbacksInTheCall;
        bool switched;
    } cases[] = {
        // A time of 0 ends the fade in the call; its function runs in the next update.
        {"clear at once", 0.0f, 0.0f, false, 0, false},
        {"dark at once", 1.0f, 0.0f, true, 0, true},
        // Below 0 the fade is skipped: the target and the function now, but no switch.
        {"a cover below 0", 0.99f, -0.01f, true, 1, false},
    };
    for (const auto& c : cases) {
        g_InGameView->SelectInterface(INTF_LIMBO, nullptr);
        g_InGameView->CarryOutPendingSwitch();
        log.Clear();
        screen.StartBlackout(c.alpha, c.time, cString("Done"));
        EXPECT_FLOAT_EQ(screen.blackout.level, c.alpha) << c.what;
        EXPECT_EQ(screen.blackoutShown, c.shown) << c.what;
        EXPECT_EQ(Count("GIMessages blackout callback"), c.callbacksInTheCall) << c.what;
        EXPECT_EQ(g_InGameView->RequestedInterface() == INTF_SCENE3D, c.switched) << c.what;
        screen.UpdateBlackout(0.1f);
        EXPECT_EQ(Count("GIMessages blackout callback"), 1) << c.what;
    }
    SetPlayerUnit(nullptr);
    g_InGameView.reset();
    world.worldObjects.reset();
}

TEST_F(BlackoutTest, ASessionShowsHalfThePictureAndThePleaseWaitBoxAboveThreeQuarters) {
    GIPleaseWait wait;
    wait.Create();
    world.session.SetMode(MMultiPlayer::kModeClient);
    screen.ApplyRemoteBlackout(0.7f, 0.0f);
    EXPECT_FLOAT_EQ(screen.blackoutDrawnAlpha, 0.35f);
    EXPECT_FALSE(wait.IsShown());
    screen.ApplyRemoteBlackout(0.8f, 0.0f);
    EXPECT_FLOAT_EQ(screen.blackoutDrawnAlpha, 0.4f);
    EXPECT_TRUE(wait.IsShown());
    world.session.SetMode(MMultiPlayer::kModeNone);
}

TEST_F(BlackoutTest, AHostsValuesThatAreNotFiniteAreRefusedAndTheAlphaHeldWithinZeroAndOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float alpha, time, level;
    } cases[] = {
        {0.5f, 0.0f, 0.5f}, {nan, 0.0f, 0.5f},  {inf, 0.0f, 0.5f},   {0.2f, nan, 0.5f},
        {0.2f, -inf, 0.5f}, {5.0f, 0.0f, 1.0f}, {-3.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        screen.ApplyRemoteBlackout(c.alpha, c.time);
        EXPECT_FLOAT_EQ(screen.blackout.level, c.level) << c.alpha << " " << c.time;
        EXPECT_TRUE(std::isfinite(screen.blackoutDrawnAlpha));
    }
}

TEST_F(BlackoutTest, TheSoundRisesAtTheStartAndAFadeLastsTheTimeItsSpeedGives) {
    // The mission's first eighth of a second brings the sound up from silence.
    EXPECT_FLOAT_EQ(screen.soundFade.level, 0.0f);
    screen.UpdateSoundFade(0.0625f);
    EXPECT_FLOAT_EQ(screen.soundFade.level, 0.5f);
    screen.UpdateSoundFade(0.0625f);
    EXPECT_FLOAT_EQ(screen.soundFade.level, 1.0f);
    // From 1 to 0 at 0.5 a second (a scripted fade over 2 s): half way at 1 s, there at 2 s.
    screen.StartSoundFade(0.0f, 0.5f, cString());
    screen.UpdateSoundFade(1.0f);
    EXPECT_NEAR(screen.soundFade.level, 0.5f, 1e-3f);
    screen.UpdateSoundFade(1.0f);
    EXPECT_FLOAT_EQ(screen.soundFade.level, 0.0f);
    // No speed to tell (a fade over no time): there inside the call.
    for (float speed : {0.00001f, 0.0f, std::numeric_limits<float>::infinity()}) {
        screen.soundFade.level = 1.0f;
        screen.StartSoundFade(0.0f, speed, cString());
        EXPECT_FLOAT_EQ(screen.soundFade.level, 0.0f) << speed;
    }
}
