#include "media/InputDeviceManager.h"

#include "core/window/Win32Window.h"

#include <algorithm>

namespace {
bool InRange(int32_t group, int32_t slot) {
    return group >= 0 && group < cInputDeviceManager::kGroups && slot >= 0 && slot < cInputDeviceManager::kSlots;
}
} // namespace

cInputDevice* cInputDeviceManager::GetDevice(int32_t group, int32_t slot) const {
    if (!InRange(group, slot)) return nullptr;
    return slots[group][slot].get();
}

cInputDevice* cInputDeviceManager::FirstInGroup(int32_t group) const {
    if (!InRange(group, 0) || inUse[group].empty()) return nullptr;
    return inUse[group].front();
}

void cInputDeviceManager::SetDevice(int32_t group, int32_t slot, std::unique_ptr<cInputDevice> device) {
    if (!InRange(group, slot)) return;
    if (cInputDevice* old = slots[group][slot].get()) std::erase(inUse[group], old);
    slots[group][slot] = std::move(device);
    if (slots[group][slot]) inUse[group].push_back(slots[group][slot].get());
    listsChanged = true;
}

void cInputDeviceManager::DeleteGroup(int32_t group) {
    if (!InRange(group, 0)) return;
    inUse[group].clear();
    for (auto& slot : slots[group])
        slot.reset();
    listsChanged = true;
}

void cInputDeviceManager::RemoveDevice(cInputDevice* device) {
    if (!device || !InRange(device->Group(), 0)) return;
    std::erase(inUse[device->Group()], device);
    listsChanged = true;
    if (deviceChanged) deviceChanged(device->Group(), -1);
}

void cInputDeviceManager::TryAssign(int32_t group, int32_t slot) {
    cInputDevice* device = GetDevice(group, slot);
    if (!device) return;
    auto& list = inUse[group];
    if (std::find(list.begin(), list.end(), device) == list.end()) list.push_back(device);
}

void cInputDeviceManager::Update(float timeStep) {
    PollText();
}

void cInputDeviceManager::SetMouseCooperativeLevel(uint32_t flags) {
    if (cInputDevice* mouse = GetDevice(cInputDevice::kMice, 0)) mouse->SetCooperativeLevel(flags);
}

void cInputDeviceManager::SetTextEntry(bool enabled) {
    if (cWin32Window* window = cWin32Window::Get()) window->textInputEnabled = enabled;
    if (!enabled) text.clear();
}

void cInputDeviceManager::PollText() {
    cWin32Window* window = cWin32Window::Get();
    if (!window) return;
    uint8_t code = 0;
    bool isKey = false;
    while (window->PopTextEvent(code, isKey))
        if (!isKey) text.push_back(static_cast<char>(code));
}

bool cInputDeviceManager::PollAnyPress() const {
    for (const auto& group : inUse)
        for (const cInputDevice* device : group)
            if (device->ReportsPress()) return true;
    return false;
}

void cInputDeviceManager::ResetAll() {
    for (auto& group : slots)
        for (auto& device : group)
            if (device) device->Reset();
}

void cInputDeviceManager::EnableVibration(bool enabled) {
    vibrationEnabled = enabled;
    if (enabled) return;
    for (const std::unique_ptr<cInputDevice>& pad : slots[cInputDevice::kPads]) {
        if (pad) pad->StopMotors();
    }
}
