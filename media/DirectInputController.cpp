#include "media/DirectInputController.h"

#include "core/Clock.h"
#include "core/window/Win32Window.h"

#include <cmath>

namespace {

using namespace platform;

bool InSet(int32_t value, std::initializer_list<int32_t> set) {
    for (int32_t member : set)
        if (member == value) return true;
    return false;
}

bool HatMatches(int32_t type, int32_t value) {
    switch (type) {
    case cDirectInputController::kHatLeft:
        return InSet(value, {22500, 27000, 31500});
    case cDirectInputController::kHatRight:
        return InSet(value, {4500, 9000, 13500});
    case cDirectInputController::kHatUp:
        return InSet(value, {0, 4500, 31500});
    case cDirectInputController::kHatDown:
        return InSet(value, {13500, 18000, 22500});
    default:
        return false;
    }
}

} // namespace

cDirectInputController::cDirectInputController(cDirectInput8* input, const sDeviceInstance& instance)
    : productName(instance.productName) {
    if (input) device = input->CreateDevice(instance.guidInstance);
    if (!device) return;
    std::vector<sDeviceObject> reported;
    for (const sDeviceObject& object : device->EnumObjects())
        if (object.type & DIDFT_ANYKIND) reported.push_back(object);
    objects.resize(reported.size());
    previousValues.assign(reported.size(), 0);
    values.assign(reported.size(), 0);
    format.kind = sDataFormat::kCustom;
    format.flags = DIDF_ABSAXIS;
    format.dataSize = static_cast<uint32_t>(reported.size() * 4);
    for (size_t n = 0; n < reported.size(); ++n) {
        objects[n].name = reported[n].name;
        format.objects.push_back({static_cast<uint32_t>(n * 4), reported[n].type, reported[n].flags});
        AssignKey(static_cast<int32_t>(n), reported[n].type, reported[n].flags);
    }
    device->SetDataFormat(format);
    for (size_t n = 0; n < objects.size(); ++n) {
        int32_t min = 0, max = 0;
        if (device->GetRange(static_cast<uint32_t>(n * 4), min, max) == DI_OK) {
            objects[n].hasRange = true;
            objects[n].min = min;
            objects[n].max = max;
            objects[n].range = max - min;
        }
    }
    cWin32Window* window = cWin32Window::Get();
    device->SetCooperativeLevel(window ? window->GetHwnd() : nullptr, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
    if (forceAxisCount > 0) {
        device->SetAutoCenter(false);
        std::vector<uint32_t> axes;
        for (int32_t i = 0; i < forceAxisCount; ++i)
            axes.push_back(static_cast<uint32_t>(forceAxes[i]));
        effects[0] = device->CreateConstantForce(axes);
        effects[1] = device->CreateConstantForce(axes);
    }
    activeUntil = 0.0f;
    Poll(0.0f);
    Poll(0.0f);
}

cDirectInputController::~cDirectInputController() {
    for (auto& effect : effects)
        if (effect) effect->Unload();
}

int32_t cDirectInputController::FirstFreeKey(int32_t from) const {
    for (int32_t k = from; k < 60; ++k)
        if (!codeUsed[static_cast<size_t>(k)]) return k;
    return -1;
}

void cDirectInputController::AssignKey(int32_t object, uint32_t type, uint32_t flags) {
    const uint32_t instance = DIDFT_GETINSTANCE(type);
    if ((type & DIDFT_BUTTON) && instance < 60) {
        for (int32_t k = 0; k < 60; ++k) {
            if ((k >= 4 && k <= 7) || codeUsed[static_cast<size_t>(k)]) continue;
            codeUsed[static_cast<size_t>(k)] = true;
            keys[static_cast<size_t>(k)] = {kButton, object, false};
            break;
        }
    } else if ((type & DIDFT_AXIS) && instance < 30) {
        const int32_t key = 60 + nextAxis;
        if (key <= 89) keys[static_cast<size_t>(key)] = {kAxis, object, false};
        // 1, 0, 3, 2, then on upwards.
        static constexpr int32_t kNext[] = {3, 0, 4, 2};
        nextAxis = nextAxis < 4 ? kNext[nextAxis] : nextAxis + 1;
    } else if (type & DIDFT_POV) {
        int32_t key = codeUsed[4] ? FirstFreeKey(20) : 4;
        for (int32_t direction = kHatLeft; direction <= kHatDown && key >= 0; ++direction) {
            codeUsed[static_cast<size_t>(key)] = true;
            keys[static_cast<size_t>(key)] = {direction, object, false};
            key = FirstFreeKey(key + 1);
        }
    }
    if ((flags & DIDOI_FFACTUATOR) && forceAxisCount < 2) forceAxes[forceAxisCount++] = object * 4;
}

int32_t cDirectInputController::DeadZone(int32_t value, int32_t range) {
    const int32_t h = range / 2;
    const float f = static_cast<float>(h);
    constexpr float kBand = 0.2f;
    constexpr double kStretch = 1.2500000046566129;
    if (value > h) {
        const auto g = static_cast<int32_t>(f + f * kBand);
        return value < g ? h : static_cast<int32_t>(std::trunc(f + (value - g) * kStretch));
    }
    const auto g = static_cast<int32_t>(f - f * kBand);
    return value > g ? h : static_cast<int32_t>(std::trunc(f - (g - value) * kStretch));
}

bool cDirectInputController::Poll(float) {
    valid = false;
    if (!device) return false;
    if (device->Poll() < 0) {
        device->Acquire();
        return false;
    }
    previousValues = values;
    if (!values.empty() && device->GetDeviceState(format.dataSize, values.data()) < 0) return false;
    valid = true;
    for (size_t n = 0; n < objects.size(); ++n)
        if (objects[n].hasRange) values[n] = DeadZone(values[n], objects[n].range);
    for (int32_t key = 0; key < kControllerKeys; ++key) {
        if (std::fabs(GetValue(key)) > 0.25f) {
            activeUntil = ClockSeconds() + 60.0f;
            break;
        }
    }
    return true;
}

float cDirectInputController::GetValue(int32_t key) const {
    if (!valid || !IsKeyInRange(key)) return 0.0f;
    const sKey& k = keys[static_cast<size_t>(key)];
    if (k.type == kFree) return 0.0f;
    const int32_t value = values[static_cast<size_t>(k.object)];
    if (k.type == kButton) return value != 0 ? 1.0f : 0.0f;
    if (k.type == kAxis) {
        const sObject& object = objects[static_cast<size_t>(k.object)];
        // An axis whose range could not be read has no middle to measure from.
        if (object.range == 0 || value == object.range / 2) return 0.0f;
        return static_cast<float>(value - object.min) / static_cast<float>(object.range) * 2.0f - 1.0f;
    }
    return HatMatches(k.type, value) ? 1.0f : 0.0f;
}

bool cDirectInputController::IsDown(int32_t key) const {
    if (!valid || !IsKeyInRange(key)) return false;
    const sKey& k = keys[static_cast<size_t>(key)];
    if (k.type == kFree) return false;
    const size_t n = static_cast<size_t>(k.object);
    if (k.type == kButton) return values[n] != 0;
    if (k.type == kAxis) {
        if (k.mark) return values[n] != previousValues[n];
        return values[n] != objects[n].range / 2;
    }
    return HatMatches(k.type, values[n]);
}

void cDirectInputController::SetKeyMark(int32_t key, bool mark) {
    if (IsKeyInRange(key)) keys[static_cast<size_t>(key)].mark = mark;
}

bool cDirectInputController::IsKeyMarked(int32_t key) const {
    return IsKeyInRange(key) && keys[static_cast<size_t>(key)].type != kFree && keys[static_cast<size_t>(key)].mark;
}

std::string cDirectInputController::GetKeyName(int32_t key) const {
    if (!IsKeyInRange(key)) return {};
    const sKey& k = keys[static_cast<size_t>(key)];
    if (k.type == kFree) return {};
    std::string name = objects[static_cast<size_t>(k.object)].name;
    static constexpr const char* kHatSuffix[] = {"/Left", "/Right", "/Up", "/Down"};
    if (k.type >= kHatLeft) name += kHatSuffix[k.type - kHatLeft];
    return name;
}

void cDirectInputController::SetMotor(int32_t motor, float strength) {
    if (motor < 0 || motor > 1 || !effects[motor]) return;
    if (ClockSeconds() > activeUntil) strength = 0.0f;
    const float level = strength > 0.0f ? (strength < 1.0f ? strength : 1.0f) : 0.0f;
    effects[motor]->SetParameters(static_cast<int32_t>(level * 10000.0f), true);
}

void cDirectInputController::Reset() {
    if (!device) return;
    device->SendForceFeedbackCommand(DISFFC_STOPALL);
    device->SendForceFeedbackCommand(DISFFC_SETACTUATORSOFF);
    device->SendForceFeedbackCommand(DISFFC_RESET);
}

float cDirectInputController::ClockSeconds() const {
    const cClock* clock = cClock::Instance();
    return clock ? clock->Now().ToSeconds() : 0.0f;
}
