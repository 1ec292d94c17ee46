#pragma once
// A surface of the renderer: one device surface (an off-screen plain surface, a render target or
// the back buffer handed over by cRenderer::GetBackBuffer) with the engine's resource flags
// (0x10 render target, 0x100 depth-stencil) and a value of its maker's.
#include "core/RefCounted.h"
#include "core/String.h"
#include "platform/graphics/GraphicsDevice.h"

#include <cstdint>

class cSurface : public cRefCounted {
public:
    // Image formats of Save.
    static constexpr int32_t kImageBmp = 0;

    cSurface() = default;
    // Takes a reference of its own on surface (which may be null).
    cSurface(platform::cGraphicsSurface* surface, uint32_t resourceFlags, uint32_t value);
    ~cSurface() override;

    // Holds surface from now on (a reference of its own) and reads its description. A surface
    // held before is let go: keeping its reference would leak it.
    void Attach(platform::cGraphicsSurface* surface);
    // Gives the device surface up (device loss); the description stays.
    void ReleaseDeviceSurface();

    // Copies the whole of source into the rectangle (left, top, right, bottom) of this surface;
    // a render target is read back through the device first. Parts outside either are skipped.
    void CopyRect(const cSurface& source, int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Writes the surface as a Windows bitmap whatever the name's extension; false when it has no
    // pixels or the file cannot be written.
    bool Save(const cString& fileName, int32_t imageFormat);

    platform::cGraphicsSurface* GetDeviceSurface() const { return surface; }
    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    uint32_t GetFormat() const { return format; }
    uint32_t GetMultisampleType() const { return multisampleType; }
    uint32_t GetResourceFlags() const { return resourceFlags; }
    uint32_t GetValue() const { return value; }

private:
    platform::cGraphicsSurface* surface = nullptr;
    uint32_t resourceFlags = 0;
    uint32_t value = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    uint32_t multisampleType = 0;
};
