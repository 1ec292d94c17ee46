#pragma once
// A pixel buffer in a Direct3D 9 pixel format, read from and written to TGA files. A layer's rows
// run from the top row down, its pixels in the format's byte order (blue first for the colour
// formats, as TGA stores them); layers follow each other.
#include "core/RefCounted.h"
#include "core/String.h"
#include "files/File.h"

#include <cstdint>
#include <memory>

class cImage : public cRefCounted {
public:
    // The largest pixel buffer an image may have.
    static constexpr uint64_t kMaxDataSize = 0x7FFFFFFF;

    // A new image with zeroed pixels and one reference; null for no layers, a size above
    // kMaxDataSize or when memory runs out.
    static cRefPtr<cImage> Create(uint32_t width, uint32_t height, int32_t layerCount, uint32_t format);

    uint8_t* GetData() { return data.get(); }
    const uint8_t* GetData() const { return data.get(); }
    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    int32_t GetLayerCount() const { return layerCount; }
    uint32_t GetFormat() const { return format; }
    // Width x bits per pixel x height / 8.
    uint64_t GetLayerSize() const;

private:
    cImage(uint32_t width, uint32_t height, int32_t layerCount, uint32_t format, std::unique_ptr<uint8_t[]> data);

    uint32_t width;
    uint32_t height;
    int32_t layerCount;
    uint32_t format;
    std::unique_ptr<uint8_t[]> data;
};

// Why a TGA file was not read.
enum class eTgaError {
    None,
    // No file, or it could not be opened.
    NoFile,
    // The header, the image ID or the pixels end early.
    Truncated,
    ColourMapped,
    RunLength,
    // An image type other than true-colour (2) and grey (3).
    UnknownType,
    // A pixel depth this reader has no format for: 8 bits for grey, 16, 24 or 32 for true colour.
    UnsupportedDepth,
    // The pixels need more memory than an image may have.
    TooLarge,
};
const char* TgaErrorText(eTgaError error);

// The image of a name that contains ".tga" anywhere (without case), read with ReadTga; null for
// any other name.
cRefPtr<cImage> LoadImageFile(const cString& name);
// Opens name through the file system and reads it with ReadTgaFile.
cRefPtr<cImage> ReadTga(const cString& name, eTgaError* error = nullptr);
// Reads an uncompressed true-colour or grey TGA from the file's position: one layer, rows from the
// top down whatever the origin the file gives. Null, with the reason in *error, for anything else.
cRefPtr<cImage> ReadTgaFile(cFile* file, eTgaError* error = nullptr);
// Writes the image as a bottom-up TGA. When name cannot be opened for writing, a
// message box with the name and the caption "File is write protected" says so. False when nothing
// or not all was written, also for images a TGA cannot hold (several layers, an unknown format,
// sides above 65,535).
bool SaveTga(const cString& name, const cImage* image);
