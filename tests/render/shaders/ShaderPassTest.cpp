// Building a pass from stored code: texture bindings and sampler stages over both descriptions,
// pruned sampler states, alpha-to-coverage, the shadow samplers, and the refused cases.
#include "render/shaders/ShaderPass.h"

#include "core/SingletonRegistry.h"
#include "files/FileSystemX86.h"
#include "platform/graphics/ShaderCode.h"
#include "render/ShaderDataSourceLibrary.h"
#include "render/ShaderDataSourceRegistry.h"
#include "render/ShaderDefinition.h"
#include "render/shaders/ShaderCache.h"
#include "render/shaders/ShaderFileDesc.h"
#include "support/DebugLogCapture.h"
#include "support/FileHelpers.h"
#include "support/ScriptedRenderer.h"
#include "support/ShaderArchiveEntry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class cStill : public cShaderDataSource {
public:
    void SetTime(float) override {}
};

class cStillFactory : public cShaderDataSourceFactory {
public:
    using cShaderDataSourceFactory::cShaderDataSourceFactory;
    cShaderDataSource* Create() override { return new cStill; }
};

std::string Code(bool pixel, std::vector<sShaderConstant> constants, std::vector<sShaderSampler> samplers) {
    sShaderCode code;
    code.pixel = pixel;
    code.registerCount = 256;
    code.constants = std::move(constants);
    code.samplers = std::move(samplers);
    code.glsl = "void main() {}";
    const std::vector<uint8_t> bytes = WriteShaderCode(code);
    return {bytes.begin(), bytes.end()};
}

cShaderSamplerDesc Sampler(const char* name, int32_t source, int32_t index, const char* sourceName = "") {
    cShaderSamplerDesc sampler;
    sampler.name = name;
    sampler.type = cShaderSamplerDesc::kType2D;
    sampler.textureSource = source;
    sampler.index = index;
    sampler.textureSourceName = sourceName;
    sampler.samplerStates.Add(1, 3); // ADDRESSU clamp
    return sampler;
}

class ShaderPassTest : public ::testing::Test {
protected:
    ShaderPassTest() {
        fileSystem = new cFileSystemX86; // owned by the singleton registry
        fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
        cShaderCache::genShaders = cShaderCache::devShaders = false;
        definition.Attach(new cShaderDefinition(cString("test")));
    }
    ~ShaderPassTest() override { cShaderCache::EndSession(); }

    // A cache holding one pass "p0F3" whose pixel shader uses the given sampler registers.
    void Cache(std::vector<sShaderSampler> samplers) {
        const std::string vertex = Code(false, {{"cViewProjMat", 15, 4}}, {});
        const std::string pixel = Code(true, {{"cTint", 80, 1}}, std::move(samplers));
        folder.Write("shaderfx/shaders.bin", Le32(2) + Entry("p0F3.vso", vertex) + Entry("p0F3.pso", pixel));
        cShaderCache::BeginSession();
    }
    cRefPtr<cShaderPass> Build(bool shadowCompare = false, int32_t rtCount = 1) {
        sShaderPassOptions options;
        options.owner = definition.Get();
        options.main = &main;
        options.combiner = &combiner;
        options.rtCount = rtCount;
        options.name = cString("shaderfx/ships/p0F3");
        options.hardwareShadowCompare = shadowCompare;
        cRefPtr<cShaderPass> pass;
        pass.Attach(BuildShaderPass(options));
        return pass;
    }

    cTempFolder folder;
    cScriptedRenderer s;
    cFileSystemX86* fileSystem = nullptr;
    cRefPtr<cShaderDefinition> definition;
    cShaderFileDesc main;
    cShaderFileDesc combiner;
};

} // namespace

TEST_F(ShaderPassTest, BindingsAndStagesRunOverBothDescriptions) {
    cStillFactory caustics(cString("CausticsTextureSource"));
    main.samplers = {Sampler("Diffuse", 0, 2), Sampler("Caustics", 1, 0, "CausticsTextureSource"),
                     Sampler("Unknown", 1, 0, "NoSuchSource"), Sampler("Detail", 3, 4, "hull.tga")};
    combiner.samplers = {Sampler("Ramp", 2, 0), Sampler("ShadowMap", 2, 0),
                         Sampler("Caustics2", 1, 0, "CausticsTextureSource")};
    main.renderStates.Add(27, 1);
    combiner.renderStates.Add(27, 0); // the combiner's value wins
    Cache({{"Diffuse", 0}, {"Caustics", 1}, {"Detail", 3}, {"ShadowMap", 5}});
    cRefPtr<cShaderPass> pass = Build();
    ASSERT_NE(pass.Get(), nullptr);
    ASSERT_NE(pass->GetVertexShader(), nullptr);
    ASSERT_NE(pass->GetPixelShader(), nullptr);
    EXPECT_EQ(pass->GetVertexConstants()->RegisterOf(cSystemConstants::kViewProjMat), 15);
    ASSERT_NE(pass->GetPixelConstants()->FindUserConstant(cString("cTint")), nullptr);

    // The unregistered source binds nothing and takes no binding index.
    const auto& bindings = pass->GetTextureBindings();
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[0].slot, 2);
    EXPECT_EQ(bindings[1].slot, -1 - 4);
    // Binding indices run over both descriptions: Diffuse 0, the source 1, Detail 2, and the
    // combiner's source 3 (Ramp and ShadowMap bind nothing).
    ASSERT_EQ(pass->GetTextureSources().size(), 2u);
    EXPECT_EQ(pass->GetTextureSources()[0].binding, 1);
    EXPECT_EQ(pass->GetTextureSources()[1].binding, 3);
    EXPECT_TRUE(definition->HasTextureSources());
    EXPECT_STREQ(definition->GetTextureName(4).CStr(), "hull.tga");

    // Four pixel samplers in the main description and the map second in the combiner: stage 5.
    EXPECT_EQ(pass->shadowMapStage, 5);
    EXPECT_EQ(pass->shadowTextureStage, -1);
    const cSamplerBlock& samplers = *pass->GetSamplerStates();
    EXPECT_EQ(samplers.Find(5, 6)->value, 1u); // point filtering without hardware compare
    EXPECT_EQ(samplers.Find(5, 7)->value, 0u);
    EXPECT_EQ(samplers.Find(5, 2)->value, 3u);
    // Stages the pixel shader does not sample lose their states; the vertex sampler's stay.
    EXPECT_NE(samplers.Find(0, 1), nullptr);
    EXPECT_NE(samplers.Find(3, 6), nullptr);
    EXPECT_EQ(samplers.Find(2, 6), nullptr);
    EXPECT_EQ(samplers.Find(4, 6), nullptr);
    EXPECT_EQ(samplers.Find(15, 6), nullptr);
    EXPECT_EQ(pass->GetRenderStates()->Find(27)->value, 0u);
}

TEST_F(ShaderPassTest, VertexSamplersWithoutVertexTexturesSkipTheShaders) {
    // An adapter without half-float vertex textures.
    static_cast<platform::cNullGraphicsAdapter*>(cRenderer::Instance()->GetAdapter())
        ->Config()
        .refusedFormats.push_back(D3DFMT_A16B16G16R16F);
    cShaderSamplerDesc heights = Sampler("Heights", 0, 5);
    heights.vertexSampler = true;
    combiner.samplers = {heights};
    Cache({});
    cRefPtr<cShaderPass> pass = Build();
    ASSERT_NE(pass.Get(), nullptr);
    EXPECT_EQ(pass->GetVertexShader(), nullptr);
    EXPECT_EQ(pass->GetPixelShader(), nullptr);
    EXPECT_EQ(cShaderCache::Instance()->Cursor(), 0u); // no entry was looked up
    ASSERT_EQ(pass->GetTextureBindings().size(), 1u);
    EXPECT_EQ(pass->GetTextureBindings()[0].vertex, 1u);
    EXPECT_EQ(pass->GetSamplerStates()->Find(16, 1)->value, 3u);
    EXPECT_EQ(pass->GetSamplerStates()->Find(0, 6), nullptr);
}

TEST_F(ShaderPassTest, AlphaToCoverageAndHardwareShadowCompare) {
    combiner.samplers = {Sampler("ShadowMap", 2, 0)};
    const bool atoc = s.renderer->GetSettings()->alphaToCoverage;
    const struct { bool on, disabled; } cases[] = {{true, false}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        main.alphaToCoverage = c.on;
        combiner.disableAlphaToCoverage = c.disabled;
        Cache({{"ShadowMap", 0}});
        cRefPtr<cShaderPass> pass = Build(true);
        cShaderCache::EndSession();
        ASSERT_NE(pass.Get(), nullptr);
        const auto* a2c = pass->GetRenderStates()->Find(atoc ? 181 : 154);
        ASSERT_NE(a2c, nullptr);
        const uint32_t off = atoc ? 0 : cShaderPassBase::kFourCcA2M0;
        const uint32_t on = atoc ? cShaderPassBase::kFourCcAtoc : cShaderPassBase::kFourCcA2M1;
        EXPECT_EQ(a2c->value, c.on && !c.disabled ? on : off);
        EXPECT_EQ(pass->shadowMapStage, 0);
        EXPECT_EQ(pass->GetSamplerStates()->Find(0, 5)->value, 2u); // linear with hardware compare
    }
}

TEST_F(ShaderPassTest, RefusedSamplersAndPasses) {
    cStillFactory caustics(cString("CausticsTextureSource"));
    for (int i = 0; i < 5; ++i)
        main.samplers.push_back(Sampler("Caustics", 1, 0, "CausticsTextureSource"));
    main.samplers.push_back(Sampler("Negative", 0, -3));
    main.samplers.push_back(Sampler("PastSlots", 3, 11, "hull.tga"));
    Cache({});
    cDebugLogCapture log;
    cRefPtr<cShaderPass> pass = Build();
    ASSERT_NE(pass.Get(), nullptr);
    EXPECT_EQ(pass->GetTextureSources().size(), 4u); // the fifth has no place
    EXPECT_TRUE(pass->GetTextureBindings().empty());
    EXPECT_EQ(definition->GetTextureNameCount(), 0);
    EXPECT_TRUE(log.Has("shader pass: a fifth texture source (CausticsTextureSource) is ignored\n"));

    EXPECT_EQ(Build(false, 5).Get(), nullptr);
    EXPECT_EQ(Build(false, 0).Get(), nullptr);
    EXPECT_TRUE(log.Has("shader pass shaderfx/ships/p0F3: RTCount 5 is outside 1 to 4; the pass is not built\n"));
}
