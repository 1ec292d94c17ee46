#include "render/resources/D3DCubeTexture.h"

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

cD3DCubeTexture::cD3DCubeTexture(const cString& name, cGraphicsTexture* made, uint32_t flags)
    : cCubeTexture(name, made, flags) {
    if (!made) return;
    edgeLength = made->GetDesc().Width;
    usage = made->GetDesc().Usage;
}

cD3DCubeTexture* cD3DCubeTexture::LoadFromMemory(cGraphicsDevice& device, const cString& name, cMemoryFile* file,
                                                 HRESULT* result, std::string* error) {
    if (result) *result = D3DERR_INVALIDCALL;
    if (!file || !file->Buffer()) return nullptr;
    cGraphicsTexture* made = nullptr;
    const HRESULT created = CreateCubeTextureFromFileInMemory(device, BytesOf(*file), D3DPOOL_MANAGED, &made, error);
    if (result) *result = created;
    if (!Succeeded(created) || !made) return nullptr;
    auto* texture = new cD3DCubeTexture(name, made, 0);
    made->Release(); // the texture holds its own reference
    texture->dataSize = static_cast<uint32_t>(file->Buffer()->Size());
    texture->keptImage.Assign(file);
    return texture;
}

void cD3DCubeTexture::Reload() {
    cRefPtr<cMemoryFile> file;
    file.Attach(ReadTextureFile(name));
    cGraphicsDevice* device = CurrentDevice();
    if (!file || !device) return;
    cGraphicsTexture* made = nullptr;
    // A file that no longer decodes leaves the old image in place.
    if (!Succeeded(CreateCubeTextureFromFileInMemory(*device, BytesOf(*file), D3DPOOL_MANAGED, &made)) || !made) return;
    AdoptDeviceTexture(made);
    edgeLength = texture->GetDesc().Width;
    dataSize = static_cast<uint32_t>(file->Buffer()->Size());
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
    if (texture) texture->Release();
    texture = nullptr;
}

void cD3DCubeTexture::RestoreFromImage(cGraphicsDevice& device) {
    if (texture || !keptImage) return;
    cGraphicsTexture* made = nullptr;
    if (Succeeded(CreateCubeTextureFromFileInMemory(device, BytesOf(*keptImage), D3DPOOL_MANAGED, &made)))
        AdoptDeviceTexture(made);
}

bool cD3DCubeTexture::RecreateDeviceObject(cGraphicsDevice& device) {
    if (texture) return true;
    if (keptImage) {
        RestoreFromImage(device);
    } else if (edgeLength != 0) {
        // Made in code: back at its size, empty.
        cGraphicsTexture* made = nullptr;
        if (Succeeded(device.CreateCubeTexture(edgeLength, levelCount, usage, format, pool, &made)))
            AdoptDeviceTexture(made);
    }
    return texture != nullptr;
}
