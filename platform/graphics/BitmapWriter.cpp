#include "platform/graphics/BitmapWriter.h"

#include <cstdio>
#include <vector>

namespace platform {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace

bool SaveSurfaceToBitmap(const char* path, cGraphicsSurface& surface) {
    const D3DSURFACE_DESC& desc = surface.GetDesc();
    const uint32_t bits = GetFormatBitsPerPixel(desc.Format);
    const bool rgb = desc.Format == D3DFMT_R8G8B8 || desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8;
    if (!path || !*path || !rgb || desc.Width == 0 || desc.Height == 0) return false;
    const uint32_t rowBytes = desc.Width * bits / 8;
    const uint32_t paddedRow = (rowBytes + 3) & ~3u;
    const uint32_t imageBytes = paddedRow * desc.Height;
    std::vector<uint8_t> file;
    file.reserve(54 + imageBytes);
    file.push_back('B');
    file.push_back('M');
    Put32(file, 54 + imageBytes);
    Put32(file, 0);
    Put32(file, 54);
    Put32(file, 40);
    Put32(file, desc.Width);
    Put32(file, desc.Height); // positive: bottom-up
    Put16(file, 1);
    Put16(file, bits);
    Put32(file, 0); // BI_RGB
    Put32(file, imageBytes);
    Put32(file, 2835); // 72 dots per inch
    Put32(file, 2835);
    Put32(file, 0);
    Put32(file, 0);
    for (uint32_t y = desc.Height; y-- > 0;) {
        const uint8_t* row = surface.Bits() + static_cast<size_t>(y) * surface.Pitch();
        file.insert(file.end(), row, row + rowBytes);
        file.insert(file.end(), paddedRow - rowBytes, 0);
    }
    std::FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}

} // namespace platform
