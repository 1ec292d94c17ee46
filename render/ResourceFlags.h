#pragma once
// The engine's packed word describing how a texture, surface or buffer is made, and its
// translation into a device usage and pool:
//   bits 0-3 pool (0 default, 1 managed, 2 system memory, 3 scratch; others leave it unset),
//   bit 4 render target, bits 8-11 special usage (1 depth-stencil, 2 displacement map, 3 points,
//   4 N-patches, 5 RT-patches), bits 12-15 dynamic (1), bits 16-19 write-only (1, buffers only),
//   bits 24-31 automatic mip generation (1, textures and cube textures only).
// A default-pool buffer whose write-only field is 0 is made write-only all the same.
#include <cstdint>

constexpr uint32_t kResourceRenderTarget = 0x10;
constexpr uint32_t kResourceDepthStencil = 0x100;
// The pool value left in place when the flags name none.
constexpr uint32_t kPoolUnset = 0xFFFFFFFFu;

void DecodeResourceFlags(uint32_t flags, uint32_t resourceType, uint32_t& usage, uint32_t& pool);
