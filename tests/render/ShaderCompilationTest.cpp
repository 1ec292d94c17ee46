// The pixel stage's input analysis over a listing, the compile flags of the shader names, and the
// listings the compiles write under "shaderfx/debug/".
#include "render/Renderer.h"

#include "files/FileSystemX86.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

namespace {

// The pixel stage reads TEXCOORD1's x and y, all of TEXCOORD3 and COLOR0's w.
const char* const kPixelText = R"(
sampler2D image : register(s0);
struct sIn { float4 uv : TEXCOORD1; float4 shade : TEXCOORD3; float4 tint : COLOR0; };
float4 main(sIn i) : COLOR { return tex2D(image, i.uv.xy) * i.shade * i.tint.w; }
)";
const char* const kVertexText = R"(
float4 main(float4 p : POSITION) : POSITION { return p; }
)";

class ShaderCompilationDumps : public ::testing::Test {
protected:
    ShaderCompilationDumps() {
        folder.Write("shaderfx/debug/.keep", "");
        fileSystem = new cFileSystemX86; // owned by the singleton registry
        fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
    }
    bool Dumped(const char* name) const { return folder.Exists(std::string("shaderfx/debug/") + name); }

    cTempFolder folder;
    cScriptedRenderer s;
    cFileSystemX86* fileSystem = nullptr;
};

} // namespace

TEST_F(ShaderCompilationDumps, AnalysisFinalAndVertexCompilesWriteTheirListings) {
    cRenderer& renderer = *s.renderer;
    // The analysis compile ors into masks the caller filled: TEXCOORD2's z stays.
    uint32_t texcoord[10] = {0, 0, 4}, color[2] = {};
    platform::cGraphicsShader* pixel = nullptr;
    ASSERT_EQ(renderer.CompilePixelShader(cString("lit"), "ps_3_0", kPixelText, &pixel, texcoord, color), D3D_OK);
    ASSERT_NE(pixel, nullptr);
    pixel->Release();
    const uint32_t analysed[10] = {0, 3, 4, 15};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(texcoord[i], analysed[i]) << "TEXCOORD " << i;
    EXPECT_EQ(color[0], 8u);
    EXPECT_EQ(color[1], 0u);
    EXPECT_NE(folder.Read("shaderfx/debug/lit.psa1").find("dcl_texcoord1 v0.xy\n"), std::string::npos);
    EXPECT_FALSE(Dumped("lit.psa2"));

    // The final compile: ".psa2", the masks as they were.
    uint32_t final[10] = {cRenderer::kFinalCompileMark, 7}, finalColor[2] = {1, 2};
    pixel = nullptr;
    ASSERT_EQ(renderer.CompilePixelShader(cString("final"), "ps_3_0", kPixelText, &pixel, final, finalColor), D3D_OK);
    pixel->Release();
    EXPECT_TRUE(Dumped("final.psa2"));
    EXPECT_FALSE(Dumped("final.psa1"));
    EXPECT_EQ(final[0], cRenderer::kFinalCompileMark);
    EXPECT_EQ(final[1], 7u);
    EXPECT_EQ(final[3], 0u);
    EXPECT_EQ(finalColor[0], 1u);
    EXPECT_EQ(finalColor[1], 2u);

    // Without both mask arrays no listing is written.
    pixel = nullptr;
    ASSERT_EQ(renderer.CompilePixelShader(cString("plain"), "ps_3_0", kPixelText, &pixel, texcoord, nullptr), D3D_OK);
    pixel->Release();
    EXPECT_FALSE(Dumped("plain.psa1"));
    EXPECT_FALSE(Dumped("plain.psa2"));

    platform::cGraphicsShader* vertex = nullptr;
    ASSERT_EQ(renderer.CompileVertexShader(cString("lit"), "vs_3_0", kVertexText, &vertex), D3D_OK);
    ASSERT_NE(vertex, nullptr);
    vertex->Release();
    EXPECT_NE(folder.Read("shaderfx/debug/lit.vsa").find("gl_Position"), std::string::npos);

    // A listing written again replaces the earlier one.
    folder.Write("shaderfx/debug/lit.vsa", std::string(100000, '@'));
    vertex = nullptr;
    ASSERT_EQ(renderer.CompileVertexShader(cString("lit"), "vs_3_0", kVertexText, &vertex), D3D_OK);
    vertex->Release();
    EXPECT_EQ(folder.Read("shaderfx/debug/lit.vsa").find('@'), std::string::npos);
}

TEST_F(ShaderCompilationDumps, AFailedCompileGivesNoShaderAndNoListing) {
    auto* const untouched = reinterpret_cast<platform::cGraphicsShader*>(uintptr_t{0x10});
    platform::cGraphicsShader* out = untouched;
    uint32_t texcoord[10] = {}, color[2] = {};
    const char* broken = "float4 main() : COLOR { return undeclared; }";
    EXPECT_NE(s.renderer->CompilePixelShader(cString("bad"), "ps_3_0", broken, &out, texcoord, color), D3D_OK);
    EXPECT_NE(s.renderer->CompileVertexShader(cString("bad"), "vs_3_0", broken, &out), D3D_OK);
    EXPECT_EQ(out, untouched);
    EXPECT_FALSE(Dumped("bad.psa1"));
    EXPECT_FALSE(Dumped("bad.vsa"));
    EXPECT_EQ(texcoord[0], 0u);
}
