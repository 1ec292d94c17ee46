#include "render/resources/DeviceObjectCopy.h"

#include <cstring>

using namespace platform;

namespace {

size_t LevelBytes(cGraphicsSurface& surface) {
    const D3DSURFACE_DESC& desc = surface.GetDesc();
    const uint32_t rows = IsBlockFormat(desc.Format) ? (desc.Height + 3) / 4 : desc.Height;
    return static_cast<size_t>(surface.Pitch()) * rows;
}

} // namespace

sTextureCopy CopyTexture(cGraphicsTexture& texture) {
    const D3DSURFACE_DESC& desc = texture.GetDesc();
    sTextureCopy copy{desc.Width, desc.Height, desc.Usage, desc.Format, desc.Pool, {}};
    for (uint32_t level = 0; level < texture.GetLevelCount(); ++level) {
        cGraphicsSurface* surface = texture.PeekLevel(level);
        copy.levels.emplace_back(surface->Bits(), surface->Bits() + LevelBytes(*surface));
    }
    return copy;
}

cGraphicsTexture* RestoreTexture(cGraphicsDevice& device, const sTextureCopy& copy, HRESULT* result) {
    cGraphicsTexture* texture = nullptr;
    const HRESULT made = device.CreateTexture(copy.width, copy.height, static_cast<uint32_t>(copy.levels.size()),
                                              copy.usage, copy.format, copy.pool, &texture);
    if (result) *result = made;
    if (!Succeeded(made)) return nullptr;
    for (uint32_t level = 0; level < texture->GetLevelCount() && level < copy.levels.size(); ++level) {
        cGraphicsSurface* surface = texture->PeekLevel(level);
        D3DLOCKED_RECT locked;
        if (!Succeeded(surface->LockRect(locked))) continue;
        std::memcpy(locked.pBits, copy.levels[level].data(), std::min(copy.levels[level].size(), LevelBytes(*surface)));
        surface->UnlockRect();
    }
    return texture;
}

sBufferCopy CopyBuffer(cGraphicsBuffer& buffer) {
    return {buffer.GetType(), buffer.GetUsage(), buffer.GetFormat(), buffer.GetPool(),
            std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.GetLength())};
}

cGraphicsBuffer* RestoreBuffer(cGraphicsDevice& device, const sBufferCopy& copy, HRESULT* result) {
    cGraphicsBuffer* buffer = nullptr;
    const uint32_t length = static_cast<uint32_t>(copy.data.size());
    const HRESULT made = copy.type == D3DRTYPE_VERTEXBUFFER
                             ? device.CreateVertexBuffer(length, copy.usage, copy.format, copy.pool, &buffer)
                             : device.CreateIndexBuffer(length, copy.usage, copy.format, copy.pool, &buffer);
    if (result) *result = made;
    if (!Succeeded(made)) return nullptr;
    void* data = nullptr;
    if (Succeeded(buffer->Lock(0, 0, &data))) {
        std::memcpy(data, copy.data.data(), copy.data.size());
        buffer->Unlock();
    }
    return buffer;
}
