// A compiled shader's register map: system constants by id, user constants, the upload end and the
// sampler registers, read through the layer's constant-table query.
#include "render/shaders/ShaderConstantTable.h"

#include "platform/graphics/ShaderCode.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::vector<uint8_t> Code(std::vector<sShaderConstant> constants, std::vector<sShaderSampler> samplers = {}) {
    sShaderCode code;
    code.pixel = true;
    code.registerCount = 256;
    code.constants = std::move(constants);
    code.samplers = std::move(samplers);
    code.glsl = "void main() {}";
    return WriteShaderCode(code);
}

} // namespace

TEST(ShaderConstantTableTest, SystemAndUserConstantsAndSamplers) {
    cScriptedRenderer scripted; // makes the system constants
    const std::vector<uint8_t> code = Code({{"cViewProjMat", 15, 4},
                                            {"cWorldMat", 80, 3},
                                            {"cworldmat", 90, 4}, // the first occurrence wins
                                            {"cTint", 84, 1},
                                            {"cWaves", 100, 156}},
                                           {{"Diffuse", 0}, {"Detail", 2}});
    cRefPtr<cShaderConstantTable> table;
    table.Attach(new cShaderConstantTable);
    ASSERT_TRUE(table->Fill(code.data(), static_cast<uint32_t>(code.size())));
    EXPECT_EQ(table->RegisterOf(cSystemConstants::kViewProjMat), 15);
    EXPECT_EQ(table->RegisterOf(cSystemConstants::kWorldMat), 80);
    EXPECT_EQ(table->RegisterCount(cSystemConstants::kWorldMat), 3);
    EXPECT_EQ(table->RegisterOf(cSystemConstants::kBoneMatrices), cShaderConstantTable::kUnused);
    EXPECT_EQ(table->RegisterOf(99), cShaderConstantTable::kUnused);
    ASSERT_EQ(table->UserConstants().size(), 2u);
    const cShaderConstantDesc* tint = table->FindUserConstant(cString("CTINT"));
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->GetRegister(), 84u);
    EXPECT_EQ(tint->GetSize(), 1u);
    EXPECT_EQ(tint->GetId(), cShaderConstantDesc::kUserId);
    EXPECT_EQ(table->FindUserConstant(cString("cTin")), nullptr);
    // A constant ending at the last register keeps the whole end, not 256 cut to 8 bits.
    EXPECT_EQ(table->UsedFloatRegisters(), 256u);
    EXPECT_EQ(table->SamplerMask(), 0x5u);
}

TEST(ShaderConstantTableTest, CodeThatIsNoShaderFillsNothing) {
    cScriptedRenderer scripted;
    cRefPtr<cShaderConstantTable> table;
    table.Attach(new cShaderConstantTable);
    const uint8_t junk[] = {'V', 'D', 'S', 'H', 9, 0, 0, 0};
    EXPECT_FALSE(table->Fill(junk, sizeof junk));
    EXPECT_FALSE(table->Fill(nullptr, 0));
    EXPECT_EQ(table->UsedFloatRegisters(), 0u);
    EXPECT_EQ(table->RegisterOf(cSystemConstants::kViewMat), cShaderConstantTable::kUnused);

    const std::vector<uint8_t> empty = Code({});
    EXPECT_TRUE(table->Fill(empty.data(), static_cast<uint32_t>(empty.size())));
    EXPECT_EQ(table->UsedFloatRegisters(), 0u);
    EXPECT_EQ(table->SamplerMask(), 0u);
}
