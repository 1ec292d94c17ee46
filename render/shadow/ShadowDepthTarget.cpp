#include "render/shadow/ShadowDepthTarget.h"

#include "platform/graphics/PixelFormat.h"
#include "render/Renderer.h"
#include "render/ResourceFlags.h"
#include "render/Surface.h"
#include "render/resources/D3DTexture2D.h"

using namespace platform;

cShadowDepthTarget::cShadowDepthTarget(uint32_t width, uint32_t height) : width(width), height(height) {
    ChooseFormats();
}

cShadowDepthTarget::~cShadowDepthTarget() {
    ReleaseRef(colourSurface);
    ReleaseRef(colourTexture);
    ReleaseRef(depthSurface);
    ReleaseRef(depthTexture);
}

void cShadowDepthTarget::ChooseFormats() {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || renderer->GetSettings()->pixelShaderVersion < kMinPixelShaderVersion) return;
    auto depthTextureFormat = [renderer](uint32_t format) {
        return renderer->CheckTextureFormat(D3DFMT_X8R8G8B8, kResourceDepthStencil, D3DRTYPE_TEXTURE, format);
    };
    if (depthTextureFormat(D3DFMT_DF16)) {
        colourFormat = D3DFMT_R5G6B5;
        depthFormat = D3DFMT_DF16;
        usesD16Depth = false;
    } else if (depthTextureFormat(D3DFMT_D16)) {
        colourFormat = D3DFMT_R5G6B5;
        depthFormat = D3DFMT_D16;
        usesD16Depth = true;
    }
}

void cShadowDepthTarget::CreateTextures(bool enable) {
    if (initialised) return;
    enabled = enable;
    created = false;
    const uint32_t w = enable ? width : kDisabledSize;
    const uint32_t h = enable ? height : kDisabledSize;
    cRenderer* renderer = cRenderer::Instance();
    if (renderer && renderer->GetSettings()->pixelShaderVersion >= kMinPixelShaderVersion && colourFormat != 0) {
        colourTexture = renderer->CreateTexture(w, h, 1, colourFormat, kResourceRenderTarget);
        depthTexture = renderer->CreateTexture(w, h, 1, depthFormat, kResourceDepthStencil);
        if (colourTexture) colourSurface = colourTexture->GetSurfaceLevel(0);
        if (depthTexture) depthSurface = depthTexture->GetSurfaceLevel(0);
        // A texture the device refused leaves the target inactive for good.
        created = colourSurface && depthSurface;
    }
    initialised = true;
}

void cShadowDepthTarget::SetEnabled(bool enable) {
    enabled = enable;
    if (!created) return;
    const uint32_t w = enable ? width : kDisabledSize;
    const uint32_t h = enable ? height : kDisabledSize;
    // The device textures are made again at the new size at once, so that switching shadows on
    // never draws the splits into 8 x 8 texels (and switching off gives the memory back).
    platform::cGraphicsDevice* device = nullptr;
    if (cRenderer* renderer = cRenderer::Instance()) device = renderer->GetDevice();
    for (cD3DTexture2D* texture : {colourTexture, depthTexture}) {
        if (texture->GetWidth() == w && texture->GetHeight() == h) continue;
        texture->SetSize(w, h);
        if (!device) continue;
        texture->OnDeviceLost();
        texture->OnDeviceReset(*device);
    }
}
