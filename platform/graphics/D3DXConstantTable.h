#pragma once
// The helper library's view of a compiled shader's constants (D3DXGetShaderConstantTable): every
// float constant with its first register and register count, then every sampler with its
// register, read from the layer's compiled format (ShaderCode.h).
//
// The compiled format keeps registers, not types: a float constant reads as RegisterCount float4
// vectors (class vector, one row of four columns, RegisterCount elements), which is all that
// register bookkeeping needs. Samplers are objects of one register.
#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum D3DXREGISTER_SET : uint32_t {
    D3DXRS_BOOL = 0,
    D3DXRS_INT4 = 1,
    D3DXRS_FLOAT4 = 2,
    D3DXRS_SAMPLER = 3,
};

enum D3DXPARAMETER_CLASS : uint32_t {
    D3DXPC_SCALAR = 0,
    D3DXPC_VECTOR = 1,
    D3DXPC_MATRIX_ROWS = 2,
    D3DXPC_MATRIX_COLUMNS = 3,
    D3DXPC_OBJECT = 4,
    D3DXPC_STRUCT = 5,
};

struct D3DXCONSTANT_DESC {
    std::string Name;
    D3DXREGISTER_SET RegisterSet = D3DXRS_FLOAT4;
    uint32_t RegisterIndex = 0;
    uint32_t RegisterCount = 0;
    D3DXPARAMETER_CLASS Class = D3DXPC_VECTOR;
    uint32_t Rows = 1;
    uint32_t Columns = 4;
    uint32_t Elements = 1;
};

struct D3DXCONSTANTTABLE_DESC {
    uint32_t Constants = 0;
};

class cD3DXConstantTable {
public:
    explicit cD3DXConstantTable(std::vector<D3DXCONSTANT_DESC> constants) : constants(std::move(constants)) {}

    HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) const;
    // The top-level constant at index; D3DERR_INVALIDCALL past the end.
    HRESULT GetConstantDesc(uint32_t index, D3DXCONSTANT_DESC* desc) const;
    const std::vector<D3DXCONSTANT_DESC>& Constants() const { return constants; }

private:
    std::vector<D3DXCONSTANT_DESC> constants;
};

// The constant table of compiled code (size bytes at code); D3DERR_INVALIDCALL, and no table, for
// bytes that are not a whole shader of the layer's format.
HRESULT D3DXGetShaderConstantTable(const void* code, uint32_t size, std::unique_ptr<cD3DXConstantTable>& table);

} // namespace platform
