#pragma once
// The cube texture over a texture of the device layer. Loaded from a DDS file it keeps the whole
// file in memory and comes back from it when the device is re-created; made in code it is made
// again empty at its size. A reset does not touch it.
#include "core/pool/PoolAllocator.h"
#include "files/MemoryFile.h"
#include "render/resources/CubeTexture.h"
#include "render/resources/KeptImage.h"

#include <string>

class cD3DCubeTexture : public cCubeTexture, public cPooledObject<cD3DCubeTexture, 32> {
public:
    // Loaded from a file of the name (the texture takes a reference of its own to texture), or
    // made in code (empty name).
    cD3DCubeTexture(const cString& name, platform::cGraphicsTexture* texture, uint32_t flags);
    cD3DCubeTexture(platform::cGraphicsTexture* texture, uint32_t flags) : cD3DCubeTexture(cString(), texture, flags) {}

    // A cube texture of a whole DDS cube-map file, which it keeps. Null, with the reason in error,
    // for a file the decoder refuses or a device that refuses the texture; *result holds the
    // decoder's or the device's answer.
    static cD3DCubeTexture* LoadFromMemory(platform::cGraphicsDevice& device, const cString& name, cMemoryFile* file,
                                           HRESULT* result = nullptr, std::string* error = nullptr);

    void Reload() override;
    uint32_t GetDataSize() const override { return image.GetDataSize(); }
    bool Save(const cString& fileName, int32_t imageFormat) override;
    cSurface* GetFaceSurface(uint32_t level, uint32_t face) override;
    uint32_t GetEdgeLength() const override { return edgeLength; }
    uint32_t GetHeight() const override { return edgeLength; }

    void ReleaseDeviceTexture() override;
    void RestoreFromImage(platform::cGraphicsDevice& device) override;
    void ReleaseDeviceObject() override { ReleaseDeviceTexture(); }
    bool RecreateDeviceObject(platform::cGraphicsDevice& device) override;
    bool IsDefaultPool() const override { return false; }

private:
    uint32_t edgeLength = 0;
    uint32_t usage = 0;
    cKeptImage image;
};
