#pragma once
// Minimal: wraps one device index buffer and keeps its indices across device loss; it lacks
// creation through the renderer and locking with the commit step.
//
// An index buffer of the renderer (16-bit or 32-bit indices).
#include "core/RefCounted.h"
#include "render/resources/KeptDeviceBuffer.h"

class cIndexBuffer : public cRefCounted, public cKeptDeviceBuffer {
public:
    explicit cIndexBuffer(platform::cGraphicsBuffer* buffer) : cKeptDeviceBuffer(buffer) {}
};
