#pragma once
// A floating-point colour target for GL tests that draw a scene the way the post-processing chain
// receives it. Under the waves (and with a scene's AntiBandingON) the generated shaders store
// colour through the anti-banding curve e = min(23 x^0.25, 120 x), which reaches 23 and more: an
// 8-bit target would saturate, a half-float one holds it. ReadBack gives the picture as ARGB words,
// decoded back to linear colour as the chain's first readers decode it (downscales and tone
// mapping), so a test compares what the player would see rather than the stored curve.
#include "platform/graphics/HalfFloat.h"
#include "render/RenderTargetSet.h"
#include "render/Renderer.h"
#include "render/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

class cSceneColourTarget {
public:
    // The inverse of the curve: linear below its knee at e = 13.2 (x = 0.11), the fourth power
    // above it.
    static float DecodeAntiBanding(float e) {
        if (e < 13.2f) return e / 120.0f;
        const float q = e / 23.0f;
        return q * q * q * q;
    }

    cSceneColourTarget(cRenderer& renderer, uint32_t width, uint32_t height)
        : renderer(renderer), width(width), height(height) {
        colour.Attach(renderer.CreateRenderTargetSurface(width, height, D3DFMT_A16B16G16R16F, 0));
        set.Attach(new cRenderTargetSet());
        set->SetRenderTarget(0, colour.Get());
        set->SetDepthStencil(renderer.GetDepthStencilSurface());
    }

    bool IsValid() const { return colour.Get() != nullptr; }
    cRenderTargetSet* GetTargetSet() const { return set.Get(); }

    // Binds the target and clears it with a colour (0 .. 1 a channel, stored as it is: black is
    // the one colour the curve leaves unchanged) and depth 1.
    void Clear(uint32_t argb) {
        renderer.SetRenderTargetSet(nullptr);
        renderer.SetRenderTargetSet(set.Get());
        renderer.Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, argb, 1.0f, 0);
    }

    // The target as ARGB words (alpha 0xFF), row 0 at the top; with decode, every channel is first
    // taken back through the curve.
    std::vector<uint32_t> ReadBack(bool decode) {
        std::vector<uint32_t> pixels;
        cRefPtr<cSurface> copy;
        copy.Attach(renderer.CreateOffscreenSurface(width, height, D3DFMT_A16B16G16R16F, 2));
        EXPECT_EQ(renderer.GetRenderTargetData(colour.Get(), copy.Get()), D3D_OK);
        D3DLOCKED_RECT locked{};
        if (!copy || !copy->LockRect(locked, nullptr, D3DLOCK_READONLY)) {
            ADD_FAILURE() << "the scene colour copy cannot be read";
            return pixels;
        }
        pixels.reserve(static_cast<size_t>(width) * height);
        std::vector<float> row(static_cast<size_t>(width) * 4);
        for (uint32_t y = 0; y < height; ++y) {
            const auto* halves =
                reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
            platform::Float16To32Array(row.data(), halves, row.size());
            for (uint32_t x = 0; x < width; ++x) {
                uint32_t argb = 0xFF000000u;
                for (int c = 0; c < 3; ++c) {
                    float v = row[4 * x + static_cast<size_t>(c)];
                    if (decode) v = DecodeAntiBanding(v);
                    const auto byte = static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
                    argb |= byte << (16 - 8 * c); // red, green, blue
                }
                pixels.push_back(argb);
            }
        }
        copy->UnlockRect();
        return pixels;
    }

private:
    cRenderer& renderer;
    uint32_t width, height;
    cRefPtr<cSurface> colour;
    cRefPtr<cRenderTargetSet> set;
};
