#pragma once
// The texture of a post-effect target, null for no target: effects take optional inputs.
#include "render/post/PostEffectTarget.h"
#include "render/resources/D3DTexture2D.h"

namespace post_effect {

inline cTexture* TextureOf(cPostEffectTarget* target) {
    return target ? target->GetTexture() : nullptr;
}

} // namespace post_effect
