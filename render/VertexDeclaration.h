#pragma once
// A vertex declaration: the device declaration of up to four vertex formats, one per stream,
// shared by every mesh whose streams have those formats (the renderer keeps one per ordered set,
// GetVertexDeclaration). Usage indices run on across streams: a texture coordinate in stream 1
// after one in stream 0 is texture coordinate 1. It makes its device declaration again on a new
// device.
#include "core/RefCounted.h"
#include "platform/graphics/GraphicsDevice.h"
#include "render/resources/DeviceResource.h"
#include "render/resources/VertexFormat.h"

#include <cstdint>
#include <vector>

// An ordered set of one to four stream formats. Sets order by count (more formats first), then by
// the format pointers as numbers, stream by stream.
struct sVertexDeclarationKey {
    static constexpr uint32_t kMaxStreams = 4;
    cVertexFormat* formats[kMaxStreams] = {};
    uint32_t count = 0;

    bool operator<(const sVertexDeclarationKey& other) const;
    bool operator==(const sVertexDeclarationKey& other) const;
};

class cVertexDeclaration : public cRefCounted, public cDeviceResource {
public:
    // Over a device declaration made elsewhere; it takes a reference of its own.
    explicit cVertexDeclaration(platform::cGraphicsDeclaration* declaration);
    // Of the key's formats (each gains a reference), made on the device when there is one.
    cVertexDeclaration(const sVertexDeclarationKey& key, platform::cGraphicsDevice* device);
    // Tells the renderer to forget it and releases the formats.
    ~cVertexDeclaration() override;

    platform::cGraphicsDeclaration* GetDeviceDeclaration() const { return declaration; }
    uint32_t GetStreamCount() const { return key.count; }
    cVertexFormat* GetStreamFormat(uint32_t stream) const { return stream < key.count ? key.formats[stream] : nullptr; }
    // The sum of the strides of the stream formats.
    uint32_t GetTotalStride() const;
    // The device elements of the key's formats, ending with the end marker (stream 255).
    static std::vector<platform::D3DVERTEXELEMENT9> BuildElements(const sVertexDeclarationKey& key);

    void ReleaseDeviceObject() override;
    bool RecreateDeviceObject(platform::cGraphicsDevice& device) override;
    bool IsDefaultPool() const override { return false; }

private:
    sVertexDeclarationKey key;
    platform::cGraphicsDeclaration* declaration = nullptr;
    std::vector<platform::D3DVERTEXELEMENT9> elements;
};
