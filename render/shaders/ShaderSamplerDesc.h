#pragma once
// One entry of a shader definition's "Samplers" table: the HLSL sampler it declares, where its
// texture comes from, and the sampler and texture-stage states of its stage.
#include "core/String.h"
#include "render/shaders/StateList.h"

#include <cstdint>

class cShaderSamplerDesc {
public:
    // Types: the HLSL sampler kind declared; any other type declares nothing but takes a register.
    static constexpr int32_t kType1D = 1;
    static constexpr int32_t kType2D = 2;
    static constexpr int32_t kTypeCube = 3;
    static constexpr int32_t kType3D = 4;
    // Texture sources.
    static constexpr int32_t kSourceMaterialSlot = 0; // the material's texture slot Index
    static constexpr int32_t kSourceRegistered = 1;   // the texture source named TextureSourceName
    static constexpr int32_t kSourceNone = 2;         // nothing is bound
    static constexpr int32_t kSourceNamedTexture = 3; // the texture TextureSourceName in the shader's slot Index

    virtual ~cShaderSamplerDesc() = default;

    cString name;
    bool vertexSampler = false;
    int32_t type = 0;
    int32_t textureSource = kSourceMaterialSlot;
    cString textureSourceName;
    int32_t index = 0;
    cStateList samplerStates;
    cStateList textureStageStates;
};
