#pragma once
// One parsed shader definition file: a main definition (".mshd", kept as ".shfx" in the data) or
// a combiner (".shfx"), both a Lua script that defines the table "Shader". A pass is generated
// from a main description and the combiner of one render mode; which keys count from which of
// the two is the users' business (the generator and the pass builder), the reader fills them all.
//
// A missing file, a file without "Shader" or a value of the wrong type leaves the key at its
// default. Definitions come from downloadable content too, so the script runs under the data
// script limits, and a definition whose script a limit stopped, or whose lists are longer than
// any device could use, is refused. Table order matters and is kept: "Samplers" fixes the sampler
// registers, "VertexInput" the input struct and the rescaled inputs, "Interpolators" the packing.
#include "core/String.h"
#include "render/shaders/ShaderSamplerDesc.h"
#include "render/shaders/ShaderVariable.h"
#include "render/shaders/StateList.h"

#include <array>
#include <cstdint>
#include <vector>

class cShaderFileDesc {
public:
    static constexpr int32_t kRenderModeCount = 14;

    // Entries one list ("Combiners", "Samplers", "VertexInput", "Interpolators") may hold: far
    // past what a device takes (16 pixel and 4 vertex samplers, 16 vertex inputs), while keeping the
    // time and memory a definition costs small.
    static constexpr int32_t kMaxListEntries = 1024;

    // Fills the description from the file; shaderModel (3 here) only picks the default profiles.
    // Render states, samplers and the variable lists need the renderer's state names
    // (cRenderStateNames); without them those keys are skipped. False when the definition is
    // refused (a limit stopped its script or one of its reads, or a list is longer than
    // kMaxListEntries): the description is then all defaults and the log names the file and why.
    bool Read(const cString& fileName, int32_t shaderModel);

    // The first sampler whose name equals name without regard to case, -1 when there is none.
    int32_t FindSamplerIndex(const cString& samplerName) const;
    // Samplers of the pixel stage (those that are not vertex samplers).
    int32_t CountNonVertexSamplers() const;

    int32_t pipeId = 0;
    int32_t priority = 0;
    cString vertexFormat{"simple.mvfm"};
    bool hasShadowShader = false;
    bool receiveShadows = false;
    bool finalLodFadeOut = false;
    float finalLodFadeOutRange = 0.01f;
    bool alphaToCoverage = false;
    bool noBandingFix = false;
    bool disableAlphaToCoverage = false;
    bool compressedVertices = true;
    int32_t compressedElemCount = 999;
    // The shadow shader file's compressedElemCount, set by the shader object.
    int32_t shadowCompressedElemCount = 0;
    cString instanceGenerator;
    // The definition that draws many opaque items of this one in one call with the same shading.
    cString instancedShader;
    bool pixelPositionRegister = false;
    bool outputAlpha = true;
    bool loResBlend = false;
    cString vsVersion{"vs_3_0"};
    cString psVersion{"ps_3_0"};
    bool visibilityFade = true;
    bool writeDepth = false;
    std::array<cString, kRenderModeCount> combiners;
    cStateList renderStates;
    std::vector<cShaderSamplerDesc> samplers;
    std::vector<cShaderVariable> vertexInputs;
    std::vector<cShaderVariable> interpolators;
    cString constants;
    cString vs;
    cString ps;
    cString shadowShader;
    int32_t rtCount = 1;
    // The render mode this file is the combiner of (set by the shader object).
    int32_t renderMode = 0;
};

// Copies a description's render states into a pass (anything with SetRenderState(state, value)
// that replaces a present state and appends a new one). Applying the main description and then
// the combiner leaves a state both name at the combiner's value, in the place it first took.
template <class TPass> void ApplyStageRenderStates(TPass& pass, const cShaderFileDesc& stage) {
    for (const cStateList::sState& state : stage.renderStates)
        pass.SetRenderState(state.state, state.value);
}
