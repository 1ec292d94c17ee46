#pragma once
// Device numbers the post effects hand to the renderer.
#include <cstdint>

namespace post_effect {

// The primitive type of a triangle list.
inline constexpr int32_t kTriangleList = 4;
// The usage render-target textures are checked and made with.
inline constexpr uint32_t kRenderTargetUsage = 0x10;

} // namespace post_effect
