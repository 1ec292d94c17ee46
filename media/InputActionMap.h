#pragma once
// Minimal: only the device its mouse bindings use; it lacks the actions, bindings and layers that
// the input configuration fills.
//
// The input manager's map from raw inputs to numbered actions.
#include "core/Singleton.h"
#include "media/InputDevice.h"

class cInputActionMap : public cSingleton<cInputActionMap> {
public:
    cInputActionMap() = default;
    ~cInputActionMap() override = default;

    // Points every binding of device kind 1 (the mouse) at the device, or at none.
    void RebindDevice(cInputDevice* device) { mouseDevice = device; }
    cInputDevice* MouseDevice() const { return mouseDevice; }

private:
    cInputDevice* mouseDevice = nullptr;
};
