#include "render/ResourceFlags.h"

#include "platform/graphics/GraphicsTypes.h"

#include <iterator>

void DecodeResourceFlags(uint32_t flags, uint32_t resourceType, uint32_t& usage, uint32_t& pool) {
    const bool buffer = resourceType == D3DRTYPE_VERTEXBUFFER || resourceType == D3DRTYPE_INDEXBUFFER;
    const uint32_t poolBits = flags & 0xF;
    if (poolBits <= D3DPOOL_SCRATCH) pool = poolBits;
    if (poolBits == D3DPOOL_DEFAULT && buffer) flags |= 0x10000;
    usage = 0;
    if (flags & 0x10) usage |= D3DUSAGE_RENDERTARGET;
    static constexpr uint32_t kSpecial[] = {
        0, D3DUSAGE_DEPTHSTENCIL, D3DUSAGE_DMAP, D3DUSAGE_POINTS, D3DUSAGE_NPATCHES, D3DUSAGE_RTPATCHES};
    const uint32_t special = (flags >> 8) & 0xF;
    if (special < std::size(kSpecial)) usage |= kSpecial[special];
    if (((flags >> 12) & 0xF) == 1) usage |= D3DUSAGE_DYNAMIC;
    if (buffer && ((flags >> 16) & 0xF) == 1) usage |= D3DUSAGE_WRITEONLY;
    if ((resourceType == D3DRTYPE_TEXTURE || resourceType == D3DRTYPE_CUBETEXTURE) && (flags >> 24) == 1)
        usage |= D3DUSAGE_AUTOGENMIPMAP;
}
