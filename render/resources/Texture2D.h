#pragma once
// The interface of 2D textures: level surfaces, locking, sizes and saving.
#include "render/Surface.h"
#include "render/Texture.h"

class cTexture2D : public cTexture {
public:
    using cTexture::cTexture;

    int32_t GetKind() const override { return kKind2D; }
    // A surface of the level with a reference for the caller, or null past the last level.
    virtual cSurface* GetSurfaceLevel(uint32_t level) = 0;
    // True whatever the device answers: callers check the locked pointer.
    virtual bool LockRect(uint32_t level, D3DLOCKED_RECT& locked, const RECT* rect, uint32_t lockFlags) = 0;
    virtual void UnlockRect(uint32_t level) = 0;
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;
    virtual uint32_t GetDepth() const = 0;
    // The size the texture was asked to have.
    virtual uint32_t GetImageWidth() const { return GetWidth(); }
    virtual uint32_t GetImageHeight() const { return GetHeight(); }
    // Writes level 0 in an image format of cSurface::Save.
    virtual bool Save(const cString& fileName, int32_t imageFormat) = 0;
};
