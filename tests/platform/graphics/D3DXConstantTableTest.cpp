// The constant table of the layer's compiled shaders.
#include "platform/graphics/D3DXConstantTable.h"

#include "platform/graphics/HlslTranslator.h"
#include "platform/graphics/ShaderCode.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(D3DXConstantTableTest, CompiledShadersListFloatsThenSamplers) {
    const char* source = R"(
float4x4 cViewProjMat : register(c15);
float4 cTint;
float4 cUnused;
sampler2D Diffuse : register(s2);
float4 main(float2 uv : TEXCOORD0) : COLOR { return mul(float4(uv, 0, 1), cViewProjMat) * cTint * tex2D(Diffuse, uv); }
)";
    const sHlslResult compiled = TranslateHlsl(source, "main", "ps_3_0");
    ASSERT_TRUE(compiled.ok) << compiled.errors;
    std::unique_ptr<cD3DXConstantTable> table;
    ASSERT_EQ(D3DXGetShaderConstantTable(compiled.code.data(), static_cast<uint32_t>(compiled.code.size()), table),
              D3D_OK);
    ASSERT_NE(table, nullptr);
    D3DXCONSTANTTABLE_DESC desc;
    ASSERT_EQ(table->GetDesc(&desc), D3D_OK);
    ASSERT_EQ(desc.Constants, 3u);
    struct {
        const char* name;
        D3DXREGISTER_SET set;
        uint32_t index, count;
    } const expected[] = {
        {"cViewProjMat", D3DXRS_FLOAT4, 15, 4}, {"cTint", D3DXRS_FLOAT4, 19, 1}, {"Diffuse", D3DXRS_SAMPLER, 2, 1}};
    for (uint32_t i = 0; i < desc.Constants; ++i) {
        SCOPED_TRACE(expected[i].name);
        D3DXCONSTANT_DESC constant;
        ASSERT_EQ(table->GetConstantDesc(i, &constant), D3D_OK);
        EXPECT_EQ(constant.Name, expected[i].name);
        EXPECT_EQ(constant.RegisterSet, expected[i].set);
        EXPECT_EQ(constant.RegisterIndex, expected[i].index);
        EXPECT_EQ(constant.RegisterCount, expected[i].count);
    }
    D3DXCONSTANT_DESC past;
    EXPECT_EQ(table->GetConstantDesc(3, &past), D3DERR_INVALIDCALL);
}

TEST(D3DXConstantTableTest, BytesOfAnotherFormatGiveNoTable) {
    std::unique_ptr<cD3DXConstantTable> table;
    const uint8_t bytecode[] = {0x00, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
    EXPECT_EQ(D3DXGetShaderConstantTable(bytecode, sizeof(bytecode), table), D3DERR_INVALIDCALL);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(D3DXGetShaderConstantTable(nullptr, 0, table), D3DERR_INVALIDCALL);
    sShaderCode code;
    code.constants.push_back({"c", 3, 2});
    const std::vector<uint8_t> whole = WriteShaderCode(code);
    EXPECT_EQ(D3DXGetShaderConstantTable(whole.data(), static_cast<uint32_t>(whole.size() - 1), table),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(D3DXGetShaderConstantTable(whole.data(), static_cast<uint32_t>(whole.size()), table), D3D_OK);
    ASSERT_EQ(table->Constants().size(), 1u);
    EXPECT_EQ(table->Constants()[0].RegisterIndex, 3u);
}
