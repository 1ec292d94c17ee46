#pragma once
// What the renderer asks of an object that holds a device object. The renderer keeps such objects
// in a list per kind (render/resources/DeviceResourceList.h; each object lists itself): before a
// reset it makes the default-pool ones give up their device objects, and before it re-creates the
// device it makes all of them do so; afterwards each makes its object again on the device. An
// object keeps what it needs for that (a buffer's or texture's contents, a shader's code).
#include "platform/graphics/GraphicsDevice.h"

class cDeviceResource {
public:
    cDeviceResource() = default;
    cDeviceResource(const cDeviceResource&) = delete;
    cDeviceResource& operator=(const cDeviceResource&) = delete;
    virtual ~cDeviceResource() = default;

    // Keeps the contents and releases the device object.
    virtual void ReleaseDeviceObject() = 0;
    // Makes the device object again from what was kept (nothing when there was none); false when
    // the device refuses.
    virtual bool RecreateDeviceObject(platform::cGraphicsDevice& device) = 0;
    // Default-pool objects die with a reset as well as with the device.
    virtual bool IsDefaultPool() const = 0;
};
