#pragma once
// Reference images of rendering tests: 24-bit bottom-up Windows bitmaps in tests/data/render/,
// made by the project and compared channel by channel within a tolerance (llvmpipe rounds a
// little differently from build to build). VARDECK_REWRITE_IMAGES=1 writes the image drawn in
// place of the stored one, after a reviewed change of the drawing.
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace reference_image {

inline std::string PathOf(const std::string& name) {
    return std::string(VARDECK_SOURCE_DIR) + "/tests/data/render/" + name + ".bmp";
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
    return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<uint32_t>(in[at + 3]) << 24);
}

// pixels: ARGB words, row 0 at the top.
inline void Write(const std::string& path, const std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + rowBytes * height);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put32(out, 1 | (24 << 16));
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    for (int32_t y = height - 1; y >= 0; --y) {
        size_t written = 0;
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            out.push_back(static_cast<uint8_t>(p));
            out.push_back(static_cast<uint8_t>(p >> 8));
            out.push_back(static_cast<uint8_t>(p >> 16));
            written += 3;
        }
        for (; written < rowBytes; ++written)
            out.push_back(0);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// False when the file is missing or not a 24- or 32-bit bitmap of this size (the game's screen
// captures are 32-bit).
inline bool Read(const std::string& path, std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> in{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (in.size() < 54 || in[0] != 'B' || in[1] != 'M') return false;
    if (Get32(in, 18) != static_cast<uint32_t>(width) || Get32(in, 22) != static_cast<uint32_t>(height)) return false;
    const uint32_t bytesPerPixel = (Get32(in, 28) & 0xFFFF) / 8;
    if (bytesPerPixel != 3 && bytesPerPixel != 4) return false;
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * bytesPerPixel + 3) & ~3u;
    const size_t offset = Get32(in, 10);
    if (in.size() < offset + static_cast<size_t>(rowBytes) * height) return false;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int32_t row = 0; row < height; ++row) {
        const size_t at = offset + static_cast<size_t>(row) * rowBytes;
        const int32_t y = height - 1 - row;
        for (int32_t x = 0; x < width; ++x) {
            const size_t p = at + static_cast<size_t>(x) * bytesPerPixel;
            pixels[static_cast<size_t>(y) * width + x] = in[p] | (in[p + 1] << 8) | (in[p + 2] << 16);
        }
    }
    return true;
}

// Compares the drawn image with the stored one: every channel of every pixel within tolerance.
inline void Expect(const std::string& name, const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                   int32_t tolerance = 8) {
    const std::string path = PathOf(name);
    if (const char* rewrite = std::getenv("VARDECK_REWRITE_IMAGES"); rewrite && *rewrite == '1') {
        Write(path, pixels, width, height);
        return;
    }
    std::vector<uint32_t> stored;
    ASSERT_TRUE(Read(path, stored, width, height)) << path << " (VARDECK_REWRITE_IMAGES=1 makes it)";
    int32_t bad = 0;
    for (size_t i = 0; i < stored.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int32_t a = static_cast<int32_t>((pixels[i] >> shift) & 0xFF);
            const int32_t b = static_cast<int32_t>((stored[i] >> shift) & 0xFF);
            if (std::abs(a - b) > tolerance) {
                if (bad++ < 5)
                    ADD_FAILURE() << name << ": pixel (" << i % width << ", " << i / width << ") drawn " << std::hex
                                  << (pixels[i] & 0xFFFFFF) << ", stored " << stored[i] << std::dec;
                break;
            }
        }
    }
    EXPECT_EQ(bad, 0) << name;
}

} // namespace reference_image
