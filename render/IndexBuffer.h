#pragma once
// Minimal: wraps one device index buffer and keeps its indices across device loss; it lacks
// creation through the renderer and locking with the commit step.
//
// An index buffer of the renderer (16-bit or 32-bit indices).
#include "core/RefCounted.h"
#include "platform/graphics/GraphicsDevice.h"
#include "render/resources/DeviceObjectCopy.h"
#include "render/resources/DeviceResource.h"

class cIndexBuffer : public cRefCounted, public cDeviceResource {
public:
    explicit cIndexBuffer(platform::cGraphicsBuffer* buffer) : buffer(buffer) {
        if (buffer) buffer->AddRef();
    }
    ~cIndexBuffer() override {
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
