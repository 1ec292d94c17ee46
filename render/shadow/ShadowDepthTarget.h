#pragma once
// The one pair of textures every shadow-buffer pass of the process renders into: a colour render
// target and a depth texture of the same size, which shadow receivers sample. Each pass draws its
// four splits into the four quarters of it.
//
// The application's Init makes it with 4096 x 4096 ("HiResShadow") or 2048 x 2048 texels; the
// textures themselves come with the first 3D scene (CreateTextures, once). The formats are chosen
// here: nothing below pixel shaders 2.0; else the depth format "DF16" when the device has it as a
// depth-stencil texture, then D16 (UsesD16Depth), each with an R5G6B5 colour target; else nothing.
// Without formats or textures the target is never active, and the passes draw nothing.
#include "core/RegisteredSingleton.h"

#include <cstdint>

class cD3DTexture2D;
class cSurface;

class cShadowDepthTarget : public cRegisteredSingleton<cShadowDepthTarget> {
public:
    // Shadows need pixel shaders 2.0.
    static constexpr uint32_t kMinPixelShaderVersion = 0x200;
    // The size of both textures when shadows are off as the first scene is set up.
    static constexpr uint32_t kDisabledSize = 8;

    // Chooses the formats from the renderer's device (none without a renderer).
    cShadowDepthTarget(uint32_t width, uint32_t height);
    ~cShadowDepthTarget() override;
    cShadowDepthTarget(const cShadowDepthTarget&) = delete;
    cShadowDepthTarget& operator=(const cShadowDepthTarget&) = delete;

    // Only the first call does anything, whatever its argument: it switches shadows on or off and
    // makes both textures, full size when on, 8 x 8 when off.
    virtual void CreateTextures(bool enabled);
    // Switches shadows on or off; with textures, their stored size follows (full or 8 x 8).
    virtual void SetEnabled(bool enabled);

    // Shadows are on and both textures exist: every shadow operation tests this first.
    bool IsActive() const { return enabled && created; }
    bool IsEnabled() const { return enabled; }
    bool IsCreated() const { return created; }
    bool IsInitialised() const { return initialised; }
    // The depth texture has the D16 fallback format (receivers then sample it differently).
    bool UsesD16Depth() const { return usesD16Depth; }

    // The size every pass uses for its viewports and texture matrices, whatever the textures'.
    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    // 0 when shadows are unsupported, else 23 (R5G6B5).
    uint32_t GetColorFormat() const { return colourFormat; }
    // 0, the FourCC "DF16" or 80 (D16).
    uint32_t GetDepthFormat() const { return depthFormat; }

    // Not counted; null until the textures exist.
    cD3DTexture2D* GetColorTexture() const { return colourTexture; }
    cD3DTexture2D* GetDepthTexture() const { return depthTexture; }
    cSurface* GetColorSurface() const { return colourSurface; }
    cSurface* GetDepthSurface() const { return depthSurface; }

private:
    void ChooseFormats();

    uint32_t width;
    uint32_t height;
    bool enabled = false;
    bool created = false;
    bool usesD16Depth = false;
    cD3DTexture2D* colourTexture = nullptr; // counted
    cSurface* colourSurface = nullptr;      // counted
    cD3DTexture2D* depthTexture = nullptr;  // counted
    cSurface* depthSurface = nullptr;       // counted
    bool initialised = false;
    uint32_t colourFormat = 0;
    uint32_t depthFormat = 0;
};
