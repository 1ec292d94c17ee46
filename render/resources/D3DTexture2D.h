#pragma once
// The 2D texture over a texture of the device layer.
//
// A texture loaded from a file keeps the whole file in memory, so that a re-created device gets
// the texture back without reading the disk. A texture made in code is made again, empty, after
// a reset when it lives in the default pool (render targets); a managed one keeps its contents.
// Level surfaces of textures whose creation flags name the default or system-memory pool are
// made once and cached: they follow the texture through a reset.
#include "core/pool/PoolAllocator.h"
#include "files/MemoryFile.h"
#include "render/resources/Texture2D.h"

#include <string>
#include <utility>
#include <vector>

class cD3DTexture2D : public cTexture2D, public cPooledObject<cD3DTexture2D, 32> {
public:
    // A texture loaded from a file, of the size it was asked to have (see LoadFromMemory).
    cD3DTexture2D(const cString& name, platform::cGraphicsTexture* texture, uint32_t imageWidth, uint32_t imageHeight,
                  uint32_t flags);
    // A texture made in code, of the size its maker gave.
    cD3DTexture2D(platform::cGraphicsTexture* texture, uint32_t width, uint32_t height, uint32_t flags);
    ~cD3DTexture2D() override;

    // Loads a texture from a whole DDS or TGA file held in file, reduced by the detail shift (see
    // render/resources/TextureDetail.h), and keeps the file. Null, with the reason in error, for a
    // file the decoder refuses or a device that refuses the texture; *result holds the decoder's
    // or the device's answer.
    static cD3DTexture2D* LoadFromMemory(platform::cGraphicsDevice& device, const cString& name, cMemoryFile* file,
                                         uint32_t detailShift, HRESULT* result = nullptr, std::string* error = nullptr);

    // Reads the file again through the file system, at the renderer's detail shift. A file that
    // cannot be opened or decoded leaves the texture as it was. The texture stays where it is
    // listed: the caller may be walking those lists.
    void Reload() override;
    uint32_t GetDataSize() const override { return dataSize; }

    cSurface* GetSurfaceLevel(uint32_t level) override;
    bool LockRect(uint32_t level, D3DLOCKED_RECT& locked, const RECT* rect, uint32_t lockFlags) override;
    void UnlockRect(uint32_t level) override;
    uint32_t GetWidth() const override { return width; }
    uint32_t GetHeight() const override { return height; }
    uint32_t GetDepth() const override { return 0; }
    uint32_t GetImageWidth() const override { return imageWidth; }
    uint32_t GetImageHeight() const override { return imageHeight; }
    bool Save(const cString& fileName, int32_t imageFormat) override;

    // Releases the cached level surfaces' device surfaces, then the device texture.
    void OnDeviceLost() override;
    // Makes the device texture again at the width and height fields, and hands each cached level
    // surface its new level.
    void OnDeviceReset(platform::cGraphicsDevice& device) override;
    void ReleaseDeviceTexture() override { OnDeviceLost(); }
    void RestoreFromImage(platform::cGraphicsDevice& device) override;

    void ReleaseDeviceObject() override;
    bool RecreateDeviceObject(platform::cGraphicsDevice& device) override;
    bool IsDefaultPool() const override;

    // Sets the width and height only: the device texture takes the size at the next reset.
    void SetSize(uint32_t newWidth, uint32_t newHeight) {
        width = newWidth;
        height = newHeight;
    }
    uint32_t GetRestoreLevels() const { return restoreLevels; }
    cMemoryFile* GetKeptImage() const { return keptImage.Get(); }

private:
    // Hands each cached level surface its level of the device texture.
    void AttachLevelSurfaces();

    uint32_t dataSize = 0;
    uint32_t width = 0, height = 0;
    uint32_t imageWidth = 0, imageHeight = 0;
    // The level count asked of the decoder when the file is decoded again (0: the whole chain).
    uint32_t restoreLevels = 0;
    uint32_t usage = 0;
    std::vector<std::pair<uint32_t, cRefPtr<cD3DSurface>>> levelSurfaces;
    cRefPtr<cMemoryFile> keptImage;
};
