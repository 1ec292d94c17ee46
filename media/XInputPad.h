#pragma once
// A pad read through the XInput layer, one per user index 0 to 3, whether or not a pad is plugged
// in: an absent pad answers false on every poll and keeps its last state. Keys: 0 to 15 buttons and
// triggers (buttons down from 0.1), 60 to 63 the sticks (down from 0.5, Y negated so that up reads
// negative). The sticks get a dead zone of one fifth of their range, the rest stretched back.
#include "media/GameController.h"
#include "platform/input/XInput.h"

class cXInputPad : public cGameController {
public:
    explicit cXInputPad(int32_t userIndex) : userIndex(userIndex) {}
    bool Poll(float time) override;
    bool IsDown(int32_t key) const override;
    float GetValue(int32_t key) const override;
    std::string GetKeyName(int32_t key) const override;
    // Motor 0 the right (high-frequency) motor, 1 the left; sent with the next successful poll.
    void SetMotor(int32_t motor, float strength) override;

    bool IsConnected() const { return connected; }
    const platform::sXInputVibration& Vibration() const { return vibration; }
    // The dead zone applied to one stick value.
    static int16_t DeadZone(int16_t value);

private:
    int32_t userIndex;
    platform::sXInputState state;
    platform::sXInputVibration vibration;
    bool connected = false;
};
