#include "media/Vibration.h"

#include "media/GameController.h"
#include "media/InputDeviceManager.h"

#include <algorithm>
#include <vector>

namespace {

bool g_vibrationOn = true;
bool g_vibrationOff = false;
int32_t g_nextHandle = 1;

std::vector<cGameController*> AssignedControllers() {
    std::vector<cGameController*> controllers;
    if (cInputDeviceManager* manager = cInputDeviceManager::Instance())
        for (cInputDevice* device : manager->Assigned(cInputDevice::kController))
            if (auto* controller = dynamic_cast<cGameController*>(device)) controllers.push_back(controller);
    return controllers;
}

int32_t TakeHandle() {
    const int32_t handle = g_nextHandle;
    g_nextHandle = handle == -1 ? 1 : handle + 1;
    return handle;
}

void RecomputeMotor(cGameController& controller, int32_t motor) {
    if (!g_vibrationOn || motor < 0 || motor > 1) return;
    float best = 0.0f;
    for (const auto& [handle, effect] : controller.effects)
        if (effect->GetMotor() == motor) best = std::max(best, effect->GetStrength());
    if (best != controller.motorLevels[motor]) {
        controller.motorLevels[motor] = best;
        controller.SetMotor(motor, best);
    }
}

} // namespace

void UpdateControllerVibration(cGameController& controller, float time) {
    const float old[2] = {controller.motorLevels[0], controller.motorLevels[1]};
    controller.motorLevels[0] = controller.motorLevels[1] = 0.0f;
    for (auto it = controller.effects.begin(); it != controller.effects.end();) {
        cVibrationEffect& effect = *it->second;
        effect.Advance(time);
        if (effect.IsFinished()) {
            it = controller.effects.erase(it);
            continue;
        }
        const int32_t motor = effect.GetMotor();
        if (g_vibrationOn && motor >= 0 && motor <= 1)
            controller.motorLevels[motor] = std::max(controller.motorLevels[motor], effect.GetStrength());
        ++it;
    }
    if (!g_vibrationOn) return;
    for (int32_t motor = 0; motor < 2; ++motor)
        if (controller.motorLevels[motor] != old[motor]) controller.SetMotor(motor, controller.motorLevels[motor]);
}

int32_t AddVibrationEffect(int32_t controllerIndex, std::unique_ptr<cVibrationEffect> effect) {
    const std::vector<cGameController*> controllers = AssignedControllers();
    if (!effect || controllerIndex < 0 || controllerIndex >= static_cast<int32_t>(controllers.size())) return 0;
    cGameController& controller = *controllers[static_cast<size_t>(controllerIndex)];
    const int32_t handle = TakeHandle();
    const int32_t motor = effect->GetMotor();
    controller.effects[handle] = std::move(effect);
    RecomputeMotor(controller, motor);
    return handle;
}

void RemoveVibrationEffect(int32_t handle) {
    for (cGameController* controller : AssignedControllers()) {
        auto found = controller->effects.find(handle);
        if (found == controller->effects.end()) continue;
        const int32_t motor = found->second->GetMotor();
        controller->effects.erase(found);
        RecomputeMotor(*controller, motor);
        return;
    }
}

bool IsVibrationEffectAlive(int32_t handle) {
    for (cGameController* controller : AssignedControllers())
        if (controller->effects.count(handle)) return true;
    return false;
}

void UpdateVibration(float time) {
    for (cGameController* controller : AssignedControllers())
        UpdateControllerVibration(*controller, time);
}

void ClearVibration() {
    for (cGameController* controller : AssignedControllers()) {
        controller->effects.clear();
        UpdateControllerVibration(*controller, 0.0f);
    }
}

void SetVibrationEnabled(bool enabled) {
    g_vibrationOn = enabled;
    for (cGameController* controller : AssignedControllers()) {
        for (int32_t motor = 0; motor < 2; ++motor) {
            if (enabled) {
                RecomputeMotor(*controller, motor);
            } else {
                controller->SetMotor(motor, 0.0f);
                controller->motorLevels[motor] = 0.0f;
            }
        }
    }
}

bool IsVibrationEnabled() {
    return g_vibrationOn;
}

void SetVibrationOff(bool off) {
    g_vibrationOff = off;
}

bool IsVibrationOff() {
    return g_vibrationOff;
}

void RestoreVibration() {
    SetVibrationEnabled(!g_vibrationOff);
}
