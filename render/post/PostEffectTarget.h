#pragma once
// A render target of a post effect: a one-level render-target texture that later passes sample,
// and the surface drawn into. That surface is the texture's own level 0, or, for a target with a
// separate surface, a surface of its own (given by the caller or made here, possibly multisampled)
// that Resolve copies into the texture.
#include "core/RefCounted.h"

#include <cstdint>

class cD3DTexture2D;
class cSurface;

class cPostEffectTarget : public cRefCounted {
public:
    // A new target (one reference, the caller's), its texture cleared to zero; null without a
    // renderer or when the texture cannot be made. shared is used as the separate surface when
    // given (a reference is taken), else one of the texture's size and format is made.
    static cPostEffectTarget* Create(uint32_t width, uint32_t height, uint32_t format, uint32_t multisampleType,
                                     bool separateSurface, cSurface* shared);
    ~cPostEffectTarget() override;

    cD3DTexture2D* GetTexture() const { return texture; }
    // The surface drawn into.
    cSurface* GetSurface() const { return surface; }
    bool HasSeparateSurface() const { return separate; }
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;

    // With a separate surface, copies it into the texture (linear filtering); otherwise nothing.
    void Resolve();
    // With a separate surface of another multisample type: takes the type and clears the texture.
    void SetMultisample(uint32_t type);
    // Fills the texture with zeros.
    void ClearTexture();

private:
    cPostEffectTarget() = default;

    cD3DTexture2D* texture = nullptr; // counted
    cSurface* surface = nullptr;      // counted
    cSurface* level0 = nullptr;       // counted; with a separate surface only
    bool separate = false;
};
