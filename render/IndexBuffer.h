#pragma once
// Minimal: wraps one device index buffer; it lacks creation through the renderer, its
// registration, locking with the commit step and the copy kept across device loss.
//
// An index buffer of the renderer (16-bit or 32-bit indices).
#include "core/RefCounted.h"
#include "platform/graphics/GraphicsDevice.h"

class cIndexBuffer : public cRefCounted {
public:
    explicit cIndexBuffer(platform::cGraphicsBuffer* buffer) : buffer(buffer) {
        if (buffer) buffer->AddRef();
    }
    ~cIndexBuffer() override {
        if (buffer) buffer->Release();
    }
    platform::cGraphicsBuffer* GetDeviceBuffer() const { return buffer; }

private:
    platform::cGraphicsBuffer* buffer;
};
