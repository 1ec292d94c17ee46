#pragma once
// Pads in the shape of XInput 1.3: four user indexes, a state read per pad (packet number, button
// mask, two triggers 0..255, four signed 16-bit stick values, Y up positive), two motor speeds, and
// a switch the window turns off while it is inactive, so that a pad used in another program does
// not steer the game. The pads themselves come from the input backend (InputBackend.h).
#include <cstdint>

namespace platform {

constexpr uint32_t ERROR_SUCCESS = 0;
constexpr uint32_t ERROR_DEVICE_NOT_CONNECTED = 1167;
constexpr uint32_t XUSER_MAX_COUNT = 4;

constexpr uint16_t XINPUT_GAMEPAD_DPAD_UP = 0x0001;
constexpr uint16_t XINPUT_GAMEPAD_DPAD_DOWN = 0x0002;
constexpr uint16_t XINPUT_GAMEPAD_DPAD_LEFT = 0x0004;
constexpr uint16_t XINPUT_GAMEPAD_DPAD_RIGHT = 0x0008;
constexpr uint16_t XINPUT_GAMEPAD_START = 0x0010;
constexpr uint16_t XINPUT_GAMEPAD_BACK = 0x0020;
constexpr uint16_t XINPUT_GAMEPAD_LEFT_THUMB = 0x0040;
constexpr uint16_t XINPUT_GAMEPAD_RIGHT_THUMB = 0x0080;
constexpr uint16_t XINPUT_GAMEPAD_LEFT_SHOULDER = 0x0100;
constexpr uint16_t XINPUT_GAMEPAD_RIGHT_SHOULDER = 0x0200;
constexpr uint16_t XINPUT_GAMEPAD_A = 0x1000;
constexpr uint16_t XINPUT_GAMEPAD_B = 0x2000;
constexpr uint16_t XINPUT_GAMEPAD_X = 0x4000;
constexpr uint16_t XINPUT_GAMEPAD_Y = 0x8000;

struct sXInputGamepad {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

struct sXInputState {
    uint32_t packetNumber = 0;
    sXInputGamepad gamepad;
};

struct sXInputVibration {
    uint16_t leftMotorSpeed = 0;  // low frequency
    uint16_t rightMotorSpeed = 0; // high frequency
};

// ERROR_SUCCESS, or ERROR_DEVICE_NOT_CONNECTED for a pad that is absent (or any index past 3).
uint32_t XInputGetState(uint32_t userIndex, sXInputState* state);
uint32_t XInputSetState(uint32_t userIndex, sXInputVibration* vibration);
// While disabled, pads read as neutral and motors stop.
void XInputEnable(bool enable);
bool IsXInputEnabled();

} // namespace platform
