// Every pass of every shader definition in the demo data generates and compiles through the layer's shader compiler, in
// both shadow-compare variants.
#include "render/shaders/ShaderGenerator.h"

#include "files/FileSystemX86.h"
#include "platform/graphics/HlslTranslator.h"
#include "render/Renderer.h"
#include "render/shaders/RenderStateNames.h"
#include "render/shaders/SystemConstants.h"
#include "support/ScriptFolder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct sPassTexts {
    bool ok = false;
    std::string errors;
    // The analysis pixel shader's listing and the final stages' listings.
    std::string analysisListing, vertexListing, pixelListing;
};

// Generates and compiles one pass as the pass builder does: analysis pixel shader, reduction by the listing's masks,
// vertex shader, final pixel shader.
sPassTexts CompilePass(const cShaderFileDesc& main, const cShaderFileDesc& combiner, bool writeDepth, bool fade,
                       bool hardware, bool receiveShadows = true) {
    sPassTexts result;
    cShaderGenerator::sOptions options;
    options.receiveShadows = receiveShadows;
    options.rtCount = combiner.rtCount;
    options.writeDepth = writeDepth;
    options.visibilityFade = fade;
    options.hardwareShadowCompare = hardware;
    cShaderGenerator generator(main, combiner, options);
    const std::string analysisText = generator.WriteAnalysisPixelShader();
    const platform::sHlslResult analysis = platform::TranslateHlsl(analysisText, "main", main.psVersion.CStr());
    if (!analysis.ok) {
        result.errors = "analysis: " + analysis.errors + "\n" + analysisText;
        return result;
    }
    uint32_t texcoord[cShaderGenerator::kTexcoordMasks] = {}, color[cShaderGenerator::kColorMasks] = {};
    cRenderer::ReadInputMasks(analysis.listing, texcoord, color);
    std::string vertexText, pixelText;
    if (!generator.WriteFinalShaders(texcoord, color, vertexText, pixelText)) {
        result.errors = "refused";
        return result;
    }
    const platform::sHlslResult vertex = platform::TranslateHlsl(vertexText, "main", main.vsVersion.CStr());
    if (!vertex.ok) {
        result.errors = "vertex: " + vertex.errors + "\n" + vertexText;
        return result;
    }
    const platform::sHlslResult pixel = platform::TranslateHlsl(pixelText, "main", main.psVersion.CStr());
    if (!pixel.ok) {
        result.errors = "pixel: " + pixel.errors + "\n" + pixelText;
        return result;
    }
    result.ok = true;
    result.analysisListing = analysis.listing;
    result.vertexListing = vertex.listing;
    result.pixelListing = pixel.listing;
    return result;
}

// The "dcl_" lines at the head of a pixel listing.
std::string Declarations(const std::string& listing) {
    return listing.substr(0, listing.find("#version"));
}

size_t CountOf(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

} // namespace

TEST(DataShadersTest, EveryPassOfEveryDataShaderCompiles) {
    cFileSystemX86 fileSystem;
    fileSystem.Mount(VARDECK_SOURCE_PATH("/data/"), ".", 0, true, -1);
    cRenderStateNames names;
    cSystemConstants constants;
    cScriptErrorCapture scriptErrors;
    const char* const shaders[] = {
        "shaderfx/gui/gui.shfx",
        "shaderfx/common/solid.shfx",
        "shaderfx/postprocess/copy.shfx",
        "shaderfx/common/error.shfx",
        "shaderfx/common/lit_textured.shfx",
        "shaderfx/debugshader.shfx",
        "shaderfx/common/lit_textured_skinned.shfx",
        "shaderfx/common/lit_textured_instanced.shfx",
        "shaderfx/terrain/bush.shfx",
        "shaderfx/terrain/instanced.shfx",
        "shaderfx/terrain/coral.shfx",
        "shaderfx/terrain/seaweed.shfx",
        "shaderfx/ocean/ocean.shfx",
        "shaderfx/ocean/ocean_simple.shfx",
        "shaderfx/ocean/ocean_vertexsampler.shfx",
        "shaderfx/gui/map_texturednonormal_ocean.shfx",
        "shaderfx/gui/map_ocean_shadow.shfx",
        "shaderfx/gui/map_texturednonormal_bordergrid.shfx",
        "shaderfx/gui/map_cmd_building.shfx",
        "shaderfx/gui/guialphamul.shfx",
        "shaderfx/gui/guialphamulborder.shfx",
        "shaderfx/gui/guialphamuldarken.shfx",
        "shaderfx/gui/guialphastencildiff.shfx",
        "shaderfx/gui/guialphawrite.shfx",
        "shaderfx/gui/guialphawritediff.shfx",
        "shaderfx/gui/formation_gui.shfx",
    };
    int passes = 0;
    for (const char* name : shaders)
        for (const bool hardware : {false, true}) {
            SCOPED_TRACE(std::string(name) + (hardware ? " T" : " F"));
            cShaderFileDesc main;
            main.Read(cString(name), 3);
            EXPECT_GT(main.vs.Length(), 0) << "the file was read";
            ASSERT_GT(main.combiners[0].Length(), 0) << "every data shader has a render-mode-0 combiner";
            for (int32_t mode = 0; mode < cShaderFileDesc::kRenderModeCount; ++mode) {
                if (!main.combiners[static_cast<size_t>(mode)].Length()) continue;
                cShaderFileDesc combiner;
                combiner.Read(main.combiners[static_cast<size_t>(mode)], 3);
                combiner.renderMode = mode;
                const sPassTexts pass = CompilePass(main, combiner, combiner.writeDepth, main.visibilityFade, hardware);
                EXPECT_TRUE(pass.ok) << "mode " << mode << ": " << pass.errors;
                ++passes;
            }
            if (!main.hasShadowShader) continue;
            cShaderFileDesc passThrough, shadow;
            passThrough.Read(cString("shaderfx/shadow_passtrough.shfx"), 3);
            shadow.Read(main.shadowShader, 3);
            passThrough.renderMode = shadow.renderMode = 2;
            EXPECT_GT(shadow.vs.Length(), 0) << main.shadowShader.CStr();
            const sPassTexts pass = CompilePass(shadow, passThrough, true, false, hardware);
            EXPECT_TRUE(pass.ok) << "shadow: " << pass.errors;
            ++passes;
        }
    // Twenty-six shaders in two variants: the shadow passes of the lit ones; the depth pre-pass
    // combiners of the lit ones, of solid, of the terrain's plants and of the ocean surfaces; the
    // combiners for the ocean's mirror view, the view under the waves and the view up through them
    // (modes 1, 3 and 4); and the map's ten planes and the formation circle with two passes each (their own camera's
    // mode 7 too); and the cockpit pass of the two lit textured shaders (in both variants): no
    // pass is skipped unnoticed.
    EXPECT_EQ(passes, 152);
    EXPECT_EQ(scriptErrors.Count(), 0);
}

TEST(DataShadersTest, ShadowFunctionsCompileInBothVariants) {
    cRenderStateNames names;
    cSystemConstants constants;
    cShaderFileDesc main, combiner;
    main.vertexInputs = {};
    cShaderVariable position;
    position.name = "Position";
    position.components = 3;
    main.vertexInputs.push_back(position);
    cShaderVariable world = position;
    world.name = "WorldPos";
    world.components = 4;
    world.semantic = cShaderVariable::kTexcoord;
    main.interpolators.push_back(world);
    main.vs = "SYS.WorldSpacePos = mul(float4(IN.Position, 1), cWorldMat); SYS.ScreenSpacePos = "
              "mul(SYS.WorldSpacePos, cViewProjMat); OUT.WorldPos = SYS.WorldSpacePos;";
    combiner.receiveShadows = true;
    cShaderSamplerDesc shadowMap;
    shadowMap.name = "ShadowMap";
    shadowMap.type = cShaderSamplerDesc::kType2D;
    combiner.samplers.push_back(shadowMap);
    combiner.vs = "float4 fade = GetShadowFadeOut(SYS.Normal, cShadowLightDir);";
    combiner.ps = "float4 shadow = GetShadow(ShadowMap, IN.WorldPos, mul(IN.WorldPos, cShadowMapMat0), "
                  "mul(IN.WorldPos, cShadowMapMat1), mul(IN.WorldPos, cShadowMapMat2), mul(IN.WorldPos, "
                  "cShadowMapMat3));\nFinalColor[0] = shadow * GetMapShadow(ShadowMap, IN.WorldPos);";
    for (const bool hardware : {false, true}) {
        SCOPED_TRACE(hardware ? "T" : "F");
        const sPassTexts pass = CompilePass(main, combiner, false, true, hardware);
        EXPECT_TRUE(pass.ok) << pass.errors;
    }
}

TEST(DataShadersTest, LitPassesWithoutShadowsLeaveTheShadowMapAndItsCoordinatesOut) {
    cFileSystemX86 fileSystem;
    fileSystem.Mount(VARDECK_SOURCE_PATH("/data/"), ".", 0, true, -1);
    cRenderStateNames names;
    cSystemConstants constants;
    cShaderFileDesc main;
    main.Read(cString("shaderfx/common/lit_textured.shfx"), 3);
    // The lit combiner's four modes: the view, the mirror view, under the waves, up through them.
    for (const int32_t mode : {0, 1, 3, 4}) {
        SCOPED_TRACE(mode);
        cShaderFileDesc combiner;
        combiner.Read(main.combiners[static_cast<size_t>(mode)], 3);
        combiner.renderMode = mode;
        ASSERT_TRUE(combiner.receiveShadows);
        const sPassTexts shadowed = CompilePass(main, combiner, false, true, false, true);
        const sPassTexts unshadowed = CompilePass(main, combiner, false, true, false, false);
        ASSERT_TRUE(shadowed.ok) << shadowed.errors;
        ASSERT_TRUE(unshadowed.ok) << unshadowed.errors;
        // The shadow map is read no more: one sampler fewer.
        EXPECT_GT(CountOf(shadowed.pixelListing, "sampler"), CountOf(unshadowed.pixelListing, "sampler"))
            << shadowed.pixelListing << unshadowed.pixelListing;
        // The four split coordinates (twelve to sixteen components, three or four registers) are no
        // longer handed over.
        const size_t shadowedInputs = CountOf(shadowed.pixelListing, "dcl_texcoord");
        const size_t unshadowedInputs = CountOf(unshadowed.pixelListing, "dcl_texcoord");
        EXPECT_GE(shadowedInputs, unshadowedInputs + 3) << shadowed.pixelListing << unshadowed.pixelListing;
        EXPECT_LT(unshadowed.vertexListing.size(), shadowed.vertexListing.size());
    }
    // A combiner that receives no shadows is written alike either way.
    cShaderFileDesc prepass;
    prepass.Read(main.combiners[6], 3);
    prepass.renderMode = 6;
    ASSERT_FALSE(prepass.receiveShadows);
    EXPECT_EQ(CompilePass(main, prepass, true, true, false, true).pixelListing,
              CompilePass(main, prepass, true, true, false, false).pixelListing);
}

// The pass builder's round trip on a demo pass: the analysis shader of the lit shader's depth
// pre-pass (mode 6) hands over every interpolator component, and its pixel code reads three of
// them (TEXCOORD0's x and y, TEXCOORD2's x); the final pair hands over just those three, packed
// into one register, and the final pixel stage reads all three.
TEST(DataShadersTest, TheFinalPairHandsOverOnlyTheComponentsTheAnalysisFoundRead) {
    cFileSystemX86 fileSystem;
    fileSystem.Mount(VARDECK_SOURCE_PATH("/data/"), ".", 0, true, -1);
    cRenderStateNames names;
    cSystemConstants constants;
    cShaderFileDesc main;
    main.Read(cString("shaderfx/common/lit_textured.shfx"), 3);
    cShaderFileDesc combiner;
    combiner.Read(main.combiners[6], 3);
    combiner.renderMode = 6;
    const sPassTexts pass = CompilePass(main, combiner, combiner.writeDepth, main.visibilityFade, false);
    ASSERT_TRUE(pass.ok) << pass.errors;
    EXPECT_EQ(Declarations(pass.analysisListing), "    dcl_texcoord0 v0.xy\n    dcl_texcoord2 v1.x\n");
    EXPECT_EQ(Declarations(pass.pixelListing), "    dcl_texcoord0 v0.xyz\n");
    EXPECT_NE(pass.vertexListing.find("out vec3 vd_TEXCOORD0;"), std::string::npos) << pass.vertexListing;
    EXPECT_EQ(pass.vertexListing.find("vd_TEXCOORD1"), std::string::npos) << pass.vertexListing;
}
