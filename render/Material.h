#pragma once
// Minimal: a shader definition and the named shader constants set on it; it lacks textures, render
// states and handing the constants to the device.
//
// What a mesh subset is drawn with.
#include "core/RefCounted.h"
#include "core/String.h"
#include "render/ShaderDefinition.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class cMaterial : public cRefCounted {
public:
    cMaterial() = default;
    explicit cMaterial(cShaderDefinition* shader) : shaderDefinition(shader) {}

    cShaderDefinition* GetShaderDefinition() const { return shaderDefinition.Get(); }
    void SetShaderDefinition(cShaderDefinition* shader) { shaderDefinition.Assign(shader); }

    // Each sets the named constant to the values given, replacing what it held.
    void SetConstantVec2(const char* constantName, const float values[2]) { SetConstant(constantName, values, 2); }
    void SetConstantVec3(const char* constantName, const float values[3]) { SetConstant(constantName, values, 3); }
    void SetConstantVec4(const char* constantName, const float values[4]) { SetConstant(constantName, values, 4); }
    // count rows of four values each.
    void SetConstantVec4Array(const char* constantName, const float* rows, int32_t count) {
        SetConstant(constantName, rows, count > 0 ? 4 * count : 0);
    }
    // The values of the named constant (compared exactly); null when it was never set.
    const std::vector<float>* FindConstant(const char* constantName) const;

private:
    void SetConstant(const char* constantName, const float* values, int32_t count);

    cRefPtr<cShaderDefinition> shaderDefinition;
    std::vector<std::pair<std::string, std::vector<float>>> constants;
};
