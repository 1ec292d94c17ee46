#pragma once
// The register map of one compiled shader: where the compiler put each system constant the shader
// reads (255: not read), the shader's other float constants (materials bind them by name), the end
// of the highest float register used, and the sampler registers used.
#include "core/RefCounted.h"
#include "render/shaders/ShaderConstantDesc.h"
#include "render/shaders/SystemConstants.h"

#include <cstdint>
#include <vector>

class cShaderConstantTable : public cRefCounted {
public:
    static constexpr uint8_t kUnused = 255;

    cShaderConstantTable();

    // Fills the map from compiled code (empty or not valid code gives false and leaves it empty). A
    // system constant keeps its first occurrence.
    bool Fill(const void* code, uint32_t size);

    uint8_t RegisterOf(uint32_t id) const { return id < cSystemConstants::kIdCount ? registerOf[id] : kUnused; }
    uint8_t RegisterCount(uint32_t id) const { return id < cSystemConstants::kIdCount ? registerCount[id] : 0; }
    // One past the highest float register used (at most 256), 0 when none is.
    uint32_t UsedFloatRegisters() const { return usedFloatRegisters; }
    const std::vector<cShaderConstantDesc>& UserConstants() const { return userConstants; }
    // The user constant of the name (same length, compared without regard to case), or null.
    const cShaderConstantDesc* FindUserConstant(const cString& name) const;
    uint32_t SamplerMask() const { return samplerMask; }

private:
    uint8_t registerOf[cSystemConstants::kIdCount];
    uint8_t registerCount[cSystemConstants::kIdCount] = {};
    uint32_t usedFloatRegisters = 0;
    std::vector<cShaderConstantDesc> userConstants;
    uint32_t samplerMask = 0;
};
