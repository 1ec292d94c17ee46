#include "render/resources/D3DVolumeTexture.h"

#include "render/Renderer.h"
#include "render/resources/TextureLoader.h"

using namespace platform;

cD3DVolumeTexture::cD3DVolumeTexture(const cString& name, cGraphicsTexture* made, uint32_t flags)
    : cVolumeTexture(name, made, flags), image(&CreateVolumeTextureFromFileInMemory) {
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
    cKeptImage image(&CreateVolumeTextureFromFileInMemory);
    cGraphicsTexture* made = image.Load(device, file, result, error);
    if (!made) return nullptr;
    auto* texture = new cD3DVolumeTexture(name, made, 0);
    made->Release(); // the texture holds its own reference
    texture->image = image;
    return texture;
}

void cD3DVolumeTexture::Reload() {
    // A file that no longer decodes leaves the old image in place.
    cGraphicsTexture* made = image.Reload(name);
    if (!made) return;
    AdoptDeviceTexture(made);
    ReadSizes();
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
    AdoptDeviceTexture(nullptr);
}

void cD3DVolumeTexture::RestoreFromImage(cGraphicsDevice& device) {
    if (texture) return;
    if (cGraphicsTexture* made = image.Restore(device)) AdoptDeviceTexture(made);
}

bool cD3DVolumeTexture::RecreateDeviceObject(cGraphicsDevice& device) {
    if (texture) return true;
    if (image.IsKept()) {
        RestoreFromImage(device);
    } else if (width != 0) {
        // Made in code: back at its size, empty.
        cGraphicsTexture* made = nullptr;
        if (Succeeded(device.CreateVolumeTexture(width, height, depth, levelCount, usage, format, pool, &made)))
            AdoptDeviceTexture(made);
    }
    return texture != nullptr;
}
