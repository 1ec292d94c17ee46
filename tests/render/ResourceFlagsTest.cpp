#include "render/ResourceFlags.h"

#include "platform/graphics/GraphicsTypes.h"

#include <gtest/gtest.h>

TEST(ResourceFlags, DecodeIntoUsageAndPool) {
    struct {
        uint32_t flags, type, usage, pool;
    } const cases[] = {
        {0, D3DRTYPE_VERTEXBUFFER, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT},
        {0, D3DRTYPE_TEXTURE, 0, D3DPOOL_DEFAULT},
        {0x1000, D3DRTYPE_TEXTURE, D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT},
        {0x01000000, D3DRTYPE_VOLUMETEXTURE, 0, D3DPOOL_DEFAULT},
        {0x01000000, D3DRTYPE_CUBETEXTURE, D3DUSAGE_AUTOGENMIPMAP, D3DPOOL_DEFAULT},
        {0x512, D3DRTYPE_TEXTURE, D3DUSAGE_RTPATCHES | D3DUSAGE_RENDERTARGET, D3DPOOL_SYSTEMMEM},
        {0x1, D3DRTYPE_INDEXBUFFER, 0, D3DPOOL_MANAGED},
        {0x100, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT},
        {0x20007, D3DRTYPE_VERTEXBUFFER, 0, kPoolUnset}, // pool 7 names none; write-only 2 is no value
    };
    for (const auto& c : cases) {
        uint32_t usage = 0xDEAD, pool = kPoolUnset;
        DecodeResourceFlags(c.flags, c.type, usage, pool);
        EXPECT_EQ(usage, c.usage) << std::hex << c.flags << " type " << c.type;
        EXPECT_EQ(pool, c.pool) << std::hex << c.flags << " type " << c.type;
    }
}

TEST(ResourceFlags, BitsPerPixelByFormat) {
    struct {
        uint32_t format, bits;
    } const cases[] = {{D3DFMT_R5G6B5, 16}, {D3DFMT_DXT1, 4},    {D3DFMT_DXT5, 8},   {D3DFMT_A32B32G32R32F, 128},
                       {D3DFMT_INDEX16, 0}, {D3DFMT_R8G8B8, 24}, {D3DFMT_D24S8, 32}, {D3DFMT_A16B16G16R16F, 64},
                       {D3DFMT_UYVY, 16},   {12345, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetFormatBitsPerPixel(c.format), c.bits) << c.format;
}
