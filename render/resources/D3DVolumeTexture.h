#pragma once
// The volume texture over a texture of the device layer: kept and made again as cD3DCubeTexture.
#include "core/pool/PoolAllocator.h"
#include "files/MemoryFile.h"
#include "render/resources/KeptImage.h"
#include "render/resources/VolumeTexture.h"

#include <string>

class cD3DVolumeTexture : public cVolumeTexture, public cPooledObject<cD3DVolumeTexture, 32> {
public:
    cD3DVolumeTexture(const cString& name, platform::cGraphicsTexture* texture, uint32_t flags);
    cD3DVolumeTexture(platform::cGraphicsTexture* texture, uint32_t flags)
        : cD3DVolumeTexture(cString(), texture, flags) {}

    // As cD3DCubeTexture's, for a DDS volume file.
    static cD3DVolumeTexture* LoadFromMemory(platform::cGraphicsDevice& device, const cString& name, cMemoryFile* file,
                                             HRESULT* result = nullptr, std::string* error = nullptr);

    void Reload() override;
    uint32_t GetDataSize() const override { return image.GetDataSize(); }
    bool LockBox(uint32_t level, D3DLOCKED_BOX& locked, uint32_t lockFlags) override;
    void UnlockBox(uint32_t level) override;
    uint32_t GetWidth() const override { return width; }
    uint32_t GetHeight() const override { return height; }
    uint32_t GetDepth() const override { return depth; }

    void ReleaseDeviceTexture() override;
    void RestoreFromImage(platform::cGraphicsDevice& device) override;
    void ReleaseDeviceObject() override { ReleaseDeviceTexture(); }
    bool RecreateDeviceObject(platform::cGraphicsDevice& device) override;
    bool IsDefaultPool() const override { return false; }

private:
    void ReadSizes();

    uint32_t width = 0, height = 0, depth = 0;
    uint32_t usage = 0;
    cKeptImage image;
};
