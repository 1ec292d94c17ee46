#include "media/InputMouse.h"

#include "core/window/Win32Window.h"

namespace {
constexpr float kMouseSensitivity = 1.0f;
} // namespace

bool cInputMouse::AnyDown() const {
    for (int32_t key = 0; key <= 16; ++key)
        if (IsDown(key)) return true;
    return false;
}

bool cInputMouse::AnyButtonDown() const {
    for (int32_t key = 0; key <= 7; ++key)
        if (IsDown(key)) return true;
    return false;
}

cDirectInputMouse::cDirectInputMouse(platform::cDirectInput8* input) {
    if (!input) return;
    device = input->CreateDevice(platform::GUID_SysMouse);
    if (device) device->SetDataFormat(platform::c_dfDIMouse2);
}

void cDirectInputMouse::SetCooperativeLevel(uint32_t flags) {
    cooperativeLevel = flags;
    levelSet = true;
    if (!device) return;
    cWin32Window* window = cWin32Window::Get();
    device->SetCooperativeLevel(window ? window->GetHwnd() : nullptr, flags);
}

bool cDirectInputMouse::Poll(float) {
    valid = false;
    if (!device) return false;
    if (!levelSet) SetCooperativeLevel(platform::DISCL_EXCLUSIVE | platform::DISCL_FOREGROUND);
    if (device->Poll() < 0) {
        device->Acquire();
        return false;
    }
    if (device->GetDeviceState(sizeof(state), &state) >= 0) valid = true;
    motionX += state.x;
    motionY += state.y;
    motionZ += state.z;
    RefreshDownState();
    return true;
}

bool cDirectInputMouse::IsDown(int32_t key) const {
    if (!valid || !IsKeyInRange(key)) return false;
    if (key < 8) return (state.buttons[Button(key)] & 0x80) != 0;
    return GetValue(key) != 0.0f;
}

float cDirectInputMouse::GetValue(int32_t key) const {
    if (!valid || !IsKeyInRange(key)) return 0.0f;
    const float scale = kMouseSensitivity / 100.0f;
    if (key < 8) return (state.buttons[Button(key)] & 0x80) ? 1.0f : 0.0f;
    if (key == 8) return static_cast<float>(state.x) * scale;
    if (key == 9) return static_cast<float>(state.y) * scale;
    return static_cast<float>(-state.z) * scale;
}
