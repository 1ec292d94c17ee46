// The GUI's shader files generate and compile through the layer's shader compiler, with the
// constants the elements set (pictures, fades, text and cursor, clipped by a clip box).
#include "render/shaders/ShaderGenerator.h"

#include "support/TestPaths.h"
#include "files/FileSystemX86.h"
#include "platform/graphics/HlslTranslator.h"
#include "render/Renderer.h"
#include "render/shaders/RenderStateNames.h"
#include "render/shaders/SystemConstants.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Generates and compiles one pass: analysis pixel shader, its input masks, then vertex and pixel
// shaders. Empty on success, else the errors.
std::string CompileError(const cShaderFileDesc& main, const cShaderFileDesc& combiner) {
    cShaderGenerator::sOptions options;
    options.rtCount = combiner.rtCount;
    options.writeDepth = combiner.writeDepth;
    cShaderGenerator generator(main, combiner, options);
    const std::string analysisText = generator.WriteAnalysisPixelShader();
    const platform::sHlslResult analysis = platform::TranslateHlsl(analysisText, "main", main.psVersion.CStr());
    if (!analysis.ok) return "analysis: " + analysis.errors;
    uint32_t texcoord[cShaderGenerator::kTexcoordMasks] = {}, color[cShaderGenerator::kColorMasks] = {};
    cRenderer::ReadInputMasks(analysis.listing, texcoord, color);
    std::string vertexText, pixelText;
    if (!generator.WriteFinalShaders(texcoord, color, vertexText, pixelText)) return "refused";
    const platform::sHlslResult vertex = platform::TranslateHlsl(vertexText, "main", main.vsVersion.CStr());
    if (!vertex.ok) return "vertex: " + vertex.errors;
    const platform::sHlslResult pixel = platform::TranslateHlsl(pixelText, "main", main.psVersion.CStr());
    if (!pixel.ok) return "pixel: " + pixel.errors + "\n" + pixelText;
    return {};
}

} // namespace

TEST(GuiShadersTest, EveryGuiShaderCompilesWithItsConstants) {
    cFileSystemX86 fileSystem;
    fileSystem.Mount(VARDECK_SOURCE_PATH("/data/"), ".", 0, true, -1);
    cRenderStateNames names;
    cSystemConstants constants;
    cScriptErrorCapture scriptErrors;
    const struct {
        const char* file;
        const char* constant;
    } shaders[] = {
        {"shaderfx/gui/guidefault.shfx", "cOverbrightFactor"}, {"shaderfx/gui/guidefault_point.shfx", "cLowColor"},
        {"shaderfx/gui/guifade.shfx", "cClipBorder"},          {"shaderfx/gui/GuiFont.shfx", "cOverbrightAlphatex"},
        {"shaderfx/gui/GuiFontBilinear.shfx", "cClipCenter"},  {"shaderfx/gui/GuiCursor.shfx", "cAspectRatio"},
        // The plain picture shader reads no constant of its own.
        {"shaderfx/gui/guiplain.shfx", ""},
    };
    for (const auto& shader : shaders) {
        SCOPED_TRACE(shader.file);
        cShaderFileDesc main;
        main.Read(cString(shader.file), 3);
        ASSERT_GT(main.vs.Length(), 0) << "the file was read";
        EXPECT_NE(std::string(main.constants.CStr()).find(shader.constant), std::string::npos);
        EXPECT_STREQ(main.vertexFormat.CStr(), "simplecolor.mvfm");
        cShaderFileDesc combiner;
        combiner.Read(main.combiners[0], 3);
        EXPECT_EQ(CompileError(main, combiner), "");
    }
    EXPECT_EQ(scriptErrors.Count(), 0);
}
