// The power-up script functions on a game with a few classes: gains for the local player or a named
// one, and the list of ready classes, each once.
#include "bindings/BindingGame.h"
#include "script/ScriptValue.h"
#include "world/PowerupManager.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

namespace {

TEST(PowerupBindings, GainsAndTheListOfReadyClasses) {
    cBindingGame script;
    script.game.world.SetLocalPlayerSlot(1);
    // A class is ready once the world time is past the end of its (empty) cooldown.
    GetWorldClock().worldTime = 10.0f;
    MPowerupManager* powerups = GetPowerupManager();
    powerups->Clear();
    ASSERT_TRUE(script.Run("PowerupClasses = { [2] = { G = { Steam = { targetType = 4, multipliers = { [4] = 2 } },"
                           " Guns = { targetType = 4 } } } }"))
        << script.lastError;
    powerups->ReadClasses(script.game.Context().Globals().Field("PowerupClasses"));

    ASSERT_TRUE(script.Run("AddPowerup({ classID = 'steam', useLimit = 3 })\n"
                           "AddPowerup(2, { classID = 'Steam' }) AddPowerup(2, { classID = 'Guns' })\n"
                           "AddPowerup(2, { classID = 'Steam' }) AddPowerup(9, { classID = 'Steam' })\n"
                           "AddPowerup(2, { classID = 'Nothing' }) PreparePowerup({ classID = 'Guns' })"))
        << script.lastError;
    ASSERT_EQ(powerups->Held(1).size(), 1u);
    EXPECT_EQ(powerups->Held(1)[0]->usesLeft, 3);
    EXPECT_EQ(powerups->Held(2).size(), 3u);
    EXPECT_EQ(script.Text("table.concat(GetAvailablePowerups(2), ',')"), "Steam,Guns");
    EXPECT_EQ(script.Text("table.concat(GetAvailablePowerups(), ',')"), "Steam");
    EXPECT_EQ(script.Text("#GetAvailablePowerups(5)"), "0");
    powerups->Clear();
    GetWorldClock().worldTime = 0.0f;
}

} // namespace
