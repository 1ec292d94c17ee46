#include "media/DirectInputSystem.h"

#include "media/DirectInputController.h"
#include "media/InputKeyboard.h"
#include "media/InputMouse.h"
#include "media/XInputPad.h"
#include "platform/input/InputBackend.h"

#include <algorithm>

namespace {

bool IsXbox360(const std::string& name) {
    const bool xbox = name.find("Xbox") != std::string::npos || name.find("XBOX") != std::string::npos ||
                      name.find("XBox") != std::string::npos;
    return xbox && name.find("360") != std::string::npos;
}

} // namespace

cDirectInputSystem::cDirectInputSystem() {
    platform::DirectInput8Create(platform::DIRECTINPUT_VERSION, &input);
    Enumerate();
    for (int32_t user = 0; user < 4; ++user)
        AddDevice(-1, new cXInputPad(user));
}

void cDirectInputSystem::Init() {
    // The registry owns the manager until the application's Deinit deletes it.
    if (!cInputDeviceManager::Instance()) new cDirectInputSystem();
}

void cDirectInputSystem::Enumerate() {
    if (!input) return;
    for (const platform::sDeviceInstance& instance : input->EnumDevices()) {
        switch (instance.devType & 0xFF) {
        case platform::DI8DEVTYPE_KEYBOARD:
            if (!GetDevice(cInputDevice::kKeyboard, 0)) AddDevice(0, new cDirectInputKeyboard(input));
            break;
        case platform::DI8DEVTYPE_MOUSE:
            if (!GetDevice(cInputDevice::kMouse, 0)) AddDevice(0, new cDirectInputMouse(input));
            break;
        case platform::DI8DEVTYPE_JOYSTICK:
        case platform::DI8DEVTYPE_GAMEPAD: {
            const bool xbox = IsXbox360(instance.productName);
            if (xbox) xbox360Seen = true;
            if (std::find(knownDevices.begin(), knownDevices.end(), instance.guidInstance) != knownDevices.end()) break;
            knownDevices.push_back(instance.guidInstance);
            const int32_t slot = static_cast<int32_t>(knownDevices.size()) - 1;
            if (!xbox && slot < kSlots && !GetDevice(cInputDevice::kController, slot))
                AddDevice(slot, new cDirectInputController(input, instance));
            break;
        }
        default:
            break;
        }
    }
}

void cDirectInputSystem::Rescan() {
    xbox360Seen = false;
    Enumerate();
}

void cDirectInputSystem::PlatformPoll() {
    platform::GetInputBackend()->BeginFrame();
}
