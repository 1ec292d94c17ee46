#include "files/Image.h"
#include "core/DebugLog.h"
#include "core/helpers/LittleEndian.h"
#include "files/FileArchive.h"
#include "files/FileRef.h"
#include "platform/window/SysWindowSystem.h"
#include "platform/graphics/PixelFormat.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <strings.h>
#include <utility>

namespace {

// The 18-byte TGA header.
constexpr uint32_t kHeaderSize = 18;
constexpr int kIdLength = 0;
constexpr int kColourMapType = 1;
constexpr int kImageType = 2;
constexpr int kWidth = 12;
constexpr int kHeight = 14;
constexpr int kPixelDepth = 16;
constexpr int kDescriptor = 17;

constexpr uint8_t kTypeTrueColour = 2;
constexpr uint8_t kTypeGrey = 3;
// Descriptor bits: the first pixel lies at the right, at the top.
constexpr uint8_t kOriginRight = 0x10;
constexpr uint8_t kOriginTop = 0x20;

// The format of a pixel depth in an image type; D3DFMT_UNKNOWN when there is none.
uint32_t FormatOf(uint8_t imageType, uint8_t depth) {
    if (imageType == kTypeGrey) return depth == 8 ? D3DFMT_L8 : D3DFMT_UNKNOWN;
    switch (depth) {
    case 16:
        return D3DFMT_X1R5G5B5;
    case 24:
        return D3DFMT_R8G8B8;
    case 32:
        return D3DFMT_A8R8G8B8;
    default:
        return D3DFMT_UNKNOWN;
    }
}

cRefPtr<cImage> Fail(eTgaError reason, eTgaError* error) {
    if (error) *error = reason;
    return {};
}

// Turns the rows of a bottom-up layer top-down.
void FlipRows(uint8_t* data, uint64_t rowSize, uint32_t height) {
    for (uint32_t i = 0; i < height / 2; ++i)
        std::swap_ranges(data + i * rowSize, data + (i + 1) * rowSize, data + (height - 1 - i) * rowSize);
}

// Reverses the pixels of every row of a right-to-left layer.
void MirrorRows(uint8_t* data, uint32_t width, uint32_t pixelSize, uint32_t height) {
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = data + static_cast<uint64_t>(y) * width * pixelSize;
        for (uint32_t x = 0; x < width / 2; ++x)
            std::swap_ranges(row + x * pixelSize, row + (x + 1) * pixelSize, row + (width - 1 - x) * pixelSize);
    }
}

} // namespace

cImage::cImage(uint32_t width, uint32_t height, int32_t layerCount, uint32_t format, std::unique_ptr<uint8_t[]> data)
    : width(width), height(height), layerCount(layerCount), format(format), data(std::move(data)) {}

cRefPtr<cImage> cImage::Create(uint32_t width, uint32_t height, int32_t layerCount, uint32_t format) {
    if (layerCount < 1) return {};
    // Sides up to 2^32 and 32 bits a pixel make a product of up to 2^69 bits: each step is
    // checked against the limit before the next multiplies.
    const uint64_t rowBits = static_cast<uint64_t>(width) * GetFormatBitsPerPixel(format);
    const uint64_t limitBits = kMaxDataSize * 8;
    if (height != 0 && rowBits > limitBits / height) return {};
    const uint64_t layerSize = rowBits * height / 8;
    if (layerSize != 0 && static_cast<uint64_t>(layerCount) > kMaxDataSize / layerSize) return {};
    const uint64_t size = layerSize * static_cast<uint64_t>(layerCount);
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[std::max<uint64_t>(size, 1)]());
    if (!data) return {};
    cRefPtr<cImage> image;
    image.Attach(new (std::nothrow) cImage(width, height, layerCount, format, std::move(data)));
    return image;
}

uint64_t cImage::GetLayerSize() const {
    return static_cast<uint64_t>(width) * GetFormatBitsPerPixel(format) * height / 8;
}

const char* TgaErrorText(eTgaError error) {
    switch (error) {
    case eTgaError::None:
        return "no error";
    case eTgaError::NoFile:
        return "the file cannot be opened";
    case eTgaError::Truncated:
        return "the file ends before its pixels do";
    case eTgaError::ColourMapped:
        return "colour-mapped images are not read";
    case eTgaError::RunLength:
        return "run-length compressed images are not read";
    case eTgaError::UnknownType:
        return "the image type is unknown";
    case eTgaError::UnsupportedDepth:
        return "the pixel depth is not supported";
    case eTgaError::TooLarge:
        return "the image is too large";
    }
    return "unknown error";
}

cRefPtr<cImage> LoadImageFile(const cString& name) {
    // A search anywhere in the name, not a suffix test: "a.tga.bak" is read as well.
    const std::string_view text(name.CStr(), static_cast<size_t>(name.Length()));
    for (size_t i = 0; i + 4 <= text.size(); ++i)
        if (text[i] == '.' && strncasecmp(text.data() + i + 1, "tga", 3) == 0) return ReadTga(name);
    return {};
}

cRefPtr<cImage> ReadTga(const cString& name, eTgaError* error) {
    cFileRef file(name, cFileArchive::kModeRead);
    eTgaError reason = eTgaError::NoFile;
    cRefPtr<cImage> image = file ? ReadTgaFile(file.Get(), &reason) : cRefPtr<cImage>();
    if (!image) DebugPrintf("ERROR: Failed to read TGA %s: %s", name.CStr(), TgaErrorText(reason));
    if (error) *error = reason;
    return image;
}

cRefPtr<cImage> ReadTgaFile(cFile* file, eTgaError* error) {
    if (error) *error = eTgaError::None;
    if (!file) return Fail(eTgaError::NoFile, error);
    uint8_t header[kHeaderSize];
    if (file->Read(header, kHeaderSize, nullptr) != kHeaderSize) return Fail(eTgaError::Truncated, error);
    const uint8_t imageType = header[kImageType];
    if (imageType == 1) return Fail(eTgaError::ColourMapped, error);
    if (imageType >= 9 && imageType <= 11) return Fail(eTgaError::RunLength, error);
    if (imageType != kTypeTrueColour && imageType != kTypeGrey) return Fail(eTgaError::UnknownType, error);
    if (header[kColourMapType] != 0) return Fail(eTgaError::ColourMapped, error);
    const uint8_t depth = header[kPixelDepth];
    const uint32_t format = FormatOf(imageType, depth);
    if (format == D3DFMT_UNKNOWN) return Fail(eTgaError::UnsupportedDepth, error);

    // The image ID lies between the header and the pixels.
    const uint32_t idLength = header[kIdLength];
    const int64_t pixelStart = file->Tell() + idLength;
    const uint32_t width = LoadLe16(header + kWidth);
    const uint32_t height = LoadLe16(header + kHeight);
    const uint32_t pixelSize = depth / 8u;
    const uint64_t rowSize = static_cast<uint64_t>(width) * pixelSize;
    const uint64_t size = rowSize * height;
    // Checked before anything is allocated: the file must hold every pixel it declares.
    if (file->GetSize64() - pixelStart < static_cast<int64_t>(size) || !file->Seek(pixelStart, cFile::kSeekStart))
        return Fail(eTgaError::Truncated, error);
    cRefPtr<cImage> image = cImage::Create(width, height, 1, format);
    if (!image) return Fail(eTgaError::TooLarge, error);
    if (size != 0 && file->Read(image->GetData(), static_cast<uint32_t>(size), nullptr) != size)
        return Fail(eTgaError::Truncated, error);
    const uint8_t descriptor = header[kDescriptor];
    if (!(descriptor & kOriginTop)) FlipRows(image->GetData(), rowSize, height);
    if (descriptor & kOriginRight) MirrorRows(image->GetData(), width, pixelSize, height);
    return image;
}

bool SaveTga(const cString& name, const cImage* image) {
    const uint32_t depth = image ? GetFormatBitsPerPixel(image->GetFormat()) : 0;
    if (depth == 0 || image->GetLayerCount() != 1 || image->GetWidth() > 0xFFFF || image->GetHeight() > 0xFFFF) {
        DebugPrintf("ERROR: No TGA can hold the image for %s", name.CStr());
        return false;
    }
    cFileRef file(name, cFileArchive::kModeWrite);
    if (!file) {
        platform::GetWindowSystem()->MessageBox(nullptr, name.CStr(), "File is write protected", platform::MB_OK);
        return false;
    }
    const uint32_t format = image->GetFormat();
    uint8_t header[kHeaderSize] = {};
    header[kImageType] = format == D3DFMT_L8 ? kTypeGrey : kTypeTrueColour;
    header[kWidth] = static_cast<uint8_t>(image->GetWidth());
    header[kWidth + 1] = static_cast<uint8_t>(image->GetWidth() >> 8);
    header[kHeight] = static_cast<uint8_t>(image->GetHeight());
    header[kHeight + 1] = static_cast<uint8_t>(image->GetHeight() >> 8);
    header[kPixelDepth] = static_cast<uint8_t>(depth);
    // Eight attribute bits for the alpha of 32-bit pixels and, as this program has always written
    // them, for grey ones; the origin bits stay clear: the rows are written bottom-up.
    header[kDescriptor] = format == D3DFMT_L8 || format == D3DFMT_A8R8G8B8 ? 8 : 0;
    bool written = file->Write(header, kHeaderSize, nullptr) == kHeaderSize;
    const uint32_t rowSize = image->GetWidth() * (depth / 8);
    for (uint32_t row = image->GetHeight(); written && row-- > 0;)
        written = file->Write(image->GetData() + static_cast<uint64_t>(row) * rowSize, rowSize, nullptr) == rowSize;
    return written;
}
