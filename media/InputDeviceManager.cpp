#include "media/InputDeviceManager.h"

#include <algorithm>
#include <cmath>

namespace {
const std::vector<cInputDevice*> kNoDevices;
} // namespace

cInputDeviceManager::~cInputDeviceManager() {
    for (sRequest& request : requests)
        ClearAssigned(request);
    for (auto& type : slots) {
        for (cInputDevice*& device : type) {
            if (!device) continue;
            device->Reset();
            ReleaseRef(device);
        }
    }
}

void cInputDeviceManager::ClearAssigned(sRequest& request) {
    for (cInputDevice* device : request.assigned)
        if (device) device->Release();
    request.assigned.clear();
}

void cInputDeviceManager::Update(float time) {
    PlatformPoll();
    for (int32_t type = 0; type < kTypes; ++type) {
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            cInputDevice* device = slots[type][slot];
            if (!device) continue;
            device->Poll(time);
            if (!IsKindSatisfied(type) && (assignAll || type != cInputDevice::kController || device->AnyDown()))
                TryAssign(type, slot);
        }
    }
}

void cInputDeviceManager::SetRequest(int32_t type, int32_t wanted, const std::vector<int32_t>* tags) {
    if (!IsType(type)) return;
    sRequest& request = requests[type];
    request.wanted = wanted;
    ClearAssigned(request);
    request.filter.clear();
    if (tags)
        request.filter = *tags;
    else
        request.filter.assign(static_cast<size_t>(std::max(wanted, 0)), -1);
}

void cInputDeviceManager::TryAssign(int32_t type, int32_t slot) {
    if (!IsType(type) || slot < 0 || slot >= kSlots) return;
    sRequest& request = requests[type];
    cInputDevice* candidate = slots[type][slot];
    const bool passes = std::any_of(request.filter.begin(), request.filter.end(), [&](int32_t tag) {
        return tag == -1 || (candidate && tag == candidate->GetUserIndex());
    });
    if (!passes) return;
    if (std::find(request.assigned.begin(), request.assigned.end(), candidate) != request.assigned.end()) return;
    assignmentsChanged = true;
    if (candidate) candidate->AddRef();
    request.assigned.push_back(candidate);
    if (onAssign) onAssign(type, static_cast<int32_t>(request.assigned.size()) - 1);
}

void cInputDeviceManager::Unassign(cInputDevice* device) {
    if (!device || !IsType(device->GetKind())) return;
    const int32_t type = device->GetKind();
    auto& assigned = requests[type].assigned;
    auto found = std::find(assigned.begin(), assigned.end(), device);
    if (found == assigned.end()) return;
    assignmentsChanged = true;
    assigned.erase(found);
    device->Release();
    if (onAssign) onAssign(type, -1);
}

bool cInputDeviceManager::IsKindSatisfied(int32_t type) const {
    return IsType(type) && static_cast<int32_t>(requests[type].assigned.size()) == requests[type].wanted;
}

cInputDevice* cInputDeviceManager::GetAssignedDevice(int32_t type, int32_t index) const {
    if (!IsType(type) || index < 0 || index >= static_cast<int32_t>(requests[type].assigned.size())) return nullptr;
    return requests[type].assigned[static_cast<size_t>(index)];
}

const std::vector<cInputDevice*>& cInputDeviceManager::Assigned(int32_t type) const {
    return IsType(type) ? requests[type].assigned : kNoDevices;
}

bool cInputDeviceManager::AddDevice(int32_t slot, cInputDevice* device) {
    if (!device) return false;
    const int32_t type = device->GetKind();
    if (IsType(type) && slot == -1) {
        for (int32_t s = 0; s < kSlots; ++s) {
            if (!slots[type][s]) {
                slot = s;
                break;
            }
        }
    }
    if (!IsType(type) || slot < 0 || slot >= kSlots || slots[type][slot]) {
        device->Release();
        return false;
    }
    device->slot = slot;
    slots[type][slot] = device;
    return true;
}

cInputDevice* cInputDeviceManager::GetDevice(int32_t type, int32_t slot) const {
    if (!IsType(type) || slot < 0 || slot >= kSlots) return nullptr;
    return slots[type][slot];
}

void cInputDeviceManager::DestroyDevices(int32_t type) {
    if (!IsType(type)) return;
    for (cInputDevice*& device : slots[type])
        ReleaseRef(device);
}

void cInputDeviceManager::ResetAll() {
    for (auto& type : slots)
        for (cInputDevice* device : type)
            if (device) device->Reset();
}

bool cInputDeviceManager::AnyAssignedInputDown() const {
    for (const sRequest& request : requests)
        for (const cInputDevice* device : request.assigned)
            if (device && device->AnyDown()) return true;
    return false;
}

bool cInputDeviceManager::AnyAssignedButtonDown() const {
    for (const sRequest& request : requests)
        for (const cInputDevice* device : request.assigned)
            if (device && device->AnyButtonDown()) return true;
    return false;
}

bool cInputDeviceManager::AnyControllerButtonDown() const {
    for (const cInputDevice* device : slots[cInputDevice::kController])
        if (device && device->AnyButtonDown()) return true;
    return false;
}

bool cInputDeviceManager::FindMostActiveInput(int32_t& type, int32_t& index, int32_t& key, float& value) const {
    type = -1;
    index = 0;
    key = -1;
    value = 0.0f;
    for (int32_t t = 0; t < kTypes; ++t) {
        const auto& assigned = requests[t].assigned;
        if (assigned.empty() || !assigned.front()) continue;
        const int32_t found = assigned.front()->GetMostActiveKey();
        if (found == -1) continue;
        const float v = assigned.front()->GetValue(found);
        if (std::fabs(v) > std::fabs(value)) {
            type = t;
            key = found;
            value = v;
        }
    }
    return key != -1;
}

bool cInputDeviceManager::TakeAssignmentsChanged() {
    const bool changed = assignmentsChanged;
    assignmentsChanged = false;
    return changed;
}
