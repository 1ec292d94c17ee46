#include "render/Surface.h"

#include "platform/graphics/BitmapWriter.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cstring>

using namespace platform;

cSurface::cSurface(cGraphicsSurface* surface, uint32_t resourceFlags, uint32_t value)
    : resourceFlags(resourceFlags), value(value) {
    Attach(surface);
}

cSurface::~cSurface() {
    ReleaseDeviceSurface();
}

void cSurface::Attach(cGraphicsSurface* made) {
    if (made) made->AddRef();
    ReleaseDeviceSurface();
    surface = made;
    if (!surface) return;
    const D3DSURFACE_DESC& desc = surface->GetDesc();
    format = desc.Format;
    width = desc.Width;
    height = desc.Height;
    multisampleType = desc.MultiSampleType;
}

void cSurface::ReleaseDeviceSurface() {
    if (surface) surface->Release();
    surface = nullptr;
}

void cSurface::CopyRect(const cSurface& source, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    cGraphicsSurface* from = source.surface;
    if (!surface || !from || GetFormatBitsPerPixel(format) != 32 || GetFormatBitsPerPixel(source.format) != 32) return;
    // Render targets live on the device: read them into memory first.
    cGraphicsSurface* readBack = nullptr;
    if (from->GetDesc().Usage & D3DUSAGE_RENDERTARGET) {
        cRenderer* renderer = cRenderer::Instance();
        platform::cGraphicsDevice* device = renderer ? renderer->GetDevice() : nullptr;
        if (!device || !Succeeded(device->CreateOffscreenPlainSurface(source.width, source.height, source.format,
                                                                      D3DPOOL_SYSTEMMEM, &readBack)))
            return;
        if (!Succeeded(device->GetRenderTargetData(from, readBack))) {
            readBack->Release();
            return;
        }
        from = readBack;
    }
    const int32_t columns =
        std::min({right - left, static_cast<int32_t>(source.width), static_cast<int32_t>(width) - std::max(left, 0)});
    const int32_t rows =
        std::min({bottom - top, static_cast<int32_t>(source.height), static_cast<int32_t>(height) - std::max(top, 0)});
    if (left >= 0 && top >= 0 && columns > 0 && rows > 0)
        for (int32_t y = 0; y < rows; ++y)
            std::memcpy(surface->Bits() + static_cast<size_t>(top + y) * surface->Pitch() + left * 4u,
                        from->Bits() + static_cast<size_t>(y) * from->Pitch(), static_cast<size_t>(columns) * 4);
    if (readBack) readBack->Release();
}

bool cSurface::Save(const cString& fileName, int32_t) {
    return surface && SaveSurfaceToBitmap(fileName.CStr(), *surface);
}
