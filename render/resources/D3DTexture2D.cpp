#include "render/resources/D3DTexture2D.h"

#include "files/FileArchive.h"
#include "files/FileSystem.h"
#include "render/Renderer.h"
#include "render/resources/TextureDetail.h"
#include "render/resources/TextureLoader.h"

#include <span>

using namespace platform;

namespace {

std::span<const uint8_t> BytesOf(cMemoryFile& file) {
    cByteBuffer* buffer = file.Buffer();
    return {buffer->Data(), static_cast<size_t>(buffer->Size())};
}

struct sDecoded {
    cGraphicsTexture* texture = nullptr;
    sTextureRequest request;
    HRESULT result = D3D_OK;
};

// Decodes a whole file as the loader and Reload do: at the detail shift, into the managed pool.
sDecoded Decode(cGraphicsDevice& device, const cString& name, cMemoryFile& file, uint32_t detailShift,
                std::string* error) {
    sDecoded decoded;
    const std::span<const uint8_t> bytes = BytesOf(file);
    sImageInfo info;
    if (!GetImageInfoFromFileInMemory(bytes, info, error)) {
        decoded.result = D3DERR_INVALIDCALL;
        return decoded;
    }
    decoded.request = ReduceTextureDetail(name, info.width, info.height, info.levels, detailShift);
    decoded.result = CreateTextureFromFileInMemory(device, bytes, decoded.request.width, decoded.request.height,
                                                   decoded.request.levels, D3DPOOL_MANAGED, &decoded.texture, error);
    if (!Succeeded(decoded.result)) decoded.texture = nullptr;
    return decoded;
}

} // namespace

cD3DTexture2D::cD3DTexture2D(const cString& name, cGraphicsTexture* made, uint32_t imageWidth, uint32_t imageHeight,
                             uint32_t flags)
    : cTexture2D(name, made, flags), imageWidth(imageWidth), imageHeight(imageHeight) {
    if (!made) return;
    width = made->GetDesc().Width;
    height = made->GetDesc().Height;
    usage = made->GetDesc().Usage;
}

cD3DTexture2D::cD3DTexture2D(cGraphicsTexture* made, uint32_t width, uint32_t height, uint32_t flags)
    : cTexture2D(made, flags), width(width), height(height), imageWidth(width), imageHeight(height) {
    if (made) usage = made->GetDesc().Usage;
}

cD3DTexture2D::~cD3DTexture2D() {
    // The cached surfaces may outlive the texture in their holders' hands; they keep their level.
    levelSurfaces.clear();
}

cD3DTexture2D* cD3DTexture2D::LoadFromMemory(cGraphicsDevice& device, const cString& name, cMemoryFile* file,
                                             uint32_t detailShift, HRESULT* result, std::string* error) {
    if (result) *result = D3DERR_INVALIDCALL;
    if (!file || !file->Buffer()) return nullptr;
    sDecoded decoded = Decode(device, name, *file, detailShift, error);
    if (result) *result = decoded.result;
    if (!decoded.texture) return nullptr;
    auto* made = new cD3DTexture2D(name, decoded.texture, decoded.request.imageWidth, decoded.request.imageHeight, 0);
    decoded.texture->Release(); // the texture holds its own reference
    made->dataSize = static_cast<uint32_t>(file->Buffer()->Size());
    made->restoreLevels = decoded.request.levels;
    made->keptImage.Assign(file);
    return made;
}

void cD3DTexture2D::Reload() {
    cFileSystem* files = GetFileSystem();
    cRenderer* renderer = cRenderer::Instance();
    cGraphicsDevice* device = renderer ? renderer->GetDevice() : nullptr;
    if (!files || !device || name.Length() == 0) return;
    cRefPtr<cFile> opened;
    opened.Attach(files->OpenFile(name, cFileArchive::kModeRead));
    if (!opened || !opened->IsValid()) return;
    cRefPtr<cMemoryFile> file;
    file.Attach(LoadToMemoryFile(opened.Get()));
    if (!file) return;
    // A file that no longer decodes leaves the old image in place.
    sDecoded decoded = Decode(*device, name, *file, renderer->GetTextureDetailShift(), nullptr);
    if (!decoded.texture) return;
    for (auto& [level, surface] : levelSurfaces)
        surface->OnDeviceLost();
    AdoptDeviceTexture(decoded.texture);
    AttachLevelSurfaces();
    dataSize = static_cast<uint32_t>(file->Buffer()->Size());
    width = texture->GetDesc().Width;
    height = texture->GetDesc().Height;
    imageWidth = decoded.request.imageWidth;
    imageHeight = decoded.request.imageHeight;
}

cSurface* cD3DTexture2D::GetSurfaceLevel(uint32_t level) {
    for (auto& [cachedLevel, surface] : levelSurfaces)
        if (cachedLevel == level) {
            surface->AddRef();
            return surface.Get();
        }
    if (!texture || level >= texture->GetLevelCount()) return nullptr;
    cGraphicsSurface* deviceSurface = texture->GetSurfaceLevel(level);
    auto* made = new cD3DSurface(deviceSurface, flags, static_cast<uint8_t>(flags >> 8 & 1));
    deviceSurface->Release();
    // Managed and scratch levels (bit 0 of the pool) stay what they are across a reset: no cache.
    if (flags & 1) return made;
    levelSurfaces.emplace_back(level, cRefPtr<cD3DSurface>(made));
    return made;
}

bool cD3DTexture2D::LockRect(uint32_t level, D3DLOCKED_RECT& locked, const RECT* rect, uint32_t lockFlags) {
    locked = {};
    cGraphicsSurface* surface = texture ? texture->PeekLevel(level) : nullptr;
    if (!surface || !Succeeded(surface->LockRect(locked, lockFlags))) return true;
    const uint32_t bits = GetFormatBitsPerPixel(surface->GetDesc().Format);
    if (rect && rect->left >= 0 && rect->top >= 0 && bits >= 8 && !IsBlockFormat(surface->GetDesc().Format))
        locked.pBits = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(rect->top) * locked.Pitch +
                       static_cast<size_t>(rect->left) * (bits / 8);
    return true;
}

void cD3DTexture2D::UnlockRect(uint32_t level) {
    if (cGraphicsSurface* surface = texture ? texture->PeekLevel(level) : nullptr) surface->UnlockRect();
}

bool cD3DTexture2D::Save(const cString& fileName, int32_t imageFormat) {
    cGraphicsSurface* level = texture ? texture->PeekLevel(0) : nullptr;
    if (!level) return false;
    cD3DSurface surface(level, flags, 0);
    const bool saved = surface.Save(fileName, imageFormat);
    surface.OnDeviceLost();
    return saved;
}

void cD3DTexture2D::AttachLevelSurfaces() {
    if (!texture) return;
    for (auto& [level, surface] : levelSurfaces)
        if (cGraphicsSurface* deviceSurface = texture->GetSurfaceLevel(level)) {
            surface->SetSurface(deviceSurface);
            deviceSurface->Release();
        }
}

void cD3DTexture2D::OnDeviceLost() {
    for (auto& [level, surface] : levelSurfaces)
        surface->OnDeviceLost();
    if (texture) texture->Release();
    texture = nullptr;
}

void cD3DTexture2D::OnDeviceReset(cGraphicsDevice& device) {
    if (texture) return;
    cGraphicsTexture* made = nullptr;
    if (!Succeeded(device.CreateTexture(width, height, levelCount, usage, format, pool, &made))) return;
    AdoptDeviceTexture(made);
    AttachLevelSurfaces();
}

void cD3DTexture2D::RestoreFromImage(cGraphicsDevice& device) {
    if (texture || !keptImage) return;
    cGraphicsTexture* made = nullptr;
    if (!Succeeded(CreateTextureFromFileInMemory(device, BytesOf(*keptImage), width, height, restoreLevels,
                                                 D3DPOOL_MANAGED, &made)))
        return;
    AdoptDeviceTexture(made);
    // Surfaces handed out for its levels keep working on the new device.
    AttachLevelSurfaces();
}

// A loaded texture comes back from its file; a default-pool one is made again empty; any other
// keeps a copy of its levels.
void cD3DTexture2D::ReleaseDeviceObject() {
    if (keptImage) {
        ReleaseDeviceTexture();
    } else if (IsDefaultPool()) {
        OnDeviceLost();
    } else {
        for (auto& [level, surface] : levelSurfaces)
            surface->OnDeviceLost();
        cTexture::ReleaseDeviceObject();
    }
}

bool cD3DTexture2D::RecreateDeviceObject(cGraphicsDevice& device) {
    if (texture) return true;
    if (keptImage) {
        RestoreFromImage(device);
    } else if (IsDefaultPool()) {
        OnDeviceReset(device);
    } else {
        if (!cTexture::RecreateDeviceObject(device)) return false;
        AttachLevelSurfaces();
        return true;
    }
    return texture != nullptr;
}

bool cD3DTexture2D::IsDefaultPool() const {
    return !keptImage && cTexture::IsDefaultPool();
}
