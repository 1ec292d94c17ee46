#pragma once
// One named float constant of a shader: a system constant of the engine (its shape and id, with
// no register of its own) or a pass's own constant (its first register and register count as the
// compiler placed it).
#include "core/String.h"

#include <cstdint>

class cShaderConstantDesc {
public:
    static constexpr uint32_t kNoRegister = 65535;
    // The id of a constant that is not a system constant.
    static constexpr uint32_t kUserId = 55;

    cShaderConstantDesc() = default;
    cShaderConstantDesc(uint32_t reg, uint32_t size, uint32_t rows, uint32_t columns, uint32_t count,
                        const cString& name, uint32_t id)
        : reg(reg), size(size), rows(rows), columns(columns), count(count), name(name), id(id) {}

    uint32_t GetRegister() const { return reg; }
    // Rows x columns for a system constant, the register count for a pass's own one.
    uint32_t GetSize() const { return size; }
    uint32_t GetRows() const { return rows; }
    uint32_t GetColumns() const { return columns; }
    // Array elements (1 for a plain value).
    uint32_t GetCount() const { return count; }
    const cString& GetName() const { return name; }
    uint32_t GetId() const { return id; }

private:
    uint32_t reg = kNoRegister;
    uint32_t size = 0;
    uint32_t rows = 0;
    uint32_t columns = 0;
    uint32_t count = 1;
    cString name;
    uint32_t id = kUserId;
};
