// The escort's main gun (device class 40, its 127 mm shell) fired by the scripted hit-the-target
// shot at the demo's raider, with the shipped classes, the raider's own hull and the running world
// step: from the mission's own start point and from a flatter, a longer and a steep one, the shell
// comes down on the raider's hull, the hit is logged and the raider's hit points fall. The
// application runs demo01 headless in this process with "fixfps" (one 50 ms world step a frame).
#include "app/Game.h"

#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "units/naval/Ship.h"
#include "units/devices/Gun.h"
#include "world/ObjectIds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DemoShotTest : public cDemoGameFixture {
protected:
    void Frame() { cDemoGameFixture::Frame(50000); }
};

} // namespace

TEST_F(DemoShotTest, TheEscortsShellFiredAtTheRaiderStrikesItsHull) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    MShip* escort = MShip::FromEntity(FindEntity("escort"));
    MShip* raider = MShip::FromEntity(FindEntity("raider"));
    ASSERT_NE(escort, nullptr);
    ASSERT_NE(raider, nullptr);
    // The mission's own shot, made at its start, has struck by now.
    for (int32_t i = 0; i < 60 && !log.Has("Projectile Shell 127mm hits raider"); ++i)
        Frame();
    EXPECT_TRUE(log.Has("Projectile Shell 127mm from escort"));
    EXPECT_TRUE(log.Has("Projectile Shell 127mm hits raider"));
    // The escort owns its scripted shot: the raider's hit names it as the firer (the player's unit,
    // player index 0), not nobody ("-").
    Frame();
    EXPECT_TRUE(log.HasPrefix("event hit raider - escort ARTILLERY 0 "));
    EXPECT_FALSE(log.HasPrefix("event hit raider - - "));

    // Start points in the raider's frame, aimed 2 m above its origin amidships: the mission's
    // (703 m off, 10 m up: a shot aimed straight at the aim comes down 185 m short), a flatter one
    // from 4 m up, one from 1,200 m astern (out at sea) and a steep one from 400 m above.
    const struct {
        cVector3 from;
        const char* what;
    } shots[] = {{{540.0f, 10.0f, 450.0f}, "the mission's"},
                 {{-600.0f, 4.0f, 300.0f}, "flat"},
                 {{0.0f, 12.0f, -1200.0f}, "long"},
                 {{300.0f, 400.0f, -200.0f}, "steep"}};
    for (const auto& shot : shots) {
        log.Clear();
        const float hpBefore = raider->hp;
        SEntity* shell = FireProjectileAtTarget(escort, 40, raider, shot.from, {0.0f, 2.0f, 0.0f}, 790.0f, 0);
        ASSERT_NE(shell, nullptr) << shot.what;
        for (int32_t i = 0; i < 60 && !log.Has("Projectile Shell 127mm hits raider"); ++i)
            Frame();
        EXPECT_TRUE(log.Has("Projectile Shell 127mm hits raider")) << shot.what;
        // The hit pass of the next step deals the damage.
        Frame();
        EXPECT_LT(raider->hp, hpBefore) << shot.what;
    }
}
