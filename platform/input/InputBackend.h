#pragma once
// Where the input layer's devices come from. One backend serves the process: the DirectInput
// interface (keyboard, mouse, joysticks), the four XInput pads and the names of keyboard keys.
//
// GetInputBackend chooses at first use from the environment: VARDECK_INPUT_SCRIPT names a file of
// scripted device states (ScriptedInput.h); VARDECK_HEADLESS gives the null backend (no devices);
// otherwise SDL2 (SdlInput.h), or the null backend when SDL cannot start its input. Tests install
// their own with InstallInputBackend.
#include "platform/input/DirectInput.h"
#include "platform/input/XInput.h"

#include <memory>
#include <string>

namespace platform {

class cInputBackend {
public:
    virtual ~cInputBackend() = default;
    virtual const char* Name() const = 0;
    virtual cDirectInput8* DirectInput() = 0;
    virtual uint32_t GetPadState(uint32_t userIndex, sXInputState& state) = 0;
    virtual void SetPadVibration(uint32_t userIndex, const sXInputVibration& vibration) = 0;
    // Runs once a frame before the devices are polled (the device manager's platform poll).
    virtual void BeginFrame() {}
    // The name of a key by its DirectInput code; empty when the key has none.
    virtual std::string KeyName(int32_t dik) = 0;
    // A line the game logged (a scripted backend waits for some).
    virtual void NoteLogLine(const char* /*line*/) {}
};

// The null backend: no keyboard, no mouse, no controllers, no key names.
class cNullInputBackend : public cInputBackend {
public:
    const char* Name() const override { return "null"; }
    cDirectInput8* DirectInput() override;
    uint32_t GetPadState(uint32_t, sXInputState&) override { return ERROR_DEVICE_NOT_CONNECTED; }
    void SetPadVibration(uint32_t, const sXInputVibration&) override {}
    std::string KeyName(int32_t) override { return {}; }

private:
    std::unique_ptr<cDirectInput8> input;
};

cInputBackend* GetInputBackend();
// Replaces the process's backend; devices made by the old one must be gone first.
void InstallInputBackend(std::unique_ptr<cInputBackend> backend);
void ShutdownInputBackend();
// Hands a logged line to the backend in place, if any; any thread may call it. It does not make a
// backend.
void NoteInputLogLine(const char* line);
// Whether the environment names an input script (VARDECK_INPUT_SCRIPT).
bool HasInputScript();

} // namespace platform
