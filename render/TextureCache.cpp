#include "render/TextureCache.h"

#include "core/DebugLog.h"
#include "files/FileRef.h"
#include "files/MemoryFile.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/resources/D3DCubeTexture.h"
#include "render/resources/D3DTexture2D.h"
#include "render/resources/D3DVolumeTexture.h"
#include "render/resources/TextureDetail.h"
#include "render/resources/TextureLoader.h"

#include <algorithm>
#include <string>

using namespace platform;

namespace {

bool IsOutOfMemory(HRESULT result) {
    return result == E_OUTOFMEMORY || result == D3DERR_OUTOFVIDEOMEMORY;
}

} // namespace

cTextureCache::~cTextureCache() {
    for (int32_t i = 0; i < Count(); ++i)
        if (cRefCounted* texture = Item(i)) static_cast<cTexture*>(texture)->SetCache(nullptr);
    if (errorTexture) {
        errorTexture->SetCache(nullptr);
        ReleaseRef(errorTexture);
    }
}

cTexture* cTextureCache::GetTexture(const cString& name, LoadedCallback loaded, bool create) {
    pendingCallback = loaded;
    cRefCounted* texture = Get(name, cString(), false, create);
    pendingCallback = nullptr;
    return static_cast<cTexture*>(texture);
}

void cTextureCache::Forget(cRefCounted* texture) {
    static_cast<cTexture*>(texture)->SetCache(nullptr);
}

cString cTextureCache::ResolveName(const cString& name, const cString&) {
    if (!errorSetUp) {
        errorSetUp = true;
        // The cache keeps the error texture's first reference as its own.
        errorTexture = static_cast<cTexture*>(Get(cString(kErrorName), cString(), false, true));
    }
    cString found(name);
    cFileSystem* fileSystem = GetFileSystem();
    if (fileSystem && fileSystem->FindFile(found)) return found;
    DebugPrintf("ERROR: TEXTURE NOT FOUND:%s", name.CStr());
    return cString(kErrorName);
}

bool cTextureCache::IsReducible(const cString& name) {
    // One rule for the loader and its callers: the loader's own.
    return !NeverReduced(name);
}

cRefCounted* cTextureCache::Create(const cString& canonicalName, const cString&, uint32_t& size) {
    cDeviceLockGuard guard(renderer);
    size = 0;
    cFileRef file(canonicalName, cFileArchive::kModeRead);
    if (!file) return nullptr;
    cRefPtr<cMemoryFile> memory;
    memory.Attach(LoadToMemoryFile(file.Get()));
    if (!memory || !memory->Buffer()) return nullptr;
    cTexture* texture = LoadTexture(canonicalName, memory.Get());
    if (!texture) return nullptr;
    size = static_cast<uint32_t>(memory->Buffer()->Size());
    if (pendingCallback) pendingCallback(texture);
    return texture;
}

cTexture* cTextureCache::LoadTexture(const cString& name, cMemoryFile* file) {
    if (!file || !file->Buffer()) return nullptr;
    const cByteBuffer& buffer = *file->Buffer();
    sImageInfo info;
    std::string error;
    if (!GetImageInfoFromFileInMemory({buffer.Data(), static_cast<size_t>(buffer.Size())}, info, &error)) {
        DebugPrintf("ERROR: Texture %s refused: %s", name.CStr(), error.c_str());
        return nullptr;
    }
    cTexture* made = nullptr;
    HRESULT result = D3DERR_NOTAVAILABLE;
    for (int attempt = 0; attempt < 2 && !made; ++attempt) {
        cGraphicsDevice* device = renderer.GetDevice();
        if (!device) break;
        error.clear();
        if (info.resourceType == D3DRTYPE_CUBETEXTURE)
            made = cD3DCubeTexture::LoadFromMemory(*device, name, file, &result, &error);
        else if (info.resourceType == D3DRTYPE_VOLUMETEXTURE)
            made = cD3DVolumeTexture::LoadFromMemory(*device, name, file, &result, &error);
        else
            made =
                cD3DTexture2D::LoadFromMemory(*device, name, file, renderer.GetTextureDetailShift(), &result, &error);
        // A file the loader refuses stays refused on any device; only the device's own failures
        // are worth a new device.
        if (made || !error.empty() || IsOutOfMemory(result) || attempt == 1) break;
        renderer.RecreateDevice();
    }
    if (!made) {
        DebugPrintf("ERROR: Texture %s could not be made (0x%08X) %s", name.CStr(), static_cast<uint32_t>(result),
                    error.c_str());
        return nullptr;
    }
    made->SetCache(this);
    return made;
}
