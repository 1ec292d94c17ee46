#include "render/Surface.h"

#include "platform/graphics/BitmapWriter.h"
#include "platform/graphics/PngWriter.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {

RECT WholeOf(const cSurface& surface) {
    return {0, 0, static_cast<int32_t>(surface.GetWidth()), static_cast<int32_t>(surface.GetHeight())};
}

bool Inside(const RECT& rect, const cSurface& surface) {
    return rect.left >= 0 && rect.top >= 0 && rect.right > rect.left && rect.bottom > rect.top &&
           rect.right <= static_cast<int32_t>(surface.GetWidth()) &&
           rect.bottom <= static_cast<int32_t>(surface.GetHeight());
}

// The source's pixels in memory, with a reference for the caller: render targets live on the
// device and are read back through it first. Null when that fails.
cGraphicsSurface* ReadableCopy(const cSurface& source) {
    cGraphicsSurface* from = source.GetDeviceSurface();
    if (!from) return nullptr;
    if (!(from->GetDesc().Usage & D3DUSAGE_RENDERTARGET)) {
        from->AddRef();
        return from;
    }
    cRenderer* renderer = cRenderer::Instance();
    platform::cGraphicsDevice* device = renderer ? renderer->GetDevice() : nullptr;
    cGraphicsSurface* readBack = nullptr;
    if (!device || !Succeeded(device->CreateOffscreenPlainSurface(source.GetWidth(), source.GetHeight(),
                                                                  source.GetFormat(), D3DPOOL_SYSTEMMEM, &readBack)))
        return nullptr;
    if (!Succeeded(device->GetRenderTargetData(from, readBack))) {
        readBack->Release();
        return nullptr;
    }
    return readBack;
}

} // namespace

cD3DSurface::cD3DSurface(cGraphicsSurface* made, uint32_t flags, uint8_t depth)
    : name("Surface"), flags(flags), depth(depth) {
    SetSurface(made);
}

cD3DSurface::~cD3DSurface() {
    if (cRenderer* renderer = cRenderer::Instance()) renderer->ForgetSurface(this);
    OnDeviceLost();
}

void cD3DSurface::SetSurface(cGraphicsSurface* made) {
    if (made) made->AddRef();
    if (surface) surface->Release();
    surface = made;
    if (!surface) {
        format = width = height = multisampleType = flags = 0;
        return;
    }
    const D3DSURFACE_DESC& desc = surface->GetDesc();
    format = desc.Format;
    width = desc.Width;
    height = desc.Height;
    multisampleType = desc.MultiSampleType;
}

bool cD3DSurface::LockRect(D3DLOCKED_RECT& locked, const RECT* rect, uint32_t) {
    locked = {};
    if (!surface || !Succeeded(surface->LockRect(locked))) return true;
    if (rect && Inside(*rect, *this) && GetFormatBitsPerPixel(format) >= 8)
        locked.pBits = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(rect->top) * locked.Pitch +
                       static_cast<size_t>(rect->left) * (GetFormatBitsPerPixel(format) / 8);
    return true;
}

void cD3DSurface::UnlockRect() {
    if (surface) surface->UnlockRect();
}

void cD3DSurface::OnDeviceLost() {
    if (surface) surface->Release();
    surface = nullptr;
}

void cD3DSurface::OnDeviceReset(cGraphicsDevice& device) {
    if (surface) return;
    cGraphicsSurface* made = nullptr;
    const HRESULT result = depth ? device.CreateDepthStencilSurface(width, height, format, multisampleType, true, &made)
                                 : device.CreateRenderTarget(width, height, format, multisampleType, false, &made);
    if (!Succeeded(result)) return;
    surface = made; // the maker's reference becomes ours; the description stays as it was
}

void cSurface::CopyRect(const cSurface& source, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    cGraphicsSurface* to = GetDeviceSurface();
    if (!to || GetFormatBitsPerPixel(GetFormat()) != 32 || GetFormatBitsPerPixel(source.GetFormat()) != 32) return;
    cGraphicsSurface* from = ReadableCopy(source);
    if (!from) return;
    const int32_t columns = std::min(
        {right - left, static_cast<int32_t>(source.GetWidth()), static_cast<int32_t>(GetWidth()) - std::max(left, 0)});
    const int32_t rows = std::min(
        {bottom - top, static_cast<int32_t>(source.GetHeight()), static_cast<int32_t>(GetHeight()) - std::max(top, 0)});
    if (left >= 0 && top >= 0 && columns > 0 && rows > 0) {
        for (int32_t y = 0; y < rows; ++y)
            std::memcpy(to->Bits() + static_cast<size_t>(top + y) * to->Pitch() + left * 4u,
                        from->Bits() + static_cast<size_t>(y) * from->Pitch(), static_cast<size_t>(columns) * 4);
        to->Touch();
    }
    from->Release();
}

bool cD3DSurface::CopyFrom(const cSurface& source, const RECT* sourceRect, const RECT* destRect) {
    cGraphicsSurface* from = source.GetDeviceSurface();
    if (!surface || !from) return false;
    const RECT in = sourceRect ? *sourceRect : WholeOf(source);
    const RECT out = destRect ? *destRect : WholeOf(*this);
    if (!Inside(in, source) || !Inside(out, *this) || in.right - in.left != out.right - out.left ||
        in.bottom - in.top != out.bottom - out.top)
        return false;
    // Whole surfaces go through the device, which reads render targets back and converts formats.
    if (!sourceRect && !destRect) {
        cRenderer* renderer = cRenderer::Instance();
        platform::cGraphicsDevice* device = renderer ? renderer->GetDevice() : nullptr;
        if (device) return Succeeded(device->LoadSurfaceFromSurface(surface, from));
    }
    // Parts are copied in memory, between surfaces whose pixels have the same size.
    const uint32_t bits = GetFormatBitsPerPixel(format);
    if (bits < 8 || bits != GetFormatBitsPerPixel(source.GetFormat()) || IsBlockFormat(format) ||
        IsBlockFormat(source.GetFormat()))
        return false;
    from = ReadableCopy(source);
    if (!from) return false;
    const size_t bytes = bits / 8;
    for (int32_t y = 0; y < in.bottom - in.top; ++y)
        std::memcpy(surface->Bits() + static_cast<size_t>(out.top + y) * surface->Pitch() + out.left * bytes,
                    from->Bits() + static_cast<size_t>(in.top + y) * from->Pitch() + in.left * bytes,
                    static_cast<size_t>(in.right - in.left) * bytes);
    surface->Touch();
    from->Release();
    return true;
}

bool cD3DSurface::Save(const cString& fileName, int32_t imageFormat) {
    if (!surface) return false;
    const char* path = fileName.CStr() ? fileName.CStr() : "";
    if (imageFormat == kImageBmp) return SaveSurfaceToBitmap(path, *surface);
    if (imageFormat == kImagePng) return SaveSurfaceToPng(path, *surface);
    return false;
}

bool cD3DSurface::StretchFrom(const cSurface& source) {
    cRenderer* renderer = cRenderer::Instance();
    cGraphicsDevice* device = renderer ? renderer->GetDevice() : nullptr;
    cGraphicsSurface* from = source.GetDeviceSurface();
    if (!device || !from || !surface) return false;
    cDeviceLockGuard guard(*renderer);
    const RECT whole{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    return Succeeded(device->StretchRect(from, nullptr, surface, &whole, D3DTEXF_LINEAR));
}
