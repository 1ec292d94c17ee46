#include "platform/graphics/D3DXConstantTable.h"

#include "platform/graphics/ShaderCode.h"

namespace platform {

HRESULT cD3DXConstantTable::GetDesc(D3DXCONSTANTTABLE_DESC* desc) const {
    if (!desc) return D3DERR_INVALIDCALL;
    desc->Constants = static_cast<uint32_t>(constants.size());
    return D3D_OK;
}

HRESULT cD3DXConstantTable::GetConstantDesc(uint32_t index, D3DXCONSTANT_DESC* desc) const {
    if (!desc || index >= constants.size()) return D3DERR_INVALIDCALL;
    *desc = constants[index];
    return D3D_OK;
}

HRESULT D3DXGetShaderConstantTable(const void* code, uint32_t size, std::unique_ptr<cD3DXConstantTable>& table) {
    table.reset();
    sShaderCode shader;
    if (!code || !ReadShaderCode({static_cast<const uint8_t*>(code), size}, shader)) return D3DERR_INVALIDCALL;
    std::vector<D3DXCONSTANT_DESC> constants;
    constants.reserve(shader.constants.size() + shader.samplers.size());
    for (const sShaderConstant& constant : shader.constants) {
        D3DXCONSTANT_DESC desc;
        desc.Name = constant.name;
        desc.RegisterSet = D3DXRS_FLOAT4;
        desc.RegisterIndex = constant.reg;
        desc.RegisterCount = constant.count;
        desc.Class = D3DXPC_VECTOR;
        desc.Elements = constant.count;
        constants.push_back(std::move(desc));
    }
    for (const sShaderSampler& sampler : shader.samplers) {
        D3DXCONSTANT_DESC desc;
        desc.Name = sampler.name;
        desc.RegisterSet = D3DXRS_SAMPLER;
        desc.RegisterIndex = sampler.reg;
        desc.RegisterCount = 1;
        desc.Class = D3DXPC_OBJECT;
        desc.Columns = 1;
        constants.push_back(std::move(desc));
    }
    table = std::make_unique<cD3DXConstantTable>(std::move(constants));
    return D3D_OK;
}

} // namespace platform
