#include "render/resources/D3DVertexBuffer.h"

#include "render/ResourceFlags.h"

using namespace platform;

cD3DVertexBuffer::cD3DVertexBuffer(uint32_t count, cVertexFormat* made, uint32_t flags, cD3DVertexStore* held)
    : cVertexBuffer(made->Elements(), static_cast<int32_t>(made->GetStride())), vertexCount(count), offset(0),
      flags(flags), format(made), store(held) {
    if (IsDynamic()) {
        offset = -1;
        store->AddUser(this);
    }
}

cD3DVertexBuffer::cD3DVertexBuffer(uint32_t count, cVertexFormat* made, cD3DVertexStore* held, uint32_t byteOffset)
    : cVertexBuffer(made->Elements(), static_cast<int32_t>(made->GetStride())), vertexCount(count), offset(byteOffset),
      flags(D3DPOOL_MANAGED), format(made), store(held) {}

cD3DVertexBuffer::cD3DVertexBuffer(cD3DVertexStore* held, std::span<const cVertexElement> elements, int32_t vertexSize,
                                   uint32_t count, uint32_t byteOffset)
    : cVertexBuffer(elements, vertexSize), vertexCount(count), offset(byteOffset), flags(D3DPOOL_MANAGED), store(held) {
}

cD3DVertexBuffer::~cD3DVertexBuffer() {
    if (IsDynamic()) store->RemoveUser(this);
}

uint8_t* cD3DVertexBuffer::Lock(uint32_t count, uint32_t first, bool readOnly) {
    const uint64_t stride = GetStride();
    uint8_t* data = nullptr;
    locked = false;
    if (IsDynamic()) {
        vertexCount = count;
        int64_t position = -1;
        data = static_cast<uint8_t*>(store->Lock(uint64_t{count} * stride, uint64_t{first} * stride, &position));
        offset = position;
        locked = position >= 0;
    } else if (store) {
        // A buffer over another buffer's store writes its own range of it, from its offset.
        const uint64_t bytes = uint64_t{count ? count : vertexCount} * stride;
        const uint64_t start = static_cast<uint64_t>(offset) + uint64_t{first} * stride;
        int64_t position = -1;
        data = static_cast<uint8_t*>(store->Lock(bytes, start, &position, readOnly));
        locked = position >= 0;
    } else {
        data = Data();
    }
    SetData(data);
    return data;
}

void cD3DVertexBuffer::Unlock() {
    if (locked && store) store->Unlock();
    locked = false;
    SetData(nullptr);
}
