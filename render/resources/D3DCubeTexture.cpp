#include "render/resources/D3DCubeTexture.h"

#include "render/Renderer.h"
#include "render/resources/TextureLoader.h"

using namespace platform;

cD3DCubeTexture::cD3DCubeTexture(const cString& name, cGraphicsTexture* made, uint32_t flags)
    : cCubeTexture(name, made, flags), image(&CreateCubeTextureFromFileInMemory) {
    if (!made) return;
    edgeLength = made->GetDesc().Width;
    usage = made->GetDesc().Usage;
}

cD3DCubeTexture* cD3DCubeTexture::LoadFromMemory(cGraphicsDevice& device, const cString& name, cMemoryFile* file,
                                                 HRESULT* result, std::string* error) {
    cKeptImage image(&CreateCubeTextureFromFileInMemory);
    cGraphicsTexture* made = image.Load(device, file, result, error);
    if (!made) return nullptr;
    auto* texture = new cD3DCubeTexture(name, made, 0);
    made->Release(); // the texture holds its own reference
    texture->image = image;
    return texture;
}

void cD3DCubeTexture::Reload() {
    // A file that no longer decodes leaves the old image in place.
    cGraphicsTexture* made = image.Reload(name);
    if (!made) return;
    AdoptDeviceTexture(made);
    edgeLength = texture->GetDesc().Width;
}

bool cD3DCubeTexture::Save(const cString& fileName, int32_t imageFormat) {
    cGraphicsSurface* face = texture ? texture->PeekFace(0, 0) : nullptr;
    if (!face) return false;
    cD3DSurface surface(face, flags, 0);
    const bool saved = surface.Save(fileName, imageFormat);
    surface.OnDeviceLost();
    return saved;
}

cSurface* cD3DCubeTexture::GetFaceSurface(uint32_t level, uint32_t face) {
    cGraphicsSurface* deviceSurface = texture ? texture->GetCubeMapSurface(face, level) : nullptr;
    if (!deviceSurface) return nullptr;
    auto* made = new cD3DSurface(deviceSurface, flags, 0);
    deviceSurface->Release();
    return made;
}

void cD3DCubeTexture::ReleaseDeviceTexture() {
    AdoptDeviceTexture(nullptr);
}

void cD3DCubeTexture::RestoreFromImage(cGraphicsDevice& device) {
    if (texture) return;
    if (cGraphicsTexture* made = image.Restore(device)) AdoptDeviceTexture(made);
}

bool cD3DCubeTexture::RecreateDeviceObject(cGraphicsDevice& device) {
    if (texture) return true;
    if (image.IsKept()) {
        RestoreFromImage(device);
    } else if (edgeLength != 0) {
        // Made in code: back at its size, empty.
        cGraphicsTexture* made = nullptr;
        if (Succeeded(device.CreateCubeTexture(edgeLength, levelCount, usage, format, pool, &made)))
            AdoptDeviceTexture(made);
    }
    return texture != nullptr;
}
