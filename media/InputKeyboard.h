#pragma once
// The keyboard: 256 keys by DirectInput code, each read as 1.0 while held. cDirectInputKeyboard
// reads the system keyboard through the input layer; while the window's text input is on, every
// key reads up, so that typing into a text field drives no action.
#include "media/InputDevice.h"
#include "platform/input/DirectInput.h"

#include <memory>

class cInputKeyboard : public cInputDevice {
public:
    int32_t GetKind() const override { return kKeyboard; }
    std::string GetName() const override { return "Keyboard"; }
    bool IsDown(int32_t key) const override { return IsKeyInRange(key) && keyState[static_cast<size_t>(key)] != 0; }
    float GetValue(int32_t key) const override { return IsDown(key) ? 1.0f : 0.0f; }
    bool AnyDown() const override;
    bool AnyButtonDown() const override { return AnyDown(); }
    // The lowest key code that is down.
    int32_t GetMostActiveKey() const override;

protected:
    std::array<uint8_t, 256> keyState{};
};

class cDirectInputKeyboard : public cInputKeyboard {
public:
    explicit cDirectInputKeyboard(platform::cDirectInput8* input);
    bool Poll(float time) override;

private:
    std::unique_ptr<platform::cDirectInputDevice8> device;
};
