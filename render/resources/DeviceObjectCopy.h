#pragma once
// Copies of device objects kept across a device's re-creation: a texture's description and the
// memory of each level, a buffer's description and memory.
#include "platform/graphics/GraphicsDevice.h"

#include <cstdint>
#include <vector>

struct sTextureCopy {
    uint32_t width = 0, height = 0, usage = 0, format = 0, pool = 0;
    std::vector<std::vector<uint8_t>> levels;
};

struct sBufferCopy {
    uint32_t type = 0, usage = 0, format = 0, pool = 0;
    std::vector<uint8_t> data;
};

sTextureCopy CopyTexture(platform::cGraphicsTexture& texture);
// A new texture holding the copy; null (with the result in *result) when the device refuses.
platform::cGraphicsTexture* RestoreTexture(platform::cGraphicsDevice& device, const sTextureCopy& copy,
                                           HRESULT* result = nullptr);

sBufferCopy CopyBuffer(platform::cGraphicsBuffer& buffer);
platform::cGraphicsBuffer* RestoreBuffer(platform::cGraphicsDevice& device, const sBufferCopy& copy,
                                         HRESULT* result = nullptr);
