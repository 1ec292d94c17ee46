#pragma once
// The helper library's texture loading: a device texture from a DDS or TGA file held in memory,
// sized and with mip levels as asked. DDS files are taken as they are (a smaller size than the
// file's drops the largest levels); TGA files become 32-bit ARGB (grey ones stay L8) and get
// their mip chain by 2 x 2 box filtering.
#include "platform/graphics/GraphicsDevice.h"

#include <cstdint>
#include <span>
#include <string>

struct sImageInfo {
    uint32_t width = 0, height = 0, depth = 1;
    uint32_t levels = 1;
    uint32_t format = 0;
    uint32_t resourceType = D3DRTYPE_TEXTURE;
};

// Describes the file; false (with the reason in error) for a file that is neither a sound DDS nor
// a sound TGA.
bool GetImageInfoFromFileInMemory(std::span<const uint8_t> bytes, sImageInfo& info, std::string* error = nullptr);

// Makes a 2D texture of the file. width, height and levels 0 take the file's (levels 0 for a TGA:
// the whole chain). Returns the device's result, D3DERR_INVALIDCALL for a refused file (with the
// reason in error) or for a size the file's levels do not offer, E_OUTOFMEMORY when memory runs out.
HRESULT CreateTextureFromFileInMemory(platform::cGraphicsDevice& device, std::span<const uint8_t> bytes, uint32_t width,
                                      uint32_t height, uint32_t levels, uint32_t pool,
                                      platform::cGraphicsTexture** texture, std::string* error = nullptr);

// Makes a cube texture (D3DRTYPE_CUBETEXTURE) or a volume texture (D3DRTYPE_VOLUMETEXTURE) of a
// DDS file of that kind, with all its levels as they are; D3DERR_INVALIDCALL (with the reason in
// error) for a refused file or a file of another kind.
HRESULT CreateCubeTextureFromFileInMemory(platform::cGraphicsDevice& device, std::span<const uint8_t> bytes,
                                          uint32_t pool, platform::cGraphicsTexture** texture,
                                          std::string* error = nullptr);
HRESULT CreateVolumeTextureFromFileInMemory(platform::cGraphicsDevice& device, std::span<const uint8_t> bytes,
                                            uint32_t pool, platform::cGraphicsTexture** texture,
                                            std::string* error = nullptr);

class cMemoryFile;
class cString;
// The whole file of the name read through the file system, or null when it cannot be opened.
cMemoryFile* ReadTextureFile(const cString& name);
