#include "media/InputDevice.h"

#include <cmath>

int32_t cInputDevice::KeyCount(int32_t kind) {
    switch (kind) {
    case kKeyboard:
        return kKeyboardKeys;
    case kMouse:
        return kMouseKeys;
    case kController:
        return kControllerKeys;
    default:
        return 0;
    }
}

void cInputDevice::RefreshDownState() {
    downBefore = downNow;
    for (int32_t key = 0; key < 256; ++key)
        downNow[static_cast<size_t>(key)] = IsDown(key);
}

int32_t cInputDevice::StrongestKey(int32_t first, int32_t last) const {
    int32_t best = -1;
    float bestValue = 0.0f;
    for (int32_t key = first; key <= last; ++key) {
        if (!IsDown(key)) continue;
        const float value = std::fabs(GetValue(key));
        if (best < 0 || value > bestValue) {
            best = key;
            bestValue = value;
        }
    }
    return best;
}
