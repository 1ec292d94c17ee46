#include "media/InputActionMap.h"

#include <algorithm>

const cInputActionMap::sAction* cInputActionMap::Find(int32_t action) const {
    return action >= 0 && action < kActionCount ? &actions[static_cast<size_t>(action)] : nullptr;
}

cInputActionMap::sAction* cInputActionMap::Find(int32_t action) {
    return action >= 0 && action < kActionCount ? &actions[static_cast<size_t>(action)] : nullptr;
}

void cInputActionMap::Update(float time) {
    for (sAction& action : actions) {
        action.previousValue = action.value;
        action.previousDown = action.down;
        action.value = action.enabled ? action.rawValue : 0.0f;
        action.down = action.value > 0.0f;
    }
    forcedUpdate = false;
}

bool cInputActionMap::IsActive(int32_t action) const {
    const sAction* a = Find(action);
    return a && a->down && a->value > 0.0f;
}

bool cInputActionMap::WasActive(int32_t action) const {
    const sAction* a = Find(action);
    return a && a->previousDown && a->previousValue > 0.0f;
}

bool cInputActionMap::IsDown(int32_t action) const {
    const sAction* a = Find(action);
    return a && a->down;
}

float cInputActionMap::Value(int32_t action) const {
    const sAction* a = Find(action);
    return a ? a->value : 0.0f;
}

void cInputActionMap::ResetAction(int32_t action) {
    if (sAction* a = Find(action)) {
        a->value = 0.0f;
        a->down = false;
    }
}

void cInputActionMap::ApplyActionValue(int32_t action, float value, const cString& text) {
    if (sAction* a = Find(action)) {
        a->value = value;
        a->down = value > 0.0f;
    }
}

bool cInputActionMap::FeedActionValue(int32_t action, float value) {
    sAction* a = Find(action);
    if (!a || !a->enabled) return false;
    a->value = value;
    a->down = value > 0.0f;
    return true;
}

void cInputActionMap::SetRawInput(int32_t action, float value) {
    if (sAction* a = Find(action)) a->rawValue = value;
}

void cInputActionMap::SetLayerLevel(int32_t requester, int32_t level) {
    if (requester < 0 || requester >= kRequesterCount) return;
    levels[static_cast<size_t>(requester)] = level;
    activeLevel = *std::max_element(levels.begin(), levels.end());
}

int32_t cInputActionMap::LayerLevel(int32_t requester) const {
    return requester >= 0 && requester < kRequesterCount ? levels[static_cast<size_t>(requester)] : 0;
}

void cInputActionMap::EnableRequester(int32_t requester) {
    if (requester >= 0 && requester < kRequesterCount) requestersEnabled[static_cast<size_t>(requester)] = true;
}

bool cInputActionMap::IsRequesterEnabled(int32_t requester) const {
    return requester >= 0 && requester < kRequesterCount && requestersEnabled[static_cast<size_t>(requester)];
}

cInputActionMap* GetInputManager() {
    return cInputActionMap::GetOrCreate();
}
