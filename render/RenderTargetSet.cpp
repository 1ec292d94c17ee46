#include "render/RenderTargetSet.h"

cRenderTargetSet::~cRenderTargetSet() {
    for (cSurface*& target : colour)
        ReleaseRef(target);
    ReleaseRef(depthStencil);
}

void cRenderTargetSet::SetRenderTarget(int32_t slot, cSurface* target) {
    if (slot >= 0 && slot < kSlots) SetRef(colour[slot], target);
}
