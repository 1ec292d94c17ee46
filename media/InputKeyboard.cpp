#include "media/InputKeyboard.h"

#include "core/window/Win32Window.h"

#include <algorithm>

bool cInputKeyboard::AnyDown() const {
    return std::any_of(keyState.begin(), keyState.end(), [](uint8_t key) { return key != 0; });
}

int32_t cInputKeyboard::GetMostActiveKey() const {
    for (int32_t key = 0; key < kKeyboardKeys; ++key)
        if (keyState[static_cast<size_t>(key)]) return key;
    return -1;
}

cDirectInputKeyboard::cDirectInputKeyboard(platform::cDirectInput8* input) {
    if (!input) return;
    device = input->CreateDevice(platform::GUID_SysKeyboard);
    if (!device) return;
    device->SetDataFormat(platform::c_dfDIKeyboard);
    cWin32Window* window = cWin32Window::Get();
    device->SetCooperativeLevel(window ? window->GetHwnd() : nullptr,
                                platform::DISCL_NONEXCLUSIVE | platform::DISCL_FOREGROUND);
}

bool cDirectInputKeyboard::Poll(float) {
    keyState.fill(0);
    if (!device) return false;
    if (device->Poll() < 0) {
        device->Acquire();
        return false;
    }
    uint8_t state[256] = {};
    if (device->GetDeviceState(sizeof(state), state) < 0) return false;
    for (size_t key = 0; key < 256; ++key)
        keyState[key] = (state[key] & 0x80) ? 1 : 0;
    if (cWin32Window* window = cWin32Window::Get(); window && window->textInputEnabled) keyState.fill(0);
    RefreshDownState();
    return true;
}
