#include "media/XInputPad.h"

#include "media/Vibration.h"

#include <cmath>

namespace {

struct sPadKey {
    uint16_t mask;
    const char* name;
};

// Keys 0 to 15; the triggers (12, 13) carry no mask.
constexpr sPadKey kButtons[16] = {
    {platform::XINPUT_GAMEPAD_A, "^FE.opt_button_a"},
    {platform::XINPUT_GAMEPAD_B, "^FE.opt_button_b"},
    {platform::XINPUT_GAMEPAD_X, "^FE.opt_button_x"},
    {platform::XINPUT_GAMEPAD_Y, "^FE.opt_button_y"},
    {platform::XINPUT_GAMEPAD_DPAD_LEFT, "^FE.opt_button_dpad_left"},
    {platform::XINPUT_GAMEPAD_DPAD_RIGHT, "^FE.opt_button_dpad_right"},
    {platform::XINPUT_GAMEPAD_DPAD_UP, "^FE.opt_button_dpad_up"},
    {platform::XINPUT_GAMEPAD_DPAD_DOWN, "^FE.opt_button_dpad_down"},
    {platform::XINPUT_GAMEPAD_LEFT_THUMB, "^FE.opt_button_left_stick"},
    {platform::XINPUT_GAMEPAD_RIGHT_THUMB, "^FE.opt_button_right_stick"},
    {platform::XINPUT_GAMEPAD_LEFT_SHOULDER, "^FE.opt_button_left_bumper"},
    {platform::XINPUT_GAMEPAD_RIGHT_SHOULDER, "^FE.opt_button_right_bumper"},
    {0, "^FE.opt_button_left_trigger"},
    {0, "^FE.opt_button_right_trigger"},
    {platform::XINPUT_GAMEPAD_START, "^FE.opt_button_start"},
    {platform::XINPUT_GAMEPAD_BACK, "^FE.opt_button_back"},
};
constexpr const char* kStickNames[4] = {"^FE.opt_button_left_stick_x", "^FE.opt_button_left_stick_y",
                                        "^FE.opt_button_right_stick_x", "^FE.opt_button_right_stick_y"};
constexpr int32_t kDeadZone = 6553;
constexpr double kStretch = 1.2499809265136719;
constexpr float kAxisScale = 1.0f / 32768.0f;

} // namespace

int16_t cXInputPad::DeadZone(int16_t value) {
    if (value > -kDeadZone && value < kDeadZone) return 0;
    if (value >= kDeadZone) return static_cast<int16_t>(std::trunc((value - kDeadZone) * kStretch));
    return static_cast<int16_t>(std::trunc((value + kDeadZone) * kStretch));
}

bool cXInputPad::Poll(float) {
    platform::sXInputState read;
    const uint32_t result = platform::XInputGetState(static_cast<uint32_t>(userIndex), &read);
    connected = result != platform::ERROR_DEVICE_NOT_CONNECTED;
    if (result != platform::ERROR_SUCCESS) return false;
    state = read;
    if (!IsVibrationEnabled()) vibration = {};
    platform::XInputSetState(static_cast<uint32_t>(userIndex), &vibration);
    platform::sXInputGamepad& g = state.gamepad;
    g.thumbLX = DeadZone(g.thumbLX);
    g.thumbLY = DeadZone(g.thumbLY);
    g.thumbRX = DeadZone(g.thumbRX);
    g.thumbRY = DeadZone(g.thumbRY);
    return true;
}

float cXInputPad::GetValue(int32_t key) const {
    const platform::sXInputGamepad& g = state.gamepad;
    if (key == 12) return g.leftTrigger / 255.0f;
    if (key == 13) return g.rightTrigger / 255.0f;
    if (key >= 0 && key < 16) return (g.buttons & kButtons[key].mask) ? 1.0f : 0.0f;
    switch (key) {
    case 60:
        return g.thumbLX * kAxisScale;
    case 61:
        return g.thumbLY * -kAxisScale;
    case 62:
        return g.thumbRX * kAxisScale;
    case 63:
        return g.thumbRY * -kAxisScale;
    default:
        return 0.0f;
    }
}

bool cXInputPad::IsDown(int32_t key) const {
    if (!IsKeyInRange(key)) return false;
    return std::fabs(GetValue(key)) >= (key > 15 ? 0.5f : 0.1f);
}

std::string cXInputPad::GetKeyName(int32_t key) const {
    if (key >= 0 && key < 16) return kButtons[key].name;
    if (key >= 60 && key <= 63) return kStickNames[key - 60];
    return "Unknown";
}

void cXInputPad::SetMotor(int32_t motor, float strength) {
    // Effect data can ask for anything; the motor takes 0 to 1 (not a number: 0).
    const float level = strength > 0.0f ? (strength < 1.0f ? strength : 1.0f) : 0.0f;
    const auto speed = static_cast<uint16_t>(static_cast<int32_t>(level * 65535.0f));
    if (motor == 0) vibration.rightMotorSpeed = speed;
    if (motor == 1) vibration.leftMotorSpeed = speed;
}
