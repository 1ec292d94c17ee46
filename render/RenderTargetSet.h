#pragma once
// The surfaces bound together as the current targets of a draw: up to four colour targets, one
// depth-stencil target and whether colour writes convert to sRGB.
#include "core/RefCounted.h"
#include "render/Surface.h"

#include <cstdint>

class cRenderTargetSet : public cRefCounted {
public:
    static constexpr int32_t kSlots = 4;

    cRenderTargetSet() = default;
    ~cRenderTargetSet() override;

    // Counted; slots outside 0 to 3 are ignored (and read as none).
    void SetRenderTarget(int32_t slot, cSurface* target);
    cSurface* GetRenderTarget(int32_t slot) const { return slot >= 0 && slot < kSlots ? colour[slot] : nullptr; }
    void SetDepthStencil(cSurface* target) { SetRef(depthStencil, target); }
    cSurface* GetDepthStencil() const { return depthStencil; }
    void SetSrgbWrite(uint8_t value) { srgbWrite = value; }
    uint8_t GetSrgbWrite() const { return srgbWrite; }

private:
    cSurface* colour[kSlots] = {};
    cSurface* depthStencil = nullptr;
    uint8_t srgbWrite = 0;
};
