#include "render/shaders/ShaderPass.h"

#include "core/DebugLog.h"
#include "platform/graphics/PixelFormat.h"
#include "render/Renderer.h"
#include "render/ShaderDataSourceLibrary.h"
#include "render/ShaderDefinition.h"
#include "render/Texture.h"
#include "render/shaders/D3DStateNumbers.h"
#include "render/shaders/ShaderCache.h"
#include "render/shaders/ShaderFileDesc.h"

#include <cstring>
#include <string>

using namespace platform;

namespace {

// Sampler-state values.
enum : uint32_t { kFilterNone = 0, kFilterPoint = 1, kFilterLinear = 2, kAddressClamp = 3 };
enum : uint32_t { kAlphaToCoverageOn = 181, kPointSizeControl = 154 };

constexpr uint32_t kVertexSamplerStageBase = 16;

cString EntryBase(const cString& name) {
    const char* text = name.CStr();
    const char* slash = std::strrchr(text, '/');
    return cString(slash ? slash + 1 : text);
}

bool UsesVertexSamplers(const cShaderFileDesc& description) {
    for (const cShaderSamplerDesc& sampler : description.samplers)
        if (sampler.vertexSampler) return true;
    return false;
}

// Vertex samplers need a render-target texture of four half floats that the vertex stage reads.
bool VertexTexturesUsable(cRenderer* renderer) {
    cGraphicsAdapter* adapter = renderer ? renderer->GetAdapter() : nullptr;
    return adapter &&
           Succeeded(adapter->CheckDeviceFormat(D3DFMT_X8R8G8B8, D3DUSAGE_QUERY_VERTEXTEXTURE | D3DUSAGE_RENDERTARGET,
                                                D3DRTYPE_TEXTURE, D3DFMT_A16B16G16R16F));
}

// The running counters of one build: they continue from the main description into the combiner.
struct sBindingCounters {
    int32_t binding = 0;
    uint32_t vertexStage = 0;
    uint32_t pixelStage = 0;
};

void BindSamplers(cShaderPass& pass, const cShaderFileDesc& description, cShaderDefinition* owner,
                  sBindingCounters& counters) {
    for (const cShaderSamplerDesc& sampler : description.samplers) {
        switch (sampler.textureSource) {
        case cShaderSamplerDesc::kSourceMaterialSlot:
            // Drawing reads a negative slot as one of the definition's own: refused here.
            if (sampler.index < 0) {
                DebugPrintf("shader pass: sampler %s has the negative texture index "
                            "%d; not bound\n",
                            sampler.name.CStr(), sampler.index);
                break;
            }
            pass.AddTextureBinding(sampler.index, sampler.vertexSampler);
            ++counters.binding;
            break;
        case cShaderSamplerDesc::kSourceRegistered:
            if (cShaderDataSource* source = GetShaderTextureLibrary()->GetDefault(sampler.textureSourceName)) {
                if (!pass.AddTextureSource(counters.binding, source, sampler.textureSourceName))
                    DebugPrintf("shader pass: a fifth texture source (%s) is ignored\n",
                                sampler.textureSourceName.CStr());
                source->Release();
                if (owner) owner->SetHasTextureSources(true);
                ++counters.binding;
            }
            break;
        case cShaderSamplerDesc::kSourceNamedTexture:
            if (!owner || !owner->SetTextureName(sampler.index, sampler.textureSourceName)) {
                DebugPrintf("shader pass: sampler %s has the texture index %d outside "
                            "0 to 10; not bound\n",
                            sampler.name.CStr(), sampler.index);
                break;
            }
            if (cRenderer* renderer = cRenderer::Instance()) {
                cTexture* texture = renderer->GetTexture(sampler.textureSourceName);
                owner->SetTexture(sampler.index, texture);
                ReleaseRef(texture);
            }
            pass.AddTextureBinding(-1 - sampler.index, sampler.vertexSampler);
            ++counters.binding;
            break;
        default:
            break; // nothing bound, the register is still taken
        }
        const uint32_t stage =
            sampler.vertexSampler ? kVertexSamplerStageBase + counters.vertexStage : counters.pixelStage;
        for (const cStateList::sState& state : sampler.samplerStates)
            pass.SetSamplerState(stage, state.state, state.value);
        if (sampler.vertexSampler)
            ++counters.vertexStage;
        else
            ++counters.pixelStage;
    }
}

// The device shader of stored code; null when the device refuses it.
cGraphicsShader* CreateFromCode(const cShaderCache::sEntry& entry, bool pixel) {
    cRenderer* renderer = cRenderer::Instance();
    cGraphicsDevice* device = renderer ? renderer->GetDevice() : nullptr;
    if (!device) return nullptr;
    cGraphicsShader* shader = nullptr;
    const uint32_t size = static_cast<uint32_t>(entry.data.size());
    const HRESULT result = pixel ? device->CreatePixelShader(entry.data.data(), size, &shader)
                                 : device->CreateVertexShader(entry.data.data(), size, &shader);
    return Succeeded(result) ? shader : nullptr;
}

} // namespace

cShaderPass::cShaderPass() {
    vertexConstants.Attach(new cShaderConstantTable);
    pixelConstants.Attach(new cShaderConstantTable);
    if (cRenderer* renderer = cRenderer::Instance()) fallbackTexture = renderer->GetTexture(cString("white.tga"));
}

cShaderPass::cShaderPass(const cShaderPass& source)
    : cShaderPassBase(source), shadowMapStage(source.shadowMapStage), shadowTextureStage(source.shadowTextureStage),
      vertexConstants(source.vertexConstants), pixelConstants(source.pixelConstants),
      textureSources(source.textureSources), fallbackTexture(source.fallbackTexture), owner(source.owner) {
    if (fallbackTexture) fallbackTexture->AddRef();
}

cShaderPass::~cShaderPass() {
    ReleaseRef(fallbackTexture);
}

bool cShaderPass::AddTextureSource(int32_t binding, cShaderDataSource* source, const cString& name) {
    if (textureSources.size() >= kMaxTextureSources) return false;
    sTextureSource record;
    record.binding = binding;
    record.source.Assign(source);
    record.name = name;
    textureSources.push_back(std::move(record));
    return true;
}

cShaderPass* BuildShaderPass(const sShaderPassOptions& options) {
    if (!options.main || !options.combiner) return nullptr;
    if (options.rtCount < 1 || options.rtCount > 4) {
        DebugPrintf("shader pass %s: RTCount %d is outside 1 to 4; the pass is not built\n", options.name.CStr(),
                    options.rtCount);
        return nullptr;
    }
    const cShaderFileDesc& main = *options.main;
    const cShaderFileDesc& combiner = *options.combiner;
    cRenderer* renderer = cRenderer::Instance();
    cShaderCache* cache = cShaderCache::Instance();
    const cString base = EntryBase(options.name);

    cRefPtr<cShaderPass> pass;
    pass.Attach(new cShaderPass);
    pass->SetOwner(options.owner);

    const bool skipShaders =
        (UsesVertexSamplers(main) || UsesVertexSamplers(combiner)) && !VertexTexturesUsable(renderer);
    if (!skipShaders) {
        cGraphicsShader* vertex = nullptr;
        cGraphicsShader* pixel = nullptr;
        bool generate = !cache || cache->Generates();
        if (!generate) {
            const cShaderCache::sEntry* vertexEntry = cache->Find(base.Concat(".vso"));
            const cShaderCache::sEntry* pixelEntry = vertexEntry ? cache->Find(base.Concat(".pso")) : nullptr;
            if (vertexEntry && pixelEntry) {
                vertex = CreateFromCode(*vertexEntry, false);
                pixel = CreateFromCode(*pixelEntry, true);
                if (!vertex || !pixel) {
                    DebugPrintf("shader cache entry %s cannot be made into a shader\n", base.CStr());
                    if (vertex) vertex->Release();
                    if (pixel) pixel->Release();
                    return nullptr;
                }
            } else {
                DebugPrintf("shader cache has no entries for %s: it is compiled instead\n", base.CStr());
                generate = true;
            }
        }
        if (generate) {
            if (!GenerateShaderPair(options, &vertex, &pixel)) return nullptr;
            if (cache && cache->Mode() == cShaderCache::eMode::kGenerate) {
                cache->Write(base.Concat(".vso"), vertex->Code().data(), static_cast<uint32_t>(vertex->Code().size()));
                cache->Write(base.Concat(".pso"), pixel->Code().data(), static_cast<uint32_t>(pixel->Code().size()));
            }
        }
        pass->GetVertexConstants()->Fill(vertex->Code().data(), static_cast<uint32_t>(vertex->Code().size()));
        pass->GetPixelConstants()->Fill(pixel->Code().data(), static_cast<uint32_t>(pixel->Code().size()));
        cRefPtr<cVertexShader> vertexObject;
        vertexObject.Attach(new cVertexShader(vertex));
        cRefPtr<cPixelShader> pixelObject;
        pixelObject.Attach(new cPixelShader(pixel));
        vertex->Release(); // the holders keep their own references
        pixel->Release();
        pass->SetVertexShader(vertexObject.Get());
        pass->SetPixelShader(pixelObject.Get());
    }

    sBindingCounters counters;
    BindSamplers(*pass, main, options.owner, counters);
    BindSamplers(*pass, combiner, options.owner, counters);
    ApplyStageRenderStates(*pass, main);
    ApplyStageRenderStates(*pass, combiner);

    const uint32_t samplerMask = pass->GetPixelConstants()->SamplerMask();
    for (uint32_t stage = 0; stage < cShaderPassBase::kSamplerCount; ++stage)
        if (!(samplerMask & (1u << stage))) pass->ClearSampler(stage);

    if (main.alphaToCoverage && !combiner.disableAlphaToCoverage) {
        if (renderer && renderer->GetSettings()->alphaToCoverage)
            pass->SetRenderState(kAlphaToCoverageOn, cShaderPassBase::kFourCcAtoc);
        else
            pass->SetRenderState(kPointSizeControl, cShaderPassBase::kFourCcA2M1);
    }

    const int32_t pixelSamplers = main.CountNonVertexSamplers();
    const int32_t shadowMap = combiner.FindSamplerIndex(cString("ShadowMap"));
    const int32_t shadowTexture = combiner.FindSamplerIndex(cString("ShadowTexture"));
    if (shadowMap >= 0) pass->shadowMapStage = pixelSamplers + shadowMap;
    if (shadowTexture >= 0) pass->shadowTextureStage = pixelSamplers + shadowTexture;
    if (pass->shadowMapStage >= 0) {
        const uint32_t stage = static_cast<uint32_t>(pass->shadowMapStage);
        const uint32_t filter = options.hardwareShadowCompare ? kFilterLinear : kFilterPoint;
        pass->SetSamplerState(stage, d3d_state::kMinFilter, filter);
        pass->SetSamplerState(stage, d3d_state::kMagFilter, filter);
        pass->SetSamplerState(stage, d3d_state::kMipFilter, kFilterNone);
        pass->SetSamplerState(stage, d3d_state::kAddressU, kAddressClamp);
        pass->SetSamplerState(stage, d3d_state::kAddressV, kAddressClamp);
    }
    pass->AddRef();
    return pass.Get();
}
