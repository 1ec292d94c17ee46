#pragma once
// Drives input as a player would, through the scripted input backend: keys held on its keyboard,
// and actions bound to keys of their own, so that a test presses an action without a data table.
// Construct it before the device manager exists (the application's Init makes it); it installs
// the backend and removes it again.
#include "media/DirectInputSystem.h"
#include "media/InputActionMap.h"
#include "platform/input/scripted/ScriptedInput.h"

#include <memory>

class cInputDriver {
public:
    cInputDriver() {
        auto scripted = std::make_unique<platform::cScriptedInput>();
        backend = scripted.get();
        platform::InstallInputBackend(std::move(scripted));
    }
    ~cInputDriver() { platform::ShutdownInputBackend(); }
    cInputDriver(const cInputDriver&) = delete;
    cInputDriver& operator=(const cInputDriver&) = delete;

    platform::sScriptedInputState& State() { return backend->State(); }
    platform::cScriptedInput& Backend() { return *backend; }
    void HoldKey(int32_t dik, bool down) { State().keys[static_cast<size_t>(dik)] = down; }
    // The key HoldAction binds an action to.
    static int32_t ActionKey(int32_t action) { return 112 + action % 64; }
    // Binds the action (always enabled) to its own key, once, and holds or releases that key.
    void HoldAction(int32_t action, bool down) {
        if (!cInputDeviceManager::Instance()) {
            cDirectInputSystem::Init();
            cInputDeviceManager::Instance()->SetRequest(0, 1);
        }
        cInputActionMap* map = GetInputManager();
        const int32_t key = ActionKey(action);
        bool bound = false;
        for (int32_t slot = 0; slot < map->GetBindingCount(action); ++slot) {
            cInputRef input;
            float mul = 0.0f;
            map->GetBinding(action, slot, input, mul);
            bound = bound || (input.deviceType == 0 && input.key == key);
        }
        if (!bound) {
            map->DefineAction(action, {-1}, false);
            map->AddBinding(action, {0, 0, nullptr, key, false}, {}, {}, 1.0f);
            map->ResolveBindings();
        }
        HoldKey(key, down);
    }

private:
    platform::cScriptedInput* backend = nullptr;
};
