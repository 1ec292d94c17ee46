#pragma once
// The water caustics: a flip-book whose intensity and tint reach the shaders that declare
// "cCausticsScale" and "cCausticsColor".
#include "environment/ocean/ShaderAnimTextureSource.h"

#include <array>

class cCausticsTextureSource : public cShaderAnimTextureSource {
public:
    void SetIntensity(float value) override { intensity = value; }
    void SetTint(float r, float g, float b, float a) override { tint = {r, g, b, a}; }
    // (intensity, intensity, 0, 0) and the tint, each only where the stage's table gives a register.
    void WriteConstants(const cRenderItem& item, const cShaderConstantTable* vertexTable,
                        const cShaderConstantTable* pixelTable, cObjectConstants& staging) override;

    float intensity = 0.0f;
    std::array<float, 4> tint{};
};

// The three shore-wave layers: flip-books with no constants of their own.
class cShoreWaveTextureSource : public cShaderAnimTextureSource {
public:
    void SetIntensity(float) override {}
    void SetTint(float, float, float, float) override {}
    void WriteConstants(const cRenderItem&, const cShaderConstantTable*, const cShaderConstantTable*,
                        cObjectConstants&) override {}
};
