#pragma once
// The size of a texture the post effects sample: 2D textures only, 0 for anything else.
#include "render/resources/Texture2D.h"

#include <cstdint>

inline uint32_t TextureWidth(const cTexture* texture) {
    const auto* flat = dynamic_cast<const cTexture2D*>(texture);
    return flat ? flat->GetWidth() : 0;
}

inline uint32_t TextureHeight(const cTexture* texture) {
    const auto* flat = dynamic_cast<const cTexture2D*>(texture);
    return flat ? flat->GetHeight() : 0;
}
