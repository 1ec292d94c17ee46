#include "render/post/PostEffectTarget.h"

#include "render/Renderer.h"
#include "render/ResourceFlags.h"
#include "render/Surface.h"
#include "render/post/PostEffectDeviceNumbers.h"
#include "render/resources/D3DTexture2D.h"

namespace {
using post_effect::kRenderTargetUsage;
}

cPostEffectTarget* cPostEffectTarget::Create(uint32_t width, uint32_t height, uint32_t format, uint32_t multisampleType,
                                             bool separateSurface, cSurface* shared) {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || width == 0 || height == 0) return nullptr;
    cD3DTexture2D* texture = renderer->CreateTexture(width, height, 1, format, kRenderTargetUsage);
    if (!texture) return nullptr;
    auto* target = new cPostEffectTarget();
    target->texture = texture;
    target->separate = separateSurface;
    if (separateSurface) {
        target->level0 = texture->GetSurfaceLevel(0);
        if (shared)
            SetRef(target->surface, shared);
        else
            target->surface = renderer->CreateRenderTargetSurface(width, height, format, multisampleType);
    } else {
        target->surface = texture->GetSurfaceLevel(0);
    }
    target->ClearTexture();
    return target;
}

cPostEffectTarget::~cPostEffectTarget() {
    ReleaseRef(level0);
    ReleaseRef(surface);
    ReleaseRef(texture);
}

uint32_t cPostEffectTarget::GetWidth() const {
    return texture ? texture->GetWidth() : 0;
}

uint32_t cPostEffectTarget::GetHeight() const {
    return texture ? texture->GetHeight() : 0;
}

void cPostEffectTarget::Resolve() {
    if (!separate || !surface || !level0 || surface == level0) return;
    if (auto* destination = dynamic_cast<cD3DSurface*>(level0)) destination->StretchFrom(*surface);
}

void cPostEffectTarget::SetMultisample(uint32_t type) {
    auto* own = separate ? dynamic_cast<cD3DSurface*>(surface) : nullptr;
    if (!own || own->GetMultiSampleType() == type) return;
    own->SetMultiSampleType(type);
    ClearTexture();
}

void cPostEffectTarget::ClearTexture() {
    cRenderer* renderer = cRenderer::Instance();
    cSurface* level = separate ? level0 : surface;
    if (!renderer || !level) return;
    const uint32_t zero = 0;
    renderer->ColorFill(level, &zero);
}
