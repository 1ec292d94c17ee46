// The HLSL written for pairs of shader definitions.
#include "render/shaders/ShaderGenerator.h"

#include "support/TestPaths.h"
#include "render/shaders/RenderStateNames.h"
#include "render/shaders/SystemConstants.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

cShaderVariable Variable(const char* name, int32_t components, int32_t semantic, int32_t index = 0) {
    cShaderVariable variable;
    variable.name = name;
    variable.components = components;
    variable.semantic = semantic;
    variable.semanticIndex = index;
    return variable;
}

bool Has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// Every mask bit set: the analysis found every component read.
struct sAllUsed {
    uint32_t texcoord[cShaderGenerator::kTexcoordMasks];
    uint32_t color[cShaderGenerator::kColorMasks];
    sAllUsed() {
        for (uint32_t& m : texcoord)
            m = 15;
        for (uint32_t& m : color)
            m = 15;
    }
};

class ShaderGeneratorTest : public ::testing::Test {
protected:
    // The vertex and final pixel texts of the pair with every interpolator component used.
    void Generate(const cShaderGenerator::sOptions& options = {}) {
        cShaderGenerator generator(main, combiner, options);
        generator.WriteAnalysisPixelShader();
        const sAllUsed masks;
        ASSERT_TRUE(generator.WriteFinalShaders(masks.texcoord, masks.color, vertex, pixel));
    }

    cRenderStateNames names;
    cSystemConstants constants;
    cShaderFileDesc main;
    cShaderFileDesc combiner;
    std::string vertex, pixel;
};

} // namespace

TEST_F(ShaderGeneratorTest, WithoutInterpolatorsOnlyThePositionIsPassed) {
    Generate();
    EXPECT_TRUE(Has(vertex, "\nstruct sInterpolators\n{\n\tfloat4 Position\t: POSITION0;\n};\n\n"));
    EXPECT_TRUE(Has(pixel, "\nstruct sInterpolators\n{\n};\n\n"));
    EXPECT_TRUE(Has(vertex, "\t\tINT.Position = OUT.ScreenSpacePos;\n\t\treturn INT;\n}\n"));
    EXPECT_TRUE(Has(pixel, "\t\tsPixelIn PixelIn;\n\n\t\treturn PixelIn;\n}\n"));
    EXPECT_FALSE(Has(vertex, "TEXCOORD"));
    EXPECT_FALSE(Has(pixel, "TexCoord"));
}

TEST_F(ShaderGeneratorTest, InterpolatorsPackIntoRegisters) {
    struct {
        const char* what;
        std::vector<cShaderVariable> interpolators;
        std::vector<const char*> vertexLines;
        std::vector<const char*> pixelLines;
    } const cases[] = {
        {"five floats fill one register and start a second",
         {Variable("A", 1, 2), Variable("B", 1, 2), Variable("C", 1, 2), Variable("D", 1, 2), Variable("E", 1, 2)},
         {"\tfloat4 TexCoord0\t: TEXCOORD0;\n\tfloat1 TexCoord1\t: TEXCOORD1;\n", "\t\tINT.TexCoord0.w = OUT.D.x;\n",
          "\t\tINT.TexCoord1.x = OUT.E.x;\n"},
         {"\tfloat4 TexCoord0\t: TEXCOORD0;\n\tfloat1 TexCoord1\t: TEXCOORD1;\n",
          "\t\tPixelIn.E.x = INT.TexCoord1.x;\n"}},
        {"a float2 after a float3 straddles two registers",
         {Variable("Normal", 3, 2), Variable("Uv", 2, 2)},
         {"\t\tINT.TexCoord0.x = OUT.Normal.x;\n\t\tINT.TexCoord0.y = "
          "OUT.Normal.y;\n\t\tINT.TexCoord0.z = OUT.Normal.z;\n"
          "\t\tINT.TexCoord0.w = OUT.Uv.x;\n\t\tINT.TexCoord1.x = OUT.Uv.y;\n",
          "\tfloat1 TexCoord1\t: TEXCOORD1;\n"},
         {"\t\tPixelIn.Uv.y = INT.TexCoord1.x;\n",
          "\nstruct sPixelIn\n{\n\tfloat3\t\tNormal;\n\tfloat2\t\tUv;\n};\n\n"}},
        {"colours take COLOR registers, other semantics none",
         {Variable("Tint", 4, 1), Variable("Extra", 2, 1), Variable("Ignored", 3, 3)},
         {"\tfloat4 Color0\t: COLOR0;\n\tfloat2 Color1\t: COLOR1;\n", "\t\tINT.Color1.y = OUT.Extra.y;\n"},
         {"\t\tPixelIn.Tint.w = INT.Color0.w;\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        main.interpolators = c.interpolators;
        Generate();
        for (const char* line : c.vertexLines)
            EXPECT_TRUE(Has(vertex, line)) << line << "\n" << vertex;
        for (const char* line : c.pixelLines)
            EXPECT_TRUE(Has(pixel, line)) << line << "\n" << pixel;
        EXPECT_FALSE(Has(vertex, "Ignored.")) << "a NORMAL interpolator is not packed";
    }
}

TEST_F(ShaderGeneratorTest, ReductionKeepsTheComponentsThePixelCodeReads) {
    main.interpolators = {Variable("Dir", 3, 2), Variable("Unused", 2, 2), Variable("Tint", 4, 1)};
    combiner.interpolators = {Variable("Fog", 1, 8)};
    cShaderGenerator generator(main, combiner, {});
    generator.WriteAnalysisPixelShader();
    EXPECT_EQ(generator.FogMember(), 4);
    // TEXCOORD slots 0..4: Dir.xyz, Unused.xy; the pixel code reads Dir.x and Dir.z and Tint.y.
    const uint32_t texcoord[10] = {0b0101};
    const uint32_t color[2] = {0b0010};
    std::string vertexText, pixelText;
    ASSERT_TRUE(generator.WriteFinalShaders(texcoord, color, vertexText, pixelText));
    ASSERT_EQ(generator.PackedInterpolators().size(), 4u);
    EXPECT_EQ(generator.PackedInterpolators()[1].componentMask, 0b0101);
    EXPECT_EQ(generator.PackedInterpolators()[1].components, 2);
    EXPECT_EQ(generator.PackedInterpolators()[2].componentMask, 0b0010);
    // The fog member comes along whole and its index stays inside the packed list.
    EXPECT_STREQ(generator.PackedInterpolators()[3].name.CStr(), "Fog");
    EXPECT_EQ(generator.FogMember(), 3);
    EXPECT_EQ(generator.TexcoordSlots(), (std::vector<uint16_t>{0x0001, 0x0201}));
    EXPECT_TRUE(Has(vertexText, "\tfloat2 TexCoord0\t: TEXCOORD0;\n\tfloat1 "
                                "Color0\t: COLOR0;\n\tfloat  Fog\t: FOG;\n"));
    EXPECT_TRUE(Has(vertexText, "\t\tINT.TexCoord0.y = OUT.Dir.z;\n\t\tINT.Color0.x = "
                                "OUT.Tint.y;\n\t\tINT.Fog = OUT.Fog;\n"));
    EXPECT_TRUE(Has(pixelText, "\t\tPixelIn.Dir.z = INT.TexCoord0.y;\n\t\tPixelIn.Tint.y = "
                               "INT.Color0.x;\n"
                               "\t\tPixelIn.Fog = INT.Fog;\n"));
    // The full struct is still declared, so the bodies see every member.
    EXPECT_TRUE(Has(pixelText, "\tfloat2\t\tUnused;\n"));
    EXPECT_TRUE(Has(pixelText, "Color0.rgb=lerp(cFogDirColor,Color0.rgb,INT.Fog);\n"));
}

TEST_F(ShaderGeneratorTest, ComponentsPastTheAnalysedRegistersCountAsUsed) {
    // Eleven float4 interpolators: the eleventh lies past the ten analysed TEXCOORD registers.
    for (int i = 0; i < 11; ++i)
        main.interpolators.push_back(Variable(("T" + std::to_string(i)).c_str(), 4, 2));
    main.interpolators.push_back(Variable("C0", 4, 1));
    main.interpolators.push_back(Variable("C1", 4, 1));
    main.interpolators.push_back(Variable("C2", 4, 1));
    cShaderGenerator generator(main, combiner, {});
    generator.BuildLists();
    const uint32_t none[10] = {}, noColor[2] = {};
    std::vector<cShaderVariable> reduced;
    generator.ReduceInterpolators(none, noColor, reduced);
    ASSERT_EQ(reduced.size(), 3u);
    EXPECT_STREQ(reduced[1].name.CStr(), "T10");
    EXPECT_EQ(reduced[1].componentMask, 15);
    EXPECT_STREQ(reduced[2].name.CStr(), "C2");
    generator.ReduceInterpolators(nullptr, nullptr, reduced);
    EXPECT_EQ(reduced.size(), generator.Interpolators().size());
}

TEST_F(ShaderGeneratorTest, HostileComponentCountsStayWithinFourSlots) {
    main.interpolators = {Variable("Huge", 1000000000, 2), Variable("Negative", -3, 2), Variable("After", 2, 2)};
    Generate();
    EXPECT_TRUE(Has(vertex, "\t\tINT.TexCoord1.x = OUT.After.x;\n")) << vertex;
    EXPECT_FALSE(Has(vertex, "OUT.Negative."));
}

TEST_F(ShaderGeneratorTest, VertexInputsAreRescaledWhenCompressed) {
    main.vertexInputs = {Variable("Position", 3, 0), Variable("Uv", 2, 2), Variable("Odd", 7, 2)};
    struct {
        bool compressed;
        int32_t count;
        std::vector<const char*> lines;
        int rescaled;
    } const cases[] = {
        {true,
         999,
         {"\tIN.Position=IN.Position * cVtxElemScale[0].xyz + "
          "cVtxElemOffset[0].xyz;\n",
          "\tIN.Uv=IN.Uv * cVtxElemScale[1].xy + cVtxElemOffset[1].xy;\n",
          "\tIN.Odd=IN.Odd * cVtxElemScale[2]. + cVtxElemOffset[2].;\n"},
         3},
        {true, 1, {}, 1},
        {true, -4, {}, 0},
        {false, 999, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        main.compressedVertices = c.compressed;
        main.compressedElemCount = c.count;
        Generate();
        for (const char* line : c.lines)
            EXPECT_TRUE(Has(vertex, line)) << line;
        int rescaled = 0;
        for (size_t at = vertex.find("* cVtxElemScale["); at != std::string::npos;
             at = vertex.find("* cVtxElemScale[", at + 1))
            ++rescaled;
        EXPECT_EQ(rescaled, c.rescaled);
    }
}

TEST_F(ShaderGeneratorTest, RenderModesPickDefinesAndToneLines) {
    const std::string conditional = "\nif(cElapsedTime[1]>0.5)\nFinalColors[0].xyz = ";
    const std::string unconditional = "\n\nFinalColors[0].xyz = min(pow(";
    struct {
        int32_t mode;
        bool noBandingFix;
        const char* define;
        bool conditionalLine, unconditionalLine;
    } const cases[] = {
        {0, false, "#define RM_NORMAL 1\n", true, false},
        {0, true, "#define RM_NORMAL 1\n", false, false},
        {1, false, "#define RM_REFLECTION 1\n", false, false},
        {3, false, "#define RM_UNDERWATER 1\n", false, true},
        {4, false, "#define RM_REFRACTION 1\n", false, false},
        {5, false, "", false, false},
        {6, false, "#define RM_DRAW_SHADOW 1\n", false, false},
        {7, false, "#define RM_MAP 1\n", false, false},
        {9, false, "", false, true},
        {12, false, "", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        combiner.renderMode = c.mode;
        main.noBandingFix = c.noBandingFix;
        Generate();
        if (*c.define) {
            EXPECT_EQ(vertex.rfind(c.define, 0), 0u);
            EXPECT_EQ(pixel.rfind(c.define, 0), 0u);
        } else {
            EXPECT_FALSE(Has(vertex, "#define"));
        }
        EXPECT_EQ(Has(pixel, conditional), c.conditionalLine);
        EXPECT_EQ(Has(pixel, unconditional), c.unconditionalLine);
    }
}

TEST_F(ShaderGeneratorTest, PixelMainsByTargetCount) {
    struct {
        int32_t rtCount;
        bool writeDepth;
        const char* head;
        const char* first;
        std::vector<const char*> copies;
    } const cases[] = {
        {1, false, "\nvoid main(sInterpolators INT, out float4 Color0 : COLOR0)\n", "{\n\nColor0=0;\n", {}},
        {3,
         true,
         "\nvoid main(sInterpolators INT, out float4 Color0 : COLOR0, out float4 "
         "Color1 : COLOR1, out float4 Color2 : "
         "COLOR2, out float Depth : DEPTH)\n",
         "{\n\nColor0=0; Color1=0; Color2=0; Depth=0;\n",
         {"\nColor1=FinalColors[1];\n", "\nColor2=FinalColors[2];\n"}},
        {4,
         false,
         "\nvoid main(sInterpolators INT, out float4 Color0 : COLOR0, out float4 "
         "Color1 : COLOR1, out float4 Color2 : "
         "COLOR2, out float4 Color3 : COLOR3)\n",
         "{\n\nColor0=0; Color1=0; Color2=0; Color3=0;\n",
         {"\nColor3=FinalColors[3];\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtCount);
        cShaderGenerator::sOptions options;
        options.rtCount = c.rtCount;
        options.writeDepth = c.writeDepth;
        Generate(options);
        EXPECT_TRUE(Has(pixel, c.head)) << pixel;
        EXPECT_TRUE(Has(pixel, c.first));
        for (const char* copy : c.copies)
            EXPECT_TRUE(Has(pixel, copy));
        EXPECT_TRUE(Has(pixel, std::string("out float4 FinalColor[") + std::to_string(c.rtCount) +
                                   (c.writeDepth ? "], out float Depth)\n" : "])\n")));
        EXPECT_EQ(Has(pixel, "EffectCode(IN,SYS,FinalColors,Depth);"), c.writeDepth);
    }
}

TEST_F(ShaderGeneratorTest, TargetCountsOutsideOneToFourAreRefused) {
    for (const int32_t rtCount : {0, 5, -1}) {
        SCOPED_TRACE(rtCount);
        cDebugLogCapture log;
        cShaderGenerator::sOptions options;
        options.rtCount = rtCount;
        options.name = "broken0F3";
        cShaderGenerator generator(main, combiner, options);
        generator.WriteAnalysisPixelShader();
        std::string vertexText, pixelText;
        const sAllUsed masks;
        EXPECT_FALSE(generator.WriteFinalShaders(masks.texcoord, masks.color, vertexText, pixelText));
        bool reported = false;
        for (const std::string& line : cDebugLogCapture::Lines())
            reported |= Has(line, "broken0F3") && Has(line, "RTCount");
        EXPECT_TRUE(reported);
    }
}

TEST_F(ShaderGeneratorTest, LongConstantBlocksAreWrittenWhole) {
    std::string block;
    for (int i = 0; i < 200; ++i)
        block += "float4 cUserConstant" + std::to_string(i) + ";\n";
    ASSERT_GT(block.size(), 4000u);
    main.constants = block.c_str();
    combiner.constants = "float4 cCombinerTint;";
    Generate();
    EXPECT_TRUE(Has(vertex, "\n" + block + "\nfloat4 cCombinerTint;\n"));
    EXPECT_TRUE(Has(pixel, "\n" + block + "\nfloat4 cCombinerTint;\n"));
}

TEST_F(ShaderGeneratorTest, SamplersTakeRegistersPerStage) {
    auto sampler = [](const char* name, int32_t type, bool vertex) {
        cShaderSamplerDesc desc;
        desc.name = name;
        desc.type = type;
        desc.vertexSampler = vertex;
        return desc;
    };
    main.samplers = {sampler("Diffuse", 2, false), sampler("Height", 2, true), sampler("Skipped", 9, false),
                     sampler("Volume", 4, false)};
    combiner.samplers = {sampler("Sky", 3, false), sampler("Ramp", 1, true)};
    Generate();
    EXPECT_TRUE(Has(pixel, "sampler2D\tDiffuse\t\t: "
                           "register(s0);\nsampler3D\tVolume\t\t: register(s2);\n"
                           "samplerCUBE\tSky\t\t: register(s3);\n"));
    EXPECT_TRUE(Has(vertex, "sampler2D\tHeight\t\t: register(s0);\nsampler1D\tRamp\t\t: "
                            "register(s1);\n"));
    EXPECT_FALSE(Has(pixel, "\tHeight\t"));
    EXPECT_FALSE(Has(pixel, "\tSkipped\t"));
}

TEST_F(ShaderGeneratorTest, SystemConstantsAreDeclaredAtTheirRegisters) {
    Generate();
    for (const std::string* text : {&vertex, &pixel}) {
        EXPECT_TRUE(Has(*text, "float4x4 cScreenToTextureMat : register(c0);\nfloat4 "
                               "cCloudShadowMat[2] : register(c4);\n"));
        EXPECT_TRUE(Has(*text, "float4 cAmbientCube[6] : register(c46);\n"));
        EXPECT_TRUE(Has(*text, "float4 cShadowMapSizeData : register(c76);\nfloat2 "
                               "cCausticsScale;\n"));
        EXPECT_TRUE(Has(*text, "float4x3 cBoneMatrices[24];\n"));
        EXPECT_TRUE(Has(*text, "float cSpecularPower : register(c42);\n"));
    }
}

// Golden texts of pinned pairs: the whole vertex and pixel text, byte for byte. VARDECK_REWRITE_GOLDEN=1 writes them
// anew (after a reviewed change of the generator).
namespace {

std::string GoldenPath(const std::string& name) {
    return std::string(VARDECK_SOURCE_DIR) + "/tests/data/render/shaders/" + name;
}

void ExpectGolden(const std::string& name, const std::string& text) {
    const std::string path = GoldenPath(name);
    if (const char* rewrite = std::getenv("VARDECK_REWRITE_GOLDEN"); rewrite && *rewrite == '1') {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str()) << name;
}

} // namespace

TEST_F(ShaderGeneratorTest, PinnedPairsMatchTheirGoldenTexts) {
    // A lit, textured main definition with the normal-mode combiner.
    main.vertexInputs = {Variable("Position", 3, 0), Variable("Normal", 3, 3), Variable("Uv", 2, 2)};
    main.interpolators = {Variable("Uv", 2, 2), Variable("WorldNormal", 3, 2)};
    main.constants = "float4 cTint;";
    main.vs = "\t\tSYS.ScreenSpacePos = mul(float4(IN.Position, 1), "
              "cViewProjMat);\n\t\tOUT.Uv = IN.Uv;";
    main.ps = "\t\tSYS.DiffuseColor = tex2D(DiffuseMap, IN.Uv) * cTint;";
    cShaderSamplerDesc diffuse;
    diffuse.name = "DiffuseMap";
    diffuse.type = 2;
    main.samplers = {diffuse};
    combiner.interpolators = {Variable("EyeVec", 3, 2)};
    combiner.vs = "\t\tOUT.EyeVec = cWorldSpaceEyePos - SYS.WorldSpacePos.xyz;";
    combiner.ps = "\t\tFinalColor[0] = SYS.DiffuseColor;";
    {
        cShaderGenerator generator(main, combiner, {});
        ExpectGolden("lit0.analysis.hlsl", generator.WriteAnalysisPixelShader());
        // The pixel code reads Uv and WorldNormal; EyeVec not at all.
        const uint32_t texcoord[10] = {0b1111, 0b0001};
        const uint32_t color[2] = {};
        std::string vertexText, pixelText;
        ASSERT_TRUE(generator.WriteFinalShaders(texcoord, color, vertexText, pixelText));
        ExpectGolden("lit0.vs.hlsl", vertexText);
        ExpectGolden("lit0.ps.hlsl", pixelText);
    }
    // The same main with an underwater combiner that receives shadows, fogs, writes depth to two targets and reads the
    // pixel position; compared in hardware.
    combiner.renderMode = 3;
    combiner.receiveShadows = true;
    combiner.pixelPositionRegister = true;
    combiner.interpolators = {Variable("Fog", 1, 8), Variable("Tint", 4, 1)};
    combiner.vs = "\t\tOUT.Fog = 1; OUT.Tint = 1;";
    combiner.ps = "\t\tFinalColor[0] = SYS.DiffuseColor * IN.Tint; FinalColor[1] "
                  "= IN.vPos.xyxy; Depth = 0.5;";
    cShaderGenerator::sOptions options;
    options.rtCount = 2;
    options.writeDepth = true;
    options.hardwareShadowCompare = true;
    cShaderGenerator generator(main, combiner, options);
    generator.WriteAnalysisPixelShader();
    const sAllUsed masks;
    std::string vertexText, pixelText;
    ASSERT_TRUE(generator.WriteFinalShaders(masks.texcoord, masks.color, vertexText, pixelText));
    ExpectGolden("shadowed3.vs.hlsl", vertexText);
    ExpectGolden("shadowed3.ps.hlsl", pixelText);
}

TEST_F(ShaderGeneratorTest, PackingAppendsSlotsByKind) {
    cShaderGenerator generator(main, combiner, {});
    std::vector<cShaderVariable> list = {Variable("ScreenSpacePos", 4, 0)};
    generator.PackInterpolators(list);
    EXPECT_TRUE(generator.TexcoordSlots().empty());
    EXPECT_TRUE(generator.ColorSlots().empty());
    EXPECT_EQ(generator.FogMember(), cShaderGenerator::kNoFogMember);

    cShaderVariable sparse = Variable("Sparse", 4, 2);
    sparse.componentMask = 0b1010;
    cShaderVariable tint = Variable("Tint", 1, 1);
    tint.componentMask = 1;
    list = {Variable("ScreenSpacePos", 4, 0), sparse, Variable("FirstFog", 1, 8), tint, Variable("Fog", 1, 8)};
    generator.PackInterpolators(list);
    generator.PackInterpolators(list); // appended, not replaced
    EXPECT_EQ(generator.TexcoordSlots(), (std::vector<uint16_t>{0x0101, 0x0301, 0x0101, 0x0301}));
    EXPECT_EQ(generator.ColorSlots(), (std::vector<uint16_t>{0x0003, 0x0003}));
    EXPECT_EQ(generator.FogMember(), 4) << "a later FOG member replaces an earlier one";
    generator.ClearSlots();
    EXPECT_TRUE(generator.TexcoordSlots().empty());
    EXPECT_EQ(generator.FogMember(), cShaderGenerator::kNoFogMember);
}
