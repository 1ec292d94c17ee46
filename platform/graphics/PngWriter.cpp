#include "platform/graphics/PngWriter.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace platform {

bool SaveSurfaceToPng(const char* path, cGraphicsSurface& surface) {
    const D3DSURFACE_DESC& desc = surface.GetDesc();
    if (!path || !*path || desc.Width == 0 || desc.Height == 0) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = desc.Width;
    image.height = desc.Height;
    // The device's 32-bit pixels lie in memory as B, G, R, A.
    uint32_t in = 0, out = 0;
    switch (desc.Format) {
    case D3DFMT_A8R8G8B8:
        image.format = PNG_FORMAT_BGRA;
        in = out = 4;
        break;
    case D3DFMT_X8R8G8B8:
        image.format = PNG_FORMAT_BGR;
        in = 4;
        out = 3;
        break;
    case D3DFMT_R8G8B8:
        image.format = PNG_FORMAT_BGR;
        in = out = 3;
        break;
    case D3DFMT_L8:
        image.format = PNG_FORMAT_GRAY;
        in = out = 1;
        break;
    default:
        return false;
    }
    // Rows packed tight, the padding byte of X8R8G8B8 dropped.
    std::vector<uint8_t> pixels(static_cast<size_t>(desc.Width) * desc.Height * out);
    for (uint32_t y = 0; y < desc.Height; ++y) {
        const uint8_t* row = surface.Bits() + static_cast<size_t>(y) * surface.Pitch();
        uint8_t* to = &pixels[static_cast<size_t>(y) * desc.Width * out];
        if (in == out) {
            std::memcpy(to, row, static_cast<size_t>(desc.Width) * out);
            continue;
        }
        for (uint32_t x = 0; x < desc.Width; ++x)
            std::memcpy(to + static_cast<size_t>(x) * out, row + static_cast<size_t>(x) * in, out);
    }
    const bool written = png_image_write_to_file(&image, path, 0, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

} // namespace platform
