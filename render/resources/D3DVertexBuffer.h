#pragma once
// The renderer's vertex buffer: core's element layout plus a range of a store (its own, the
// renderer's shared dynamic store, or another buffer's) bound to a stream. The stride is the
// layout's vertex size.
//
// A static buffer locks its vertices in place. A dynamic one (made with the dynamic flag) appends
// every lock's vertices to the shared dynamic store and sets the buffer's offset there; at the end
// of the frame the offset becomes -1 and draws from the buffer are skipped until it is written
// again.
#include "core/RefCounted.h"
#include "core/VertexBuffer.h"
#include "core/pool/PoolAllocator.h"
#include "render/resources/D3DBufferStore.h"
#include "render/resources/VertexFormat.h"

#include <cstdint>
#include <span>

class cD3DVertexBuffer : public cVertexBuffer, public cPooledObject<cD3DVertexBuffer, 32> {
public:
    // Buffers of this kind must hold every vertex an indexed draw names.
    static constexpr uint32_t kKindCheckedCount = 0x40000001;
    // The stream-frequency setting of a stream of per-instance data.
    static constexpr uint32_t kInstanceData = 0x80000000u;
    // The stream-frequency word of the geometry stream of an instanced draw (the instance count is
    // combined with it).
    static constexpr uint32_t kIndexedData = 0x40000000u;

    // count vertices of the format with the flags, in store: the renderer's shared dynamic store
    // for a dynamic buffer (flags bits 12-15 = 1; offset -1 until written), else a store of the
    // buffer's own (offset 0).
    cD3DVertexBuffer(uint32_t count, cVertexFormat* format, uint32_t flags, cD3DVertexStore* store);
    // count vertices of the format over another buffer's store at byteOffset (managed flags); no
    // device buffer of its own.
    cD3DVertexBuffer(uint32_t count, cVertexFormat* format, cD3DVertexStore* store, uint32_t byteOffset);
    // A layout read from a file, without a format object, over a store at byteOffset.
    cD3DVertexBuffer(cD3DVertexStore* store, std::span<const cVertexElement> elements, int32_t vertexSize,
                     uint32_t count, uint32_t byteOffset = 0);
    ~cD3DVertexBuffer() override;

    // The first byte of count vertices from vertex first, for writing (or reading when readOnly).
    // A static buffer locked with count 0 locks all its vertices. A lock the store cannot serve
    // gets scratch memory of the asked size (logged), or null past the scratch limit.
    uint8_t* Lock(uint32_t count, uint32_t first = 0, bool readOnly = false);
    void Unlock();
    // The range of the dynamic store is gone (end of frame).
    void Invalidate() { offset = -1; }

    bool IsDynamic() const { return store && store->IsShared(); }
    uint32_t GetFlags() const { return flags; }
    uint32_t GetCount() const { return vertexCount; }
    uint32_t GetVertexCount() const { return vertexCount; }
    cVertexFormat* GetFormat() const { return format.Get(); }
    // Bytes into the device buffer; -1 for a dynamic buffer not written this frame.
    int64_t GetOffset() const { return offset; }
    uint32_t GetStride() const { return static_cast<uint32_t>(VertexSize()); }
    cD3DVertexStore* GetStore() const { return store.Get(); }
    // The stream's own frequency setting, combined with a subset's instance count when it is drawn
    // (1, or kInstanceData for per-instance data).
    uint32_t GetStreamFrequency() const { return streamFrequency; }
    void SetStreamFrequency(uint32_t value) { streamFrequency = value; }
    platform::cGraphicsBuffer* GetDeviceBuffer() const { return store ? store->GetDeviceBuffer() : nullptr; }

private:
    uint32_t vertexCount;
    int64_t offset;
    uint32_t flags = 0;
    cRefPtr<cVertexFormat> format;
    cRefPtr<cD3DVertexStore> store;
    bool locked = false;
    uint32_t streamFrequency = 1;
};
