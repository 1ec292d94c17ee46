#pragma once
// The surfaces of the renderer. cSurface is what callers hold: one device surface (an off-screen
// plain surface, a render target, a depth-stencil surface, the back buffer, or one level of a
// texture) with the engine's creation flags (0x10 render target, 0x100 depth-stencil). cD3DSurface
// is the one kind there is, over a surface of the device layer.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/pool/PoolAllocator.h"
#include "platform/graphics/GraphicsDevice.h"

#include <cstdint>

class cSurface : public cRefCounted {
public:
    // Image formats of Save, numbered as the helper library numbers them.
    static constexpr int32_t kImageBmp = 0;
    static constexpr int32_t kImagePng = 3;

    virtual void Reload() {}
    virtual uint32_t GetDataSize() const { return 0; }
    virtual const cString& GetName() const = 0;
    // Holds surface from now on and reads its description; null clears the description and the
    // creation flags.
    virtual void SetSurface(platform::cGraphicsSurface* surface) = 0;
    virtual uint32_t GetFormat() const = 0;
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;
    virtual uint32_t GetMultiSampleType() const = 0;
    virtual bool IsReserved() const { return false; }
    // True whatever the device answers: callers check the locked pointer.
    virtual bool LockRect(D3DLOCKED_RECT& locked, const RECT* rect, uint32_t flags) = 0;
    virtual void UnlockRect() = 0;
    // Writes the surface as a bitmap (kImageBmp) or a PNG file (kImagePng); false when it has no
    // pixels, the format is neither, or the file cannot be written.
    virtual bool Save(const cString& fileName, int32_t imageFormat) = 0;
    // Copies sourceRect of source (null: all of it) into destRect of this surface (null: all of
    // it) without filtering; false when the sizes differ or the formats cannot be converted.
    virtual bool CopyFrom(const cSurface& source, const RECT* sourceRect, const RECT* destRect) = 0;
    // Releases the device surface (device loss).
    virtual void OnDeviceLost() {}
    // Makes the device surface again on device after a reset.
    virtual void OnDeviceReset(platform::cGraphicsDevice&) {}

    virtual platform::cGraphicsSurface* GetDeviceSurface() const = 0;

    // Copies the whole of source into the rectangle (left, top, right, bottom) of this surface,
    // both of 32-bit pixels; parts outside either are skipped.
    void CopyRect(const cSurface& source, int32_t left, int32_t top, int32_t right, int32_t bottom);

    // Two scale factors callers read; the surface itself leaves them at 1.
    float scaleX = 1.0f, scaleY = 1.0f;
};

class cD3DSurface : public cSurface, public cPooledObject<cD3DSurface, 32> {
public:
    // An empty surface that its owner fills later through SetSurface.
    cD3DSurface() = default;
    // Takes a reference of its own on surface (which may be null). depth is 1 for a depth-stencil
    // surface.
    cD3DSurface(platform::cGraphicsSurface* surface, uint32_t flags, uint8_t depth);
    ~cD3DSurface() override;

    const cString& GetName() const override { return name; }
    // Unlike the device's own habit, a surface held before is let go: keeping its reference
    // would leak it.
    void SetSurface(platform::cGraphicsSurface* surface) override;
    uint32_t GetFormat() const override { return format; }
    uint32_t GetWidth() const override { return width; }
    uint32_t GetHeight() const override { return height; }
    uint32_t GetMultiSampleType() const override { return multisampleType; }
    bool LockRect(D3DLOCKED_RECT& locked, const RECT* rect, uint32_t flags) override;
    void UnlockRect() override;
    bool Save(const cString& fileName, int32_t imageFormat) override;
    bool CopyFrom(const cSurface& source, const RECT* sourceRect, const RECT* destRect) override;
    void OnDeviceLost() override;
    // A depth surface becomes a new depth-stencil surface, any other a new render target, at the
    // description's size and format.
    void OnDeviceReset(platform::cGraphicsDevice& device) override;
    platform::cGraphicsSurface* GetDeviceSurface() const override { return surface; }

    // Scales the whole of source into the whole of this surface with linear filtering, on the
    // device (post-processing and the ocean use it); false when the device refuses.
    bool StretchFrom(const cSurface& source);
    // Takes effect when OnDeviceReset makes the surface again.
    void SetMultiSampleType(uint32_t type) { multisampleType = type; }
    uint32_t GetResourceFlags() const { return flags; }
    bool IsDepth() const { return depth != 0; }

private:
    cString name;
    uint32_t format = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t multisampleType = 0;
    uint32_t flags = 0;
    platform::cGraphicsSurface* surface = nullptr;
    uint8_t depth = 0;
};
