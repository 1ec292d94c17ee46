#include "render/shaders/ShaderPassBase.h"

#include "render/Renderer.h"
#include "render/shaders/D3DStateNumbers.h"

#include <cstring>

namespace {

uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The fixed-function states a shader pass never needs.
constexpr uint32_t kFixedFunctionStates[] = {128, 129, 130, 131, 137, 142, 141, 146, 145, 147, 148, 139, 143};

} // namespace

cShaderPassBase::cShaderPassBase()
    : renderStates(new cRenderStateBlock), textureStageStates(new cTextureStageBlock),
      samplerStates(new cSamplerBlock) {
    using namespace d3d_state;
    const uint32_t defaults[][2] = {
        {kDepthBias, Bits(0.0f)},
        {kSlopeScaleDepthBias, Bits(0.0f)},
        {kZEnable, 1},
        {kZWriteEnable, 1},
        {kZFunc, 2},
        {kAlphaTestEnable, 0},
        {kAlphaBlendEnable, 0},
        {kBlendOp, 1},
        {kSeparateAlphaBlendEnable, 0},
        {kBlendOpAlpha, 1},
        {kCullMode, 3},
        {kFillMode, 3},
        {kColorWriteEnable, 15},
        {kColorWriteEnable1, 15},
        {kColorWriteEnable2, 15},
        {kColorWriteEnable3, 15},
        {kAdaptiveTessY, 0},
        {kPointSize, kFourCcA2M0},
        {kMultisampleAntialias, 1},
    };
    for (const auto& pair : defaults)
        renderStates->Add(pair[0], pair[1]);
    for (uint32_t sampler = 0; sampler < kSamplerCount; ++sampler) {
        samplerStates->Add(sampler, kMinFilter, 2);
        samplerStates->Add(sampler, kMagFilter, 2);
        samplerStates->Add(sampler, kMipFilter, 1);
        samplerStates->Add(sampler, kAddressU, 1);
        samplerStates->Add(sampler, kAddressV, 1);
        samplerStates->Add(sampler, kMipLodBias, 0);
    }
    renderStates->Add(kStencilEnable, 0);
}

cShaderPassBase::cShaderPassBase(const cShaderPassBase& source)
    : cRefCounted(), renderStates(new cRenderStateBlock(*source.renderStates)),
      textureStageStates(new cTextureStageBlock(*source.textureStageStates)),
      samplerStates(new cSamplerBlock(*source.samplerStates)), textureBindings(source.textureBindings),
      vertexShader(source.vertexShader), pixelShader(source.pixelShader) {}

cShaderPassBase::~cShaderPassBase() {
    ReleaseRef(renderStates);
    ReleaseRef(textureStageStates);
    ReleaseRef(samplerStates);
}

void cShaderPassBase::Prune(bool atoc) {
    using namespace d3d_state;
    cRenderStateBlock& states = *renderStates;
    auto off = [&states](uint32_t state) {
        const cRenderStateBlock::sEntry* entry = states.Find(state);
        return !entry || entry->value == 0;
    };
    auto remove = [&states](std::initializer_list<uint32_t> list) {
        for (uint32_t state : list)
            states.Remove(state);
    };
    if (off(kAlphaBlendEnable)) remove({kSrcBlend, kDestBlend, kBlendOp});
    if (off(kSeparateAlphaBlendEnable)) remove({kSrcBlendAlpha, kDestBlendAlpha, kBlendOpAlpha});
    if (off(kAlphaTestEnable)) remove({kAlphaFunc, kAlphaRef});
    if (off(kZEnable)) remove({kZFunc, kZWriteEnable});
    if (off(kStencilEnable))
        remove({kStencilZFail, kStencilPass, kStencilFunc, kStencilRef, kStencilMask, kStencilWriteMask, kStencilFail});
    if (off(kFogEnable)) remove({kFogTableMode, kFogVertexMode});
    // Only the adapter's own alpha-to-coverage control stays.
    states.Remove(atoc ? kPointSize : kAdaptiveTessY);
    for (uint32_t state : kFixedFunctionStates)
        states.Remove(state);
}

void cShaderPassBase::Finalize(bool atoc) {
    cRenderer* renderer = cRenderer::Instance();
    if (renderer) atoc = renderer->GetSettings()->alphaToCoverage;
    Prune(atoc);
    if (!renderer) return;
    renderStates = renderer->ShareRenderStateBlock(renderStates);
    textureStageStates = renderer->ShareTextureStageBlock(textureStageStates);
    samplerStates = renderer->ShareSamplerBlock(samplerStates);
}
