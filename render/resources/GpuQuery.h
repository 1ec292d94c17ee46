#pragma once
// A query the renderer asks of the device around some draws.
#include "core/RefCounted.h"
#include "platform/graphics/GraphicsDevice.h"

#include <cstdint>

class cGpuQuery : public cRefCounted {
public:
    virtual bool Begin() = 0;
    virtual bool End() = 0;
    // Takes the result when the device has it; false while it has not.
    virtual bool Poll() = 0;
    virtual uint32_t GetResult() const = 0;
    virtual void OnDeviceLost() {}
    virtual void OnDeviceReset(platform::cGraphicsDevice&) {}
};
