#pragma once
// Minimal: the size and format of a surface; it lacks the device surface itself, so copying into it
// and saving it to an image file do nothing (and saving answers false).
//
// A surface of the renderer: an off-screen plain surface, a render target or the back buffer
// handed to it by cRenderer::GetBackBuffer.
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>

class cSurface : public cRefCounted {
public:
    // Image formats of Save.
    static constexpr int32_t kImageBmp = 0;

    cSurface() = default;
    cSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t resourceFlags)
        : width(width), height(height), format(format), resourceFlags(resourceFlags) {}

    // Copies the whole of source into the rectangle (left, top, right, bottom) of this surface.
    void CopyRect(const cSurface& source, int32_t left, int32_t top, int32_t right, int32_t bottom) {}
    bool Save(const cString& fileName, int32_t imageFormat) { return false; }

    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    uint32_t GetFormat() const { return format; }
    uint32_t GetResourceFlags() const { return resourceFlags; }

private:
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    uint32_t resourceFlags = 0;
};
