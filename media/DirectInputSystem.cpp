#include "media/DirectInputSystem.h"

#include "media/InputDeviceManager.h"

void cDirectInputSystem::Init() {
    // The registry owns the manager until the application's Deinit deletes it.
    if (!cInputDeviceManager::Instance()) new cInputDeviceManager();
}
