// The pixel stage's input analysis over a listing and the compile flags of the shader names.
#include "render/Renderer.h"

#include <gtest/gtest.h>

TEST(ShaderCompilationTest, ListingLinesGiveTheInputComponentMasks) {
    struct {
        const char* what;
        const char* listing;
        uint32_t texcoord[10];
        uint32_t color[2];
    } const cases[] = {
        {"components, none, and no register number",
         "ps_3_0\n    dcl_texcoord1 v0.xy\n    dcl_texcoord3 v1\ndcl_color v0.w\n",
         {0, 3, 0, 15},
         {8, 0}},
        {"repeated registers or together", "dcl_texcoord2 v0.x\ndcl_texcoord2 v1.zw\n", {0, 0, 13}, {}},
        {"registers past the arrays are passed over", "dcl_texcoord10 v0.xy\ndcl_color2 v1.x\n", {}, {}},
        {"an operand past the line's end is passed over", "dcl_texcoord\ndcl_colo\n", {}, {}},
        {"a last line without a break ends the analysis", "dcl_texcoord0 v0.x\ndcl_texcoord1 v1.y", {1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t texcoord[10] = {}, color[2] = {};
        cRenderer::ReadInputMasks(c.listing, texcoord, color);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(texcoord[i], c.texcoord[i]) << "TEXCOORD " << i;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(color[i], c.color[i]) << "COLOR " << i;
    }
}

TEST(ShaderCompilationTest, ShoreShadersCompileWithoutFlags) {
    EXPECT_EQ(cRenderer::PixelShaderFlags(cString("water_shore_far")), 0u);
    EXPECT_EQ(cRenderer::PixelShaderFlags(cString("water_open")), cRenderer::kPixelShaderFlags);
    EXPECT_EQ(cRenderer::kPixelShaderFlags, 0x1400u);
    EXPECT_EQ(cRenderer::kVertexShaderFlags, 0x1200u);
}
