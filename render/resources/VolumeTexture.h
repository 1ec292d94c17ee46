#pragma once
// The interface of volume textures: mip chains of slices.
#include "render/Texture.h"

class cVolumeTexture : public cTexture {
public:
    using cTexture::cTexture;

    int32_t GetKind() const override { return kKindVolume; }
    // True whatever the device answers: callers check the locked pointer.
    virtual bool LockBox(uint32_t level, D3DLOCKED_BOX& locked, uint32_t lockFlags) = 0;
    virtual void UnlockBox(uint32_t level) = 0;
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;
    virtual uint32_t GetDepth() const = 0;
};
