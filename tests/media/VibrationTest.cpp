#include "media/Vibration.h"

#include "core/SingletonRegistry.h"
#include "media/GameController.h"
#include "media/InputDeviceManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A controller that records every strength sent to its motors.
class cRecordingController : public cGameController {
public:
    bool Poll(float) override { return true; }
    bool IsDown(int32_t) const override { return false; }
    float GetValue(int32_t) const override { return 0.0f; }
    void SetMotor(int32_t motor, float strength) override { sent.push_back({motor, strength}); }
    std::vector<std::pair<int32_t, float>> sent;
};

class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = new cInputDeviceManager();
        manager->SetRequest(2, 1);
        pad = new cRecordingController();
        manager->AddDevice(0, pad);
        manager->TryAssign(2, 0);
    }
    void TearDown() override {
        SetVibrationEnabled(true);
        DestroySingletons();
    }
    using Sent = std::vector<std::pair<int32_t, float>>;
    cInputDeviceManager* manager = nullptr;
    cRecordingController* pad = nullptr;
};

} // namespace

TEST_F(VibrationTest, EachMotorTakesItsStrongestEffect) {
    const int32_t weak = AddVibrationEffect(0, std::make_unique<cConstantVibration>(0, 0.3f, 10.0f));
    const int32_t strong = AddVibrationEffect(0, std::make_unique<cConstantVibration>(0, 0.7f, 0.1f));
    AddVibrationEffect(0, std::make_unique<cConstantVibration>(1, 0.5f, 10.0f));
    // A weaker effect on a motor leaves its level as it is: nothing is sent.
    AddVibrationEffect(0, std::make_unique<cConstantVibration>(1, 0.2f, 10.0f));
    EXPECT_EQ(pad->sent, (Sent{{0, 0.3f}, {0, 0.7f}, {1, 0.5f}}));
    EXPECT_NE(weak, strong);
    pad->sent.clear();
    UpdateVibration(0.1f); // the strong one runs out: nothing left of its time is the end
    EXPECT_FALSE(IsVibrationEffectAlive(strong));
    EXPECT_TRUE(IsVibrationEffectAlive(weak));
    EXPECT_EQ(pad->sent, (Sent{{0, 0.3f}}));
}

TEST_F(VibrationTest, EndlessEffectsStopOnlyWhenRemovedAndTheSwitchSilencesTheMotors) {
    const int32_t endless =
        AddVibrationEffect(0, std::make_unique<cConstantVibration>(1, 0.4f, cConstantVibration::kEndless));
    // Twice 2e38 s would run a largest-float time out, were it counted down.
    UpdateVibration(2e38f);
    UpdateVibration(2e38f);
    EXPECT_TRUE(IsVibrationEffectAlive(endless));
    SetVibrationEnabled(false);
    pad->sent.clear();
    const int32_t fading = AddVibrationEffect(0, std::make_unique<cFadingVibration>(0, 1.0f, 1.0f));
    UpdateVibration(0.5f);
    EXPECT_TRUE(pad->sent.empty());
    SetVibrationEnabled(true);
    EXPECT_EQ(pad->sent, (Sent{{0, 0.5f}, {1, 0.4f}}));
    RemoveVibrationEffect(endless);
    EXPECT_FALSE(IsVibrationEffectAlive(endless));
    EXPECT_EQ(pad->sent.back(), (std::pair<int32_t, float>{1, 0.0f}));
    ClearVibration();
    EXPECT_FALSE(IsVibrationEffectAlive(fading));
    EXPECT_EQ(pad->motorLevels[0], 0.0f);
}

TEST_F(VibrationTest, WithoutTheControllerTheEffectIsDropped) {
    EXPECT_EQ(AddVibrationEffect(1, std::make_unique<cConstantVibration>(0, 1.0f, 1.0f)), 0);
    manager->Unassign(pad);
    EXPECT_EQ(AddVibrationEffect(0, std::make_unique<cConstantVibration>(0, 1.0f, 1.0f)), 0);
    EXPECT_TRUE(pad->sent.empty());
    RemoveVibrationEffect(12345); // held by no one: nothing happens
}

TEST_F(VibrationTest, PulsesAlternateBetweenTheirTwoStrengths) {
    cPulsingVibration pulse(0, 0, 0.2f, 0.8f, 0.1f, 0.3f, 10.0f);
    EXPECT_EQ(pulse.GetStrength(), 0.2f);
    pulse.Advance(0.15f);
    EXPECT_EQ(pulse.GetStrength(), 0.8f);
    pulse.Advance(0.3f); // wraps into the next period
    EXPECT_EQ(pulse.GetStrength(), 0.2f);
    // Mode 1 starts with B for B's time, then A.
    cPulsingVibration second(0, 1, 0.2f, 0.8f, 0.1f, 0.3f, 10.0f);
    second.Advance(0.2f);
    EXPECT_EQ(second.GetStrength(), 0.8f);
    second.Advance(0.15f);
    EXPECT_EQ(second.GetStrength(), 0.2f);
    cFadingVibration fade(1, 0.8f, 2.0f);
    fade.Advance(0.5f);
    EXPECT_FLOAT_EQ(fade.GetStrength(), 0.6f);
    fade.Advance(1.5f);
    EXPECT_TRUE(fade.IsFinished());
}

TEST(VibrationProfiles, AFadeWithoutTimeIsDoneAtOnce) {
    // A fade of no time is done at once at strength 0.
    cFadingVibration instant(0, 0.9f, 0.0f);
    EXPECT_TRUE(instant.IsFinished());
    EXPECT_EQ(instant.GetStrength(), 0.0f);
}
