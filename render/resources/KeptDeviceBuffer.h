#pragma once
// One device buffer that keeps a copy of its bytes when the device object goes and makes it again
// from that copy: the part of the renderer's vertex and index buffers that outlives a device.
#include "platform/graphics/GraphicsDevice.h"
#include "render/resources/DeviceObjectCopy.h"
#include "render/resources/DeviceResource.h"

class cKeptDeviceBuffer : public cDeviceResource {
public:
    explicit cKeptDeviceBuffer(platform::cGraphicsBuffer* buffer) : buffer(buffer) {
        if (buffer) buffer->AddRef();
    }
    ~cKeptDeviceBuffer() override {
        if (buffer) buffer->Release();
    }

    platform::cGraphicsBuffer* GetDeviceBuffer() const { return buffer; }

    void ReleaseDeviceObject() override {
        if (!buffer) return;
        kept = CopyBuffer(*buffer);
        buffer->Release();
        buffer = nullptr;
    }
    bool RecreateDeviceObject(platform::cGraphicsDevice& device) override {
        if (buffer) return true;
        if (kept.data.empty()) return true; // nothing was made
        buffer = RestoreBuffer(device, kept);
        if (buffer) kept = {};
        return buffer != nullptr;
    }
    bool IsDefaultPool() const override {
        return buffer ? buffer->GetPool() == D3DPOOL_DEFAULT : kept.pool == D3DPOOL_DEFAULT;
    }

private:
    platform::cGraphicsBuffer* buffer;
    sBufferCopy kept;
};
