// Reads the input as a DDS file, then makes the texture of its kind (2D, cube or volume) of it on a
// null device, as the texture cache does.
#include "platform/graphics/DdsReader.h"
#include "platform/graphics/null/NullGraphicsDevice.h"
#include "render/resources/TextureLoader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::sDdsImage image;
    if (platform::ReadDds({data, size}, image) != platform::eDdsError::None) return 0;
    static D3DPRESENT_PARAMETERS parameters;
    static platform::cNullGraphicsDevice device(parameters, nullptr);
    platform::cGraphicsTexture* texture = nullptr;
    const std::span<const uint8_t> bytes{data, size};
    if (image.cube)
        CreateCubeTextureFromFileInMemory(device, bytes, D3DPOOL_MANAGED, &texture);
    else if (image.volume)
        CreateVolumeTextureFromFileInMemory(device, bytes, D3DPOOL_MANAGED, &texture);
    else
        CreateTextureFromFileInMemory(device, bytes, 0, 0, 0, D3DPOOL_MANAGED, &texture);
    if (texture) texture->Release();
    return 0;
}
