#pragma once
// Direct3D 9 render-state and sampler-state numbers: the keys of the state blocks that the shader
// passes set, default and prune.
#include <cstdint>

namespace d3d_state {

// Render states.
enum : uint32_t {
    kZEnable = 7,
    kFillMode = 8,
    kZWriteEnable = 14,
    kAlphaTestEnable = 15,
    kSrcBlend = 19,
    kDestBlend = 20,
    kCullMode = 22,
    kZFunc = 23,
    kAlphaRef = 24,
    kAlphaFunc = 25,
    kAlphaBlendEnable = 27,
    kFogEnable = 28,
    kFogTableMode = 35,
    kStencilEnable = 52,
    kStencilFail = 53,
    kStencilZFail = 54,
    kStencilPass = 55,
    kStencilFunc = 56,
    kStencilRef = 57,
    kStencilMask = 58,
    kStencilWriteMask = 59,
    kFogVertexMode = 140,
    kPointSize = 154,
    kMultisampleAntialias = 161,
    kColorWriteEnable = 168,
    kBlendOp = 171,
    kSlopeScaleDepthBias = 175,
    kAdaptiveTessY = 181,
    kColorWriteEnable1 = 190,
    kColorWriteEnable2 = 191,
    kColorWriteEnable3 = 192,
    kDepthBias = 195,
    kSeparateAlphaBlendEnable = 206,
    kSrcBlendAlpha = 207,
    kDestBlendAlpha = 208,
    kBlendOpAlpha = 209,
};

// Sampler states.
enum : uint32_t { kAddressU = 1, kAddressV = 2, kMagFilter = 5, kMinFilter = 6, kMipFilter = 7, kMipLodBias = 8 };

} // namespace d3d_state
