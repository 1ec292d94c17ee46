#include "render/shaders/ShaderConstantTable.h"

#include "platform/graphics/D3DXConstantTable.h"

#include <algorithm>
#include <cstring>

using namespace platform;

cShaderConstantTable::cShaderConstantTable() {
    std::memset(registerOf, kUnused, sizeof registerOf);
}

bool cShaderConstantTable::Fill(const void* code, uint32_t size) {
    std::unique_ptr<cD3DXConstantTable> table;
    if (D3DXGetShaderConstantTable(code, size, table) != D3D_OK || !table) return false;
    const std::vector<D3DXCONSTANT_DESC>& constants = table->Constants();
    const cSystemConstants* system = cSystemConstants::Instance();
    for (const D3DXCONSTANT_DESC& constant : constants) {
        if (constant.RegisterSet == D3DXRS_SAMPLER) {
            if (constant.RegisterIndex < 32) samplerMask |= 1u << constant.RegisterIndex;
            continue;
        }
        if (constant.RegisterSet != D3DXRS_FLOAT4) continue;
        // Registers past the file cannot be uploaded: such a constant is not recorded.
        const uint32_t end = constant.RegisterIndex + constant.RegisterCount;
        if (constant.RegisterIndex >= cSystemConstants::kRegisterFileSize || end > cSystemConstants::kRegisterFileSize)
            continue;
        const cShaderConstantDesc* found = system ? system->Find(constant.Name) : nullptr;
        if (found) {
            const uint32_t id = found->GetId();
            if (registerOf[id] == kUnused) {
                // The map keeps a register in 8 bits; 255 stands for unused, so c255 (the last
                // register) cannot be recorded and the constant is left unset.
                if (constant.RegisterIndex >= kUnused) continue;
                registerOf[id] = static_cast<uint8_t>(constant.RegisterIndex);
                registerCount[id] = static_cast<uint8_t>(std::min<uint32_t>(constant.RegisterCount, 255));
            }
        } else {
            userConstants.emplace_back(constant.RegisterIndex, constant.RegisterCount, constant.Rows, constant.Columns,
                                       constant.Elements, cString(constant.Name.c_str()), cShaderConstantDesc::kUserId);
        }
        usedFloatRegisters = std::max(usedFloatRegisters, end);
    }
    return true;
}

const cShaderConstantDesc* cShaderConstantTable::FindUserConstant(const cString& name) const {
    for (const cShaderConstantDesc& constant : userConstants)
        if (constant.GetName().Length() == name.Length() && constant.GetName().EqualsNoCaseStr(name)) return &constant;
    return nullptr;
}
