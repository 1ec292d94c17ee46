#include "render/shadow/ShadowDepthTarget.h"

#include "platform/graphics/PixelFormat.h"
#include "render/RenderTargetSet.h"
#include "render/Viewport.h"
#include "render/resources/D3DTexture2D.h"
#include "render/shadow/ShadowBufferPass.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

// A renderer on the null device whose caps name the pixel-shader version and whose adapter
// refuses the given formats.
std::unique_ptr<cScriptedRenderer> MakeRenderer(uint32_t pixelShaderVersion, std::vector<uint32_t> refused = {}) {
    sNullAdapterConfig config;
    config.caps.PixelShaderVersion = pixelShaderVersion;
    config.refusedFormats = std::move(refused);
    return std::make_unique<cScriptedRenderer>(std::move(config));
}

} // namespace

TEST(ShadowDepthTarget, FormatsFollowTheDevice) {
    struct {
        const char* name;
        uint32_t pixelShaders;
        std::vector<uint32_t> refused;
        uint32_t colour, depth;
        bool d16;
    } const cases[] = {
        {"DF16 present", D3DPS_VERSION(3, 0), {}, D3DFMT_R5G6B5, D3DFMT_DF16, false},
        {"D16 only", D3DPS_VERSION(2, 0), {D3DFMT_DF16}, D3DFMT_R5G6B5, D3DFMT_D16, true},
        {"neither", D3DPS_VERSION(3, 0), {D3DFMT_DF16, D3DFMT_D16}, 0, 0, false},
        {"pixel shaders 1.4", D3DPS_VERSION(1, 4), {}, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto renderer = MakeRenderer(c.pixelShaders, c.refused);
        auto* target = new cShadowDepthTarget(2048, 2048); // the registry owns it
        EXPECT_EQ(target->GetColorFormat(), c.colour);
        EXPECT_EQ(target->GetDepthFormat(), c.depth);
        EXPECT_EQ(target->UsesD16Depth(), c.d16);
        target->CreateTextures(true);
        EXPECT_TRUE(target->IsInitialised());
        EXPECT_EQ(target->IsActive(), c.colour != 0);
        EXPECT_EQ(target->GetDepthTexture() != nullptr, c.colour != 0);
        if (c.colour == 0) continue;
        EXPECT_EQ(target->GetColorTexture()->GetFormat(), c.colour);
        EXPECT_EQ(target->GetDepthTexture()->GetFormat(), c.depth);
        EXPECT_EQ(target->GetDepthTexture()->GetWidth(), 2048u);
        EXPECT_NE(target->GetColorSurface(), nullptr);
        EXPECT_NE(target->GetDepthSurface(), nullptr);
    }
}

TEST(ShadowDepthTarget, HiResShadowSizesTheSplitViewports) {
    struct {
        uint32_t size, half;
    } const cases[] = {{4096, 2048}, {2048, 1024}};
    for (const auto& c : cases) {
        auto renderer = MakeRenderer(D3DPS_VERSION(3, 0));
        auto* target = new cShadowDepthTarget(c.size, c.size);
        target->CreateTextures(true);
        cRefPtr<cShadowBufferPass> pass;
        pass.Attach(cShadowBufferPass::Create(nullptr));
        EXPECT_EQ(pass->GetTargetWidth(), c.size);
        const uint32_t corners[4][2] = {{0, 0}, {c.half, 0}, {0, c.half}, {c.half, c.half}};
        for (int32_t split = 0; split < cShadowBufferPass::kSplits; ++split) {
            const cViewport* viewport = pass->GetSplitViewport(split);
            EXPECT_EQ(viewport->GetPosition(), (cViewport::sPair{corners[split][0], corners[split][1]}));
            EXPECT_EQ(viewport->GetSize(), (cViewport::sPair{c.half, c.half}));
            EXPECT_EQ(pass->GetSplitTargetSet(split)->GetDepthStencil(), target->GetDepthSurface());
            EXPECT_EQ(pass->GetSplitTargetSet(split)->GetRenderTarget(0), target->GetColorSurface());
        }
        EXPECT_EQ(pass->GetWholeViewport()->GetSize(), (cViewport::sPair{c.size, c.size}));
    }
}

TEST(ShadowDepthTarget, OnlyTheFirstCreateCountsAndEnablingResizes) {
    auto renderer = MakeRenderer(D3DPS_VERSION(3, 0));
    auto* target = new cShadowDepthTarget(2048, 2048);
    // Before any texture exists, switching only sets the flag.
    target->SetEnabled(true);
    EXPECT_TRUE(target->IsEnabled());
    EXPECT_FALSE(target->IsActive());
    EXPECT_EQ(target->GetDepthTexture(), nullptr);

    // Shadows off at the first scene: 8 x 8 textures, inactive.
    target->CreateTextures(false);
    EXPECT_FALSE(target->IsEnabled());
    EXPECT_FALSE(target->IsActive());
    ASSERT_NE(target->GetDepthTexture(), nullptr);
    EXPECT_EQ(target->GetDepthTexture()->GetWidth(), 8u);
    EXPECT_EQ(target->GetColorTexture()->GetHeight(), 8u);
    cD3DTexture2D* depth = target->GetDepthTexture();

    // A second call, either way, changes nothing.
    target->CreateTextures(true);
    EXPECT_FALSE(target->IsEnabled());
    EXPECT_EQ(target->GetDepthTexture(), depth);
    EXPECT_EQ(depth->GetWidth(), 8u);

    // The option switched on: full size (the device texture made again at that size), active.
    target->SetEnabled(true);
    EXPECT_TRUE(target->IsActive());
    EXPECT_EQ(target->GetDepthTexture(), depth);
    EXPECT_EQ(depth->GetWidth(), 2048u);
    EXPECT_EQ(target->GetColorTexture()->GetWidth(), 2048u);
    ASSERT_NE(depth->GetDeviceTexture(), nullptr);
    EXPECT_EQ(depth->GetDeviceTexture()->GetDesc().Width, 2048u);
    EXPECT_EQ(depth->GetDeviceTexture()->GetDesc().Format, D3DFMT_DF16);
    // And off again: 8 x 8, inactive, the size the passes use unchanged.
    target->SetEnabled(false);
    EXPECT_FALSE(target->IsActive());
    EXPECT_EQ(depth->GetWidth(), 8u);
    EXPECT_EQ(target->GetWidth(), 2048u);
}
