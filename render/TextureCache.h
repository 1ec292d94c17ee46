#pragma once
// The renderer's textures by file name. A name whose file is missing resolves to "error.tga" (set
// up on first use and held by the cache), so that the missing name becomes one of the error
// texture's aliases and costs one file search only once. Loading reads the whole file and makes a
// managed texture of it, smaller by the renderer's detail reduction where the file has mips.
//
// The entries are weak: a texture's first reference goes to its first caller, and the texture
// drops its entry when its last reference goes.
#include "render/NamedResourceCache.h"

#include <cstdint>

class cRenderer;
class cMemoryFile;
class cTexture;

class cTextureCache : public cNamedResourceCache {
public:
    static constexpr const char* kErrorName = "error.tga";
    using LoadedCallback = void (*)(cTexture* texture);

    explicit cTextureCache(cRenderer& renderer) : cNamedResourceCache(false), renderer(renderer) {}
    // Releases the error texture; textures still held elsewhere no longer report to the cache.
    ~cTextureCache() override;

    // The texture of the name with a reference for the caller; a missing file gives the error
    // texture. Without create, a file that was never loaded gives null.
    cTexture* GetTexture(const cString& name, LoadedCallback loaded, bool create);

    cString ResolveName(const cString& name, const cString& argument) override;
    cRefCounted* Create(const cString& canonicalName, const cString& argument, uint32_t& size) override;
    // A texture removed by name no longer reports to the cache.
    void Forget(cRefCounted* texture) override;

    // Whether the detail reduction applies to a texture of that name (its file having mips).
    static bool IsReducible(const cString& name);
    // A texture of the file's kind (2D, cube or volume) from the whole file, which the texture
    // keeps; null for a file the loader refuses. A device refusal other than lack of memory
    // re-creates the device and tries once more.
    cTexture* LoadTexture(const cString& name, cMemoryFile* file);

private:
    cRenderer& renderer;
    bool errorSetUp = false;
    cTexture* errorTexture = nullptr; // one reference of the cache's own
    LoadedCallback pendingCallback = nullptr;
};
