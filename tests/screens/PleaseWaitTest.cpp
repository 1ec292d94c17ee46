// The please-wait box: its background icon as asked, the controller vibration stopped while it is
// up, and the start time of its first update after showing, which a session measures against.
#include "screens/PleaseWait.h"

#include "core/AppClock.h"
#include "core/SingletonRegistry.h"
#include "media/Vibration.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

namespace {

class PleaseWaitTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetVibrationEnabled(true);
        DestroySingletons();
    }
};

} // namespace

TEST_F(PleaseWaitTest, TheBoxStopsVibrationAndTakesItsStartTimeAtItsFirstUpdate) {
    auto* clock = new cAppClock();
    clock->SetFixedStep(500);
    clock->Tick();
    GIPleaseWait box;
    cDebugLogCapture log;

    box.Update(0.1f);
    EXPECT_EQ(box.StartTime(), -1.0f) << "a hidden box does not start";
    box.Show(false);
    EXPECT_TRUE(log.Has("GInterface::Show 83"));
    EXPECT_FALSE(box.IsBackgroundShown());
    EXPECT_FALSE(IsVibrationEnabled());
    EXPECT_EQ(box.StartTime(), -1.0f);
    clock->Tick();
    const float now = clock->Now().ToSeconds();
    box.Update(0.1f);
    EXPECT_EQ(box.StartTime(), now);
    clock->Tick();
    box.Update(0.1f);
    EXPECT_EQ(box.StartTime(), now) << "only the first update after showing";

    box.Hide();
    EXPECT_TRUE(log.Has("GInterface::Hide 83"));
    EXPECT_TRUE(IsVibrationEnabled());
    box.Show(true);
    EXPECT_TRUE(box.IsBackgroundShown());
    EXPECT_EQ(box.StartTime(), -1.0f) << "showing again starts afresh";
    box.Hide();
    EXPECT_FALSE(box.IsBackgroundShown());
    // The player's vibration-off option keeps the controllers still once the box goes.
    SetVibrationOff(true);
    box.Show(true);
    box.Hide();
    EXPECT_FALSE(IsVibrationEnabled());
    SetVibrationOff(false);
}
