#include "render/resources/D3DVolumeTexture.h"

#include "render/Renderer.h"
#include "render/resources/TextureLoader.h"

#include <span>

using namespace platform;

namespace {

std::span<const uint8_t> BytesOf(cMemoryFile& file) {
    cByteBuffer* buffer = file.Buffer();
    return {buffer->Data(), static_cast<size_t>(buffer->Size())};
}

cGraphicsDevice* CurrentDevice() {
    cRenderer* renderer = cRenderer::Instance();
    return renderer ? renderer->GetDevice() : nullptr;
}

} // namespace

cD3DVolumeTexture::cD3DVolumeTexture(const cString& name, cGraphicsTexture* made, uint32_t flags)
    : cVolumeTexture(name, made, flags) {
    if (made) usage = made->GetDesc().Usage;
    ReadSizes();
}

void cD3DVolumeTexture::ReadSizes() {
    if (!texture) return;
    width = texture->GetDesc().Width;
    height = texture->GetDesc().Height;
    depth = texture->GetDepth();
}

cD3DVolumeTexture* cD3DVolumeTexture::LoadFromMemory(cGraphicsDevice& device, const cString& name, cMemoryFile* file,
                                                     HRESULT* result, std::string* error) {
    if (result) *result = D3DERR_INVALIDCALL;
    if (!file || !file->Buffer()) return nullptr;
    cGraphicsTexture* made = nullptr;
    const HRESULT created = CreateVolumeTextureFromFileInMemory(device, BytesOf(*file), D3DPOOL_MANAGED, &made, error);
    if (result) *result = created;
    if (!Succeeded(created) || !made) return nullptr;
    auto* texture = new cD3DVolumeTexture(name, made, 0);
    made->Release(); // the texture holds its own reference
    texture->dataSize = static_cast<uint32_t>(file->Buffer()->Size());
    texture->keptImage.Assign(file);
    return texture;
}

void cD3DVolumeTexture::Reload() {
    cRefPtr<cMemoryFile> file;
    file.Attach(ReadTextureFile(name));
    cGraphicsDevice* device = CurrentDevice();
    if (!file || !device) return;
    cGraphicsTexture* made = nullptr;
    // A file that no longer decodes leaves the old image in place.
    if (!Succeeded(CreateVolumeTextureFromFileInMemory(*device, BytesOf(*file), D3DPOOL_MANAGED, &made)) || !made)
        return;
    AdoptDeviceTexture(made);
    ReadSizes();
    dataSize = static_cast<uint32_t>(file->Buffer()->Size());
}

bool cD3DVolumeTexture::LockBox(uint32_t level, D3DLOCKED_BOX& locked, uint32_t lockFlags) {
    locked = {};
    if (texture) texture->LockBox(level, locked, lockFlags);
    return true;
}

void cD3DVolumeTexture::UnlockBox(uint32_t level) {
    if (texture) texture->UnlockBox(level);
}

void cD3DVolumeTexture::ReleaseDeviceTexture() {
    if (texture) texture->Release();
    texture = nullptr;
}

void cD3DVolumeTexture::RestoreFromImage(cGraphicsDevice& device) {
    if (texture || !keptImage) return;
    cGraphicsTexture* made = nullptr;
    if (Succeeded(CreateVolumeTextureFromFileInMemory(device, BytesOf(*keptImage), D3DPOOL_MANAGED, &made)))
        AdoptDeviceTexture(made);
}

bool cD3DVolumeTexture::RecreateDeviceObject(cGraphicsDevice& device) {
    if (texture) return true;
    if (keptImage) {
        RestoreFromImage(device);
    } else if (width != 0) {
        // Made in code: back at its size, empty.
        cGraphicsTexture* made = nullptr;
        if (Succeeded(device.CreateVolumeTexture(width, height, depth, levelCount, usage, format, pool, &made)))
            AdoptDeviceTexture(made);
    }
    return texture != nullptr;
}
