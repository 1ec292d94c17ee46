#pragma once
// The SDL2 input backend. Keyboard and mouse come from SDL's event stream, watched as events enter
// the queue (so the window layer still receives every event, and events pushed with SDL_PushEvent
// count like real ones): key presses by scan code, mapped to DirectInput codes by the table of
// SdlKeyCodes.h; relative mouse motion and the wheel as 120 a notch, summed until the next read.
// Game controllers SDL knows (SDL_GameController) are the XInput pads, in the order they appear;
// every other joystick is a DirectInput controller with its axes, buttons and hats, and force
// feedback through SDL_Haptic constant effects. Key names are SDL's scan-code names.
#include "platform/input/InputBackend.h"

#include <memory>

namespace platform {

struct sSdlInputState;

class cSdlInput : public cInputBackend {
public:
    // Null when SDL's event, joystick or game-controller subsystem does not start.
    static std::unique_ptr<cSdlInput> Create();
    ~cSdlInput() override;

    const char* Name() const override { return "sdl"; }
    cDirectInput8* DirectInput() override;
    uint32_t GetPadState(uint32_t userIndex, sXInputState& state) override;
    void SetPadVibration(uint32_t userIndex, const sXInputVibration& vibration) override;
    // Opens controllers that appeared since the last frame and closes those that went away.
    void BeginFrame() override;
    std::string KeyName(int32_t dik) override;

private:
    cSdlInput();
    std::shared_ptr<sSdlInputState> state;
    std::unique_ptr<cDirectInput8> input;
    bool hapticStarted = false;
};

} // namespace platform
