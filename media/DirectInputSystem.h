#pragma once
// The device manager on the DirectInput layer: at construction it enumerates the attached devices
// (the keyboard and the mouse in slot 0 of their types, every joystick or gamepad not seen before
// as a DirectInput controller at the slot of its place in the list of known devices) and adds the
// four XInput pads in the free controller slots. Xbox 360 controllers are read only as pads, though
// their devices take places in the known list.
#include "media/InputDeviceManager.h"
#include "platform/input/DirectInput.h"

#include <vector>

class cDirectInputSystem : public cInputDeviceManager {
public:
    cDirectInputSystem();
    ~cDirectInputSystem() override = default;

    // Creates the device manager when none exists.
    static void Init();

    bool IsXbox360PadPresent() const override { return xbox360Seen; }
    void Rescan() override;
    // Lets the input layer take in what happened since the last frame.
    void PlatformPoll() override;

private:
    void Enumerate();

    platform::cDirectInput8* input = nullptr;
    std::vector<platform::sGuid> knownDevices;
    bool xbox360Seen = false;
};
