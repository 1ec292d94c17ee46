#include "media/InputActionMap.h"

#include "core/DebugLog.h"
#include "media/InputDeviceManager.h"

#include <algorithm>
#include <cmath>

namespace {

// The partner of a stick key in the square gate.
int32_t StickPartner(int32_t key) {
    switch (key) {
    case 60:
        return 61;
    case 61:
        return 60;
    case 62:
        return 63;
    case 63:
        return 62;
    default:
        return -1;
    }
}

// Maps a stick's square of travel onto the full range: a stick on a full diagonal reports +-1 on
// both axes.
float SquareGate(float a, float b) {
    const float m = std::max(std::fabs(a), std::fabs(b));
    const float x = a / m;
    const float y = b / m;
    return std::clamp(a * std::sqrt(x * x + y * y), -1.0f, 1.0f);
}

float Curve(float v) {
    const float magnitude = std::fabs(v);
    if (magnitude < 0.5f) return v * 0.25f;
    const float curved = (magnitude - 0.5f) * 0.875f * 2.0f + 0.125f;
    return v < 0.0f ? -curved : curved;
}

bool InputDown(const cInputRef& input) {
    return input.device && input.device->IsDown(input.key);
}

} // namespace

void cInputPressState::Clear() {
    fastPress = fastPressOnce = fastPressRepeat = false;
    fastRelease = fastReleaseOnce = fastReleaseRepeat = false;
    autoRepeat = held = holdPress = false;
    fastPressSeries = fastReleaseSeries = holdArmed = false;
    sinceRelease = sincePress = heldTime = repeatTime = 0.0f;
}

void cInputPressState::Update(float time, bool wasActive, bool isActive) {
    fastPress = fastPressRepeat = fastRelease = fastReleaseRepeat = autoRepeat = held = holdPress = false;
    sinceRelease += time;
    sincePress += time;
    if (sinceRelease > kFastTime || sincePress > kFastTime) fastPressSeries = fastReleaseSeries = false;
    if (isActive) {
        heldTime += time;
        repeatTime += time;
        if (wasActive) {
            if (repeatTime > kRepeatDelay) {
                autoRepeat = true;
                repeatTime -= kRepeatStep;
            }
        } else {
            holdArmed = true;
            fastPressRepeat = fastPressSeries;
            if (sinceRelease < kFastTime) fastPress = fastPressSeries = true;
            sincePress = 0.0f;
        }
        if (heldTime >= kFastTime) {
            held = true;
            if (holdArmed) {
                holdPress = true;
                holdArmed = false;
            }
        }
    } else {
        heldTime = repeatTime = 0.0f;
        holdArmed = false;
        if (wasActive) {
            fastReleaseRepeat = fastReleaseSeries;
            if (sincePress < kFastTime) fastRelease = fastReleaseSeries = true;
            sinceRelease = 0.0f;
        }
    }
    fastPressOnce = fastPress && !fastPressRepeat;
    fastReleaseOnce = fastRelease && !fastReleaseRepeat;
}

cInputAction* cInputActionMap::Find(int32_t action) {
    return action >= 0 && action < static_cast<int32_t>(actions.size()) ? &actions[static_cast<size_t>(action)]
                                                                        : nullptr;
}

const cInputAction* cInputActionMap::Find(int32_t action) const {
    return action >= 0 && action < static_cast<int32_t>(actions.size()) ? &actions[static_cast<size_t>(action)]
                                                                        : nullptr;
}

const cInputAction* cInputActionMap::GetAction(int32_t action) const {
    return Find(action);
}

void cInputActionMap::ResetActionState(int32_t action) {
    if (cInputAction* a = Find(action)) a->ResetState();
}

cInputPressState* cInputActionMap::GetPressState(int32_t action) const {
    const cInputAction* a = Find(action);
    return a ? a->pressState.Get() : nullptr;
}

bool cInputActionMap::IsActionDown(int32_t action) const {
    const cInputAction* a = Find(action);
    return a && a->IsActive() && !a->WasActive();
}

bool cInputActionMap::IsActionActive(int32_t action) const {
    const cInputAction* a = Find(action);
    return a && a->IsActive();
}

bool cInputActionMap::WasReleased(int32_t action) const {
    const cInputAction* a = Find(action);
    return a && a->WasReleased();
}

float cInputActionMap::GetActionValue(int32_t action) const {
    const cInputAction* a = Find(action);
    return a ? a->value : 0.0f;
}

bool cInputActionMap::IsActionDefined(int32_t action) const {
    const cInputAction* a = Find(action);
    return a && a->defined;
}

bool cInputActionMap::HasSliderBinding(int32_t action) const {
    const cInputAction* a = Find(action);
    return a &&
           std::any_of(a->bindings.begin(), a->bindings.end(), [](const cInputBinding& b) { return b.press.slider; });
}

bool cInputActionMap::HasMarkedBinding(int32_t action) const {
    const cInputAction* a = Find(action);
    return a && std::any_of(a->bindings.begin(), a->bindings.end(), [](const cInputBinding& b) {
               return b.press.device && b.press.device->IsKeyMarked(b.press.key);
           });
}

bool cInputActionMap::ActionsShareInput(int32_t first, int32_t second) const {
    const cInputAction* a = Find(first);
    const cInputAction* b = Find(second);
    if (!a || !b) return false;
    for (const cInputBinding& x : a->bindings)
        for (const cInputBinding& y : b->bindings)
            if (x.press.deviceType != -1 && x.press.key != -1 && x.press.deviceType == y.press.deviceType &&
                x.press.key == y.press.key)
                return true;
    return false;
}

void cInputActionMap::GetBinding(int32_t action, int32_t slot, cInputRef& input, float& mul) const {
    const cInputAction* a = Find(action);
    if (!a || slot < 0 || slot >= static_cast<int32_t>(a->bindings.size())) {
        input = cInputRef{};
        mul = 0.0f;
        return;
    }
    input = a->bindings[static_cast<size_t>(slot)].press;
    mul = a->bindings[static_cast<size_t>(slot)].mul;
}

int32_t cInputActionMap::GetBindingCount(int32_t action) const {
    const cInputAction* a = Find(action);
    return a ? static_cast<int32_t>(a->bindings.size()) : 0;
}

int32_t cInputActionMap::GetLayerLevel(int32_t group) const {
    return group >= 0 && group < static_cast<int32_t>(groupLevels.size()) ? groupLevels[static_cast<size_t>(group)] : 0;
}

bool cInputActionMap::DefineAction(int32_t action, const std::vector<int32_t>& groups, bool helper) {
    if (action < 0 || action >= kMaxActions) {
        DebugPrintLine("Input action %d is outside 0..%d: not defined", action, kMaxActions - 1);
        return false;
    }
    if (action >= static_cast<int32_t>(actions.size())) actions.resize(static_cast<size_t>(action) + 1);
    cInputAction& a = actions[static_cast<size_t>(action)];
    a.defined = true;
    if (helper) a.pressState.Attach(new cInputPressState());
    a.groups.clear();
    for (int32_t group : groups) {
        if (group < -1 || group > kMaxGroup) {
            DebugPrintLine("Input group %d of action %d is outside -1..%d: left out", group, action, kMaxGroup);
            continue;
        }
        a.groups.push_back(group);
        if (group >= static_cast<int32_t>(groupLevels.size())) groupLevels.resize(static_cast<size_t>(group) + 1, 0);
    }
    ApplyLevels(a);
    return true;
}

void cInputActionMap::AddBinding(int32_t action, const cInputRef& press, const std::vector<cInputRef>& andInputs,
                                 const std::vector<cInputRef>& notInputs, float mul) {
    cInputAction* a = Find(action);
    if (!a) return;
    cInputBinding binding;
    binding.curved = press.deviceType == cInputDevice::kController;
    binding.press = press;
    binding.andInputs = andInputs;
    binding.notInputs = notInputs;
    binding.mul = mul;
    a->bindings.push_back(std::move(binding));
}

void cInputActionMap::SetBinding(int32_t action, int32_t slot, int32_t deviceType, int32_t deviceIdx,
                                 cInputDevice* device, int32_t key, bool slider, float mul) {
    cInputAction* a = Find(action);
    if (!a || slot < 0 || slot >= kMaxActions) return;
    if (slot >= static_cast<int32_t>(a->bindings.size())) a->bindings.resize(static_cast<size_t>(slot) + 1);
    cInputBinding& binding = a->bindings[static_cast<size_t>(slot)];
    binding.press = {deviceType, deviceIdx, device, key, slider};
    binding.mul = mul;
    binding.curved = deviceType == cInputDevice::kController;
    Resolve(*a);
}

void cInputActionMap::ClearAction(int32_t action) {
    cInputAction* a = Find(action);
    if (!a) return;
    a->groups.clear();
    a->bindings.clear();
    a->pressState.Reset();
    a->defined = false;
}

void cInputActionMap::Resolve(cInputAction& action) {
    const cInputDeviceManager* manager = cInputDeviceManager::Instance();
    auto resolve = [&](cInputRef& input) {
        if (input.deviceType == -1) return false;
        input.device = manager ? manager->GetAssignedDevice(input.deviceType, input.deviceIdx) : nullptr;
        return input.device != nullptr;
    };
    for (cInputBinding& binding : action.bindings) {
        binding.resolved = false;
        if (!resolve(binding.press)) continue;
        bool all = true;
        for (cInputRef& input : binding.andInputs)
            if (all && !resolve(input)) all = false;
        for (cInputRef& input : binding.notInputs)
            if (all && !resolve(input)) all = false;
        binding.resolved = all;
    }
}

void cInputActionMap::ResolveBindings() {
    for (cInputAction& action : actions)
        Resolve(action);
}

void cInputActionMap::SetMouseDevice(cInputDevice* device) {
    for (cInputAction& action : actions) {
        for (cInputBinding& binding : action.bindings) {
            if (binding.press.deviceType == cInputDevice::kMouse) binding.press.device = device;
            for (cInputRef& input : binding.andInputs)
                if (input.deviceType == cInputDevice::kMouse) input.device = device;
            for (cInputRef& input : binding.notInputs)
                if (input.deviceType == cInputDevice::kMouse) input.device = device;
        }
    }
}

void cInputActionMap::SetLayerLevel(int32_t group, int32_t level) {
    if (group < 0 || group > kMaxGroup) return;
    if (group >= static_cast<int32_t>(groupLevels.size())) groupLevels.resize(static_cast<size_t>(group) + 1, 0);
    groupLevels[static_cast<size_t>(group)] = level;
    uint32_t highest = 1;
    for (int32_t stored : groupLevels)
        highest = std::max(highest, static_cast<uint32_t>(stored));
    activeLevel = static_cast<int32_t>(highest);
    ApplyLayerLevels();
}

void cInputActionMap::ApplyLayerLevels() {
    for (cInputAction& action : actions)
        ApplyLevels(action);
}

void cInputActionMap::ApplyLevels(cInputAction& action) {
    action.enabled = std::any_of(action.groups.begin(), action.groups.end(),
                                 [&](int32_t group) { return group == -1 || GetLayerLevel(group) == activeLevel; });
    if (!action.enabled) {
        action.value = action.previousValue = 0.0f;
        action.down = action.previousDown = false;
        if (action.pressState) action.pressState->Clear();
        return;
    }
    // A held input does not count as a new press, and the timers are pushed past every window.
    Evaluate(action);
    if (action.pressState) action.pressState->Update(1.0f, action.WasActive(), action.IsActive());
    action.previousValue = action.value;
    action.previousDown = action.down;
}

void cInputActionMap::Evaluate(cInputAction& action) {
    action.previousValue = action.value;
    action.previousDown = action.down;
    action.value = 0.0f;
    action.down = false;
    bool marked = false;
    bool unit = false;
    for (const cInputBinding& binding : action.bindings) {
        if (binding.press.device && binding.press.device->IsKeyMarked(binding.press.key)) marked = true;
        if (binding.press.slider) unit = true;
    }
    for (const cInputBinding& binding : action.bindings) {
        if (!binding.resolved) continue;
        if (!std::all_of(binding.andInputs.begin(), binding.andInputs.end(), InputDown)) continue;
        if (std::any_of(binding.notInputs.begin(), binding.notInputs.end(), InputDown)) continue;
        cInputDevice* device = binding.press.device;
        const int32_t key = binding.press.key;
        float v = device->GetValue(key);
        const int32_t partner = StickPartner(key);
        if (v != 0.0f && !marked && binding.press.deviceType == cInputDevice::kController && partner >= 0 &&
            !device->IsKeyMarked(partner))
            v = SquareGate(v, device->GetValue(partner));
        if (binding.curved) v = Curve(v);
        const float c = v * (unit ? 1.0f : binding.mul);
        if (c >= 0.0f && action.value >= 0.0f)
            action.value = std::max(action.value, c);
        else if (c <= 0.0f && action.value <= 0.0f)
            action.value = std::min(action.value, c);
        else
            action.value += c;
        action.down = action.down || device->IsDown(key);
    }
}

void cInputActionMap::Update(float time) {
    ++updateCount;
    if (cInputDeviceManager* manager = cInputDeviceManager::Instance()) {
        manager->Update(time);
        if (manager->TakeAssignmentsChanged()) ResolveBindings();
    }
    for (cInputAction& action : actions) {
        if (!action.enabled) continue;
        Evaluate(action);
        if (action.pressState) action.pressState->Update(time, action.WasActive(), action.IsActive());
    }
    ApplyScriptedInput(time);
    forcedUpdate = false;
    if (updateHook) updateHook();
}

void cInputActionMap::SetInputBlocked(int32_t action, bool blocked) {
    if (blocked)
        blockedInputs.insert(action);
    else
        blockedInputs.erase(action);
}

void cInputActionMap::HackPress(int32_t action, float value, const cString& mode, float duration) {
    hackedInputs[action] = HackedInput{value, scriptedInputClock + duration, mode, false};
}

void cInputActionMap::ApplyScriptedInput(float time) {
    scriptedInputClock += time;
    for (int32_t action : blockedInputs)
        ResetAction(action);
    for (auto it = hackedInputs.begin(); it != hackedInputs.end();) {
        HackedInput& hack = it->second;
        if (!hack.pressed) {
            InjectActionPress(it->first, hack.value, hack.mode);
            hack.pressed = true;
        } else {
            ForceActionValue(it->first, hack.value);
        }
        it = scriptedInputClock >= hack.endTime ? hackedInputs.erase(it) : std::next(it);
    }
}

void cInputActionMap::ResetAction(int32_t action) {
    cInputAction* a = Find(action);
    if (!a) return;
    a->value = a->previousValue = 0.0f;
    a->down = a->previousDown = false;
    if (a->pressState) a->pressState->Clear();
}

void cInputActionMap::ForceActionValue(int32_t action, float value) {
    cInputAction* a = Find(action);
    if (!a) return;
    a->value = a->previousValue = value;
    a->down = a->previousDown = true;
}

void cInputActionMap::InjectActionPress(int32_t action, float value, const cString& eventName) {
    cInputAction* a = Find(action);
    if (!a) return;
    a->previousValue = 0.0f;
    a->previousDown = false;
    a->value = value;
    a->down = true;
    if (eventName.Length() == 0 || !a->pressState) return;
    if (eventName.EqualsNoCase("fastRelease"))
        a->pressState->fastRelease = true;
    else if (eventName.EqualsNoCase("holdPress"))
        a->pressState->holdPress = true;
}

cInputActionMap* GetInputManager() {
    return cInputActionMap::GetOrCreate();
}

bool InputIsActionDown(int32_t action) {
    return GetInputManager()->IsActionDown(action);
}

bool InputIsActionActive(int32_t action) {
    return GetInputManager()->IsActionActive(action);
}

bool InputWasActionReleased(int32_t action) {
    return GetInputManager()->WasReleased(action);
}

float InputGetActionValue(int32_t action) {
    return GetInputManager()->GetActionValue(action);
}
