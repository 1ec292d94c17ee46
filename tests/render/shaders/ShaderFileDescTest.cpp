// Reading shader definition files into descriptions.
#include "render/shaders/ShaderFileDesc.h"

#include "core/ScriptMemoryPool.h"
#include "render/shaders/RenderStateNames.h"
#include "support/CallCost.h"
#include "support/DebugLogCapture.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ShaderFileDescTest : public ::testing::Test {
protected:
    cShaderFileDesc Read(const std::string& text, int32_t shaderModel = 3) {
        folder.Write("shaderfx/test.shfx", text);
        cShaderFileDesc desc;
        EXPECT_TRUE(desc.Read(cString("shaderfx/test.shfx"), shaderModel));
        return desc;
    }

    std::unique_ptr<cRenderStateNames> names = std::make_unique<cRenderStateNames>();
    cScriptFolder folder;
};

bool Logged(const std::string& text) {
    for (const std::string& line : cDebugLogCapture::Lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void ExpectDefaults(const cShaderFileDesc& desc) {
    EXPECT_EQ(desc.pipeId, 0);
    EXPECT_EQ(desc.priority, 0);
    EXPECT_STREQ(desc.vertexFormat.CStr(), "simple.mvfm");
    EXPECT_FALSE(desc.hasShadowShader);
    EXPECT_FALSE(desc.receiveShadows);
    EXPECT_FALSE(desc.finalLodFadeOut);
    EXPECT_FLOAT_EQ(desc.finalLodFadeOutRange, 0.01f);
    EXPECT_FALSE(desc.alphaToCoverage);
    EXPECT_FALSE(desc.noBandingFix);
    EXPECT_FALSE(desc.disableAlphaToCoverage);
    EXPECT_TRUE(desc.compressedVertices);
    EXPECT_EQ(desc.compressedElemCount, 999);
    EXPECT_STREQ(desc.instanceGenerator.CStr(), "");
    EXPECT_FALSE(desc.pixelPositionRegister);
    EXPECT_TRUE(desc.outputAlpha);
    EXPECT_FALSE(desc.loResBlend);
    EXPECT_STREQ(desc.vsVersion.CStr(), "vs_3_0");
    EXPECT_STREQ(desc.psVersion.CStr(), "ps_3_0");
    EXPECT_TRUE(desc.visibilityFade);
    EXPECT_FALSE(desc.writeDepth);
    for (const cString& combiner : desc.combiners)
        EXPECT_EQ(combiner.Length(), 0);
    EXPECT_TRUE(desc.renderStates.IsEmpty());
    EXPECT_TRUE(desc.samplers.empty());
    EXPECT_TRUE(desc.vertexInputs.empty());
    EXPECT_TRUE(desc.interpolators.empty());
    EXPECT_STREQ(desc.constants.CStr(), "");
    EXPECT_STREQ(desc.vs.CStr(), "");
    EXPECT_STREQ(desc.ps.CStr(), "");
    EXPECT_STREQ(desc.shadowShader.CStr(), "");
    EXPECT_EQ(desc.rtCount, 1);
    EXPECT_EQ(desc.renderMode, 0);
}

} // namespace

TEST_F(ShaderFileDescTest, FilesWithoutValuesGiveTheDefaults) {
    for (const char* text : {"Shader = {}", "", "Other = {}", "Shader = 5", "this is no script (",
                             "Shader = { PipeID = 'x', Priority = {}, VertexFormat = 3, ReceiveShadows = 1, "
                             "FinalLODFadeOutRange = '2', RTCount = true, VisilityFade = 0, CompressedVertices = 'no', "
                             "VSVersion = 3, PSVersion = false, RenderStates = 7, Samplers = 'x', Combiners = 1, "
                             "VertexInput = 2, Interpolators = true, Constants = 1, VS = {}, PS = 0 }"}) {
        SCOPED_TRACE(text);
        ExpectDefaults(Read(text));
    }
    cShaderFileDesc missing;
    missing.Read(cString("shaderfx/none.shfx"), 3);
    ExpectDefaults(missing);
}

TEST_F(ShaderFileDescTest, ShaderModelBelowThreePicksTheOlderProfiles) {
    const cShaderFileDesc desc = Read("Shader = { PSVersion = 'ps_3_0' }", 2);
    EXPECT_STREQ(desc.vsVersion.CStr(), "vs_2_a");
    EXPECT_STREQ(desc.psVersion.CStr(), "ps_3_0");
}

TEST_F(ShaderFileDescTest, EveryKeyIsRead) {
    const cShaderFileDesc desc = Read(R"(
Shader = {
    PipeID = 1, Priority = 7, VertexFormat = "pf43nf43uf42.mvfm", ReceiveShadows = true,
    ShadowShader = "shadow/plain.shfx", FinalLODFadeOut = true, FinalLODFadeOutRange = 0.5, RTCount = 3,
    VisilityFade = false, AlphaToCoverage = true, NoBandingFix = true, DisableAlphaToCoverage = true,
    CompressedVertices = false, CompressedElemCount = 2, InstanceGenerator = "building",
    PixelPositionRegister = true, OutputAlpha = false, LoResBlend = true, WriteDepth = true,
    VSVersion = "vs_2_0", PSVersion = "ps_2_0",
    RenderStates = { CULLMODE = 1, ZWRITE = 0, ZWRITE2 = 1 },
    Combiners = { {0, "combiners/normal.shfx"}, {6, "combiners/shadow.shfx"} },
    Samplers = {
        { Name = "Diffuse", Type = 2, Index = 0 },
        { Name = "Height", Type = 2, VertexSampler = true },
        named = { Name = "NotIndexed" },
    },
    VertexInput = { {"Position", 0, 3, 0, 0}, {"Uv", 0, 2, 2, 0} },
    Interpolators = { {"Uv", 0, 2, 2, 0} },
    Constants = "float4 cTint;", VS = "SYS.ScreenSpacePos = 0;", PS = "SYS.DiffuseColor = cTint;",
}
)");
    EXPECT_EQ(desc.pipeId, 1);
    EXPECT_EQ(desc.priority, 7);
    EXPECT_STREQ(desc.vertexFormat.CStr(), "pf43nf43uf42.mvfm");
    EXPECT_TRUE(desc.receiveShadows);
    EXPECT_TRUE(desc.hasShadowShader);
    EXPECT_STREQ(desc.shadowShader.CStr(), "shadow/plain.shfx");
    EXPECT_TRUE(desc.finalLodFadeOut);
    EXPECT_FLOAT_EQ(desc.finalLodFadeOutRange, 0.5f);
    EXPECT_EQ(desc.rtCount, 3);
    EXPECT_FALSE(desc.visibilityFade);
    EXPECT_TRUE(desc.alphaToCoverage);
    EXPECT_TRUE(desc.noBandingFix);
    EXPECT_TRUE(desc.disableAlphaToCoverage);
    EXPECT_FALSE(desc.compressedVertices);
    EXPECT_EQ(desc.compressedElemCount, 2);
    EXPECT_STREQ(desc.instanceGenerator.CStr(), "building");
    EXPECT_TRUE(desc.pixelPositionRegister);
    EXPECT_FALSE(desc.outputAlpha);
    EXPECT_TRUE(desc.loResBlend);
    EXPECT_TRUE(desc.writeDepth);
    EXPECT_STREQ(desc.vsVersion.CStr(), "vs_2_0");
    EXPECT_STREQ(desc.psVersion.CStr(), "ps_2_0");
    EXPECT_EQ(desc.renderStates.Items(), (std::vector<cStateList::sState>{{14, 0}, {22, 1}}));
    EXPECT_STREQ(desc.combiners[0].CStr(), "combiners/normal.shfx");
    EXPECT_STREQ(desc.combiners[6].CStr(), "combiners/shadow.shfx");
    ASSERT_EQ(desc.samplers.size(), 2u);
    EXPECT_STREQ(desc.samplers[1].name.CStr(), "Height");
    EXPECT_TRUE(desc.samplers[1].vertexSampler);
    ASSERT_EQ(desc.vertexInputs.size(), 2u);
    EXPECT_STREQ(desc.vertexInputs[1].name.CStr(), "Uv");
    EXPECT_EQ(desc.vertexInputs[1].semantic, cShaderVariable::kTexcoord);
    ASSERT_EQ(desc.interpolators.size(), 1u);
    EXPECT_STREQ(desc.constants.CStr(), "float4 cTint;");
    EXPECT_STREQ(desc.vs.CStr(), "SYS.ScreenSpacePos = 0;");
    EXPECT_STREQ(desc.ps.CStr(), "SYS.DiffuseColor = cTint;");
    EXPECT_EQ(desc.renderMode, 0);
}

TEST_F(ShaderFileDescTest, CombinerEntries) {
    struct {
        const char* combiners;
        int32_t slot;
        const char* name;
        bool reported;
    } const cases[] = {
        {"{ {'x', 'late.shfx'} }", 13, "late.shfx", false},
        {"{ {} }", 13, "", false},
        {"{ {'x'} }", 13, "", false},
        {"{ {3} }", 3, "", false},
        {"{ {2.7, 'cut.shfx'} }", 2, "cut.shfx", false},
        {"{ {14, 'past.shfx'} }", -1, "", true},
        {"{ {-1, 'before.shfx'} }", -1, "", true},
        {"{ {1e30, 'huge.shfx'} }", -1, "", true},
        {"{ 'plain text', 5 }", 13, "", false},
        {"{ {4, 'first.shfx'}, {4, 'second.shfx'} }", 4, "second.shfx", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.combiners);
        cDebugLogCapture log;
        const cShaderFileDesc desc = Read(std::string("Shader = { Combiners = ") + c.combiners + " }");
        for (int32_t mode = 0; mode < cShaderFileDesc::kRenderModeCount; ++mode)
            EXPECT_STREQ(desc.combiners[static_cast<size_t>(mode)].CStr(), mode == c.slot ? c.name : "") << mode;
        EXPECT_EQ(Logged("ignored"), c.reported);
    }
}

TEST_F(ShaderFileDescTest, HundredsOfSamplersAndVariablesAreAllKept) {
    std::string text = "Shader = { Samplers = {}, Interpolators = {} }\n"
                       "for i = 1, 500 do Shader.Samplers[i] = { Name = 'S' .. i, Type = i % 5 } end\n"
                       "for i = 1, 300 do Shader.Interpolators[i] = { 'I' .. i, 0, 4, 2, i } end\n";
    const cShaderFileDesc desc = Read(text);
    ASSERT_EQ(desc.samplers.size(), 500u);
    EXPECT_STREQ(desc.samplers[499].name.CStr(), "S500");
    EXPECT_EQ(desc.FindSamplerIndex(cString("s250")), 249);
    ASSERT_EQ(desc.interpolators.size(), 300u);
    EXPECT_EQ(desc.interpolators[299].semanticIndex, 300);
}

TEST_F(ShaderFileDescTest, DefinitionsStoppedByALimitOrWithOverlongListsAreRefused) {
    const std::string tooMany = std::to_string(cShaderFileDesc::kMaxListEntries + 1);
    const struct {
        std::string text;
        const char* reason;
    } rows[] = {
        {"Shader = { PipeID = 3 } while true do end", "instruction limit of 50000000"},
        {"Shader = setmetatable({ PipeID = 3 }, { __index = function() while true do end end })",
         "instruction limit of 50000000"},
        // A 256 MiB text: the base library alone has no string.rep.
        {"local s = 'x' for i = 1, 28 do s = s .. s end Shader = { PipeID = 3, VS = s }",
         "memory limit of 33554432 bytes"},
        {"Shader = { PipeID = 3 } local s = 'x' while true do s = s .. s end", "memory limit of 33554432 bytes"},
        // A short loop that makes a sampler list no device could take.
        {"Shader = { Samplers = {} } local s = { Name = 'S' } for i = 1, 280152 do Shader.Samplers[i] = s end",
         "more than 1024 entries in Samplers"},
        {"Shader = { VertexInput = {} } for i = 1, " + tooMany + " do Shader.VertexInput[i] = { 'V', 0, 4, 2, 0 } end",
         "more than 1024 entries in VertexInput"},
        {"Shader = { Interpolators = {} } for i = 1, " + tooMany +
             " do Shader.Interpolators[i] = { 'I', 0, 4, 2, 0 } end",
         "more than 1024 entries in Interpolators"},
        {"Shader = { Combiners = {} } for i = 1, " + tooMany + " do Shader.Combiners[i] = { 0, 'c.shfx' } end",
         "more than 1024 entries in Combiners"},
    };
    GetScriptMemoryPool();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        folder.Write("shaderfx/test.shfx", row.text);
        cDebugLogCapture log;
        cShaderFileDesc desc;
        bool read = true;
        const sCallCost cost = CostOf([&] { read = desc.Read(cString("shaderfx/test.shfx"), 3); });
        EXPECT_FALSE(read);
        EXPECT_LT(cost.cpuSeconds, 2.0);
        if (cHeapPeak::Available()) {
            EXPECT_LT(cost.heapPeakBytes, 64 << 20);
        }
        EXPECT_TRUE(Logged(std::string("shader shaderfx/test.shfx: definition refused: ")));
        EXPECT_TRUE(Logged(row.reason));
        ExpectDefaults(desc);
    }
    // At the bound a list is still read whole.
    const std::string atBound = std::to_string(cShaderFileDesc::kMaxListEntries);
    const cShaderFileDesc desc =
        Read("Shader = { Samplers = {} } for i = 1, " + atBound + " do Shader.Samplers[i] = { Name = 'S' .. i } end");
    ASSERT_EQ(desc.samplers.size(), static_cast<size_t>(cShaderFileDesc::kMaxListEntries));
    EXPECT_STREQ(desc.samplers.back().name.CStr(), ("S" + atBound).c_str());
}

TEST_F(ShaderFileDescTest, WithoutStateNamesOnlyPlainKeysAreRead) {
    names.reset();
    const cShaderFileDesc desc =
        Read("Shader = { PipeID = 2, RenderStates = { ZWRITE = 0 }, Samplers = { { Name = 'A' } } }");
    EXPECT_EQ(desc.pipeId, 2);
    EXPECT_TRUE(desc.renderStates.IsEmpty());
    EXPECT_TRUE(desc.samplers.empty());
}

TEST_F(ShaderFileDescTest, SamplerLookupsAndStageStates) {
    const cShaderFileDesc desc = Read(R"(
Shader = {
    Samplers = { { Name = "Height", VertexSampler = true }, { Name = "ShadowMap" }, { Name = "" }, { Name = "Shadow" } },
    RenderStates = { ZWRITE = 1, CULLMODE = 2 },
}
)");
    EXPECT_EQ(desc.FindSamplerIndex(cString("SHADOWMAP")), 1);
    EXPECT_EQ(desc.FindSamplerIndex(cString("")), 2);
    EXPECT_EQ(desc.FindSamplerIndex(cString("Shad")), -1);
    EXPECT_EQ(desc.FindSamplerIndex(cString("ShadowMapX")), -1);
    EXPECT_EQ(desc.CountNonVertexSamplers(), 3);

    // A state both stages name ends at the second stage's value, in its first place.
    struct sPass {
        std::vector<cStateList::sState> states;
        void SetRenderState(uint32_t state, uint32_t value) {
            for (cStateList::sState& s : states)
                if (s.state == state) {
                    s.value = value;
                    return;
                }
            states.push_back({state, value});
        }
    } pass;
    const cShaderFileDesc combiner = Read("Shader = { RenderStates = { ALPHABLEND = 1, ZWRITE = 0 } }");
    ApplyStageRenderStates(pass, desc);
    ApplyStageRenderStates(pass, combiner);
    EXPECT_EQ(pass.states, (std::vector<cStateList::sState>{{14, 0}, {22, 2}, {27, 1}}));
}
