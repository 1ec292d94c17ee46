#include "render/DynamicBuffer.h"

using namespace platform;

bool cDynamicBuffer::Create(cGraphicsDevice& device) {
    ReleaseDeviceObject();
    const uint32_t usage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
    const HRESULT result = type == D3DRTYPE_VERTEXBUFFER
                               ? device.CreateVertexBuffer(size, usage, 0, D3DPOOL_DEFAULT, &buffer)
                               : device.CreateIndexBuffer(size, usage, format, D3DPOOL_DEFAULT, &buffer);
    if (!Succeeded(result)) buffer = nullptr;
    position = 0;
    return buffer != nullptr;
}

void cDynamicBuffer::ReleaseDeviceObject() {
    if (buffer) buffer->Release();
    buffer = nullptr;
}

int64_t cDynamicBuffer::Take(uint32_t bytes) {
    const uint64_t rounded = (static_cast<uint64_t>(bytes) + kGranularity - 1) / kGranularity * kGranularity;
    if (!buffer || bytes == 0 || rounded > size - position) return -1;
    const int64_t offset = position;
    position += static_cast<uint32_t>(rounded);
    return offset;
}
