#include "render/shaders/ShaderFX.h"

#include "core/DebugLog.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "scene/3dNode.h"
#include "render/batches/RenderItem.h"
#include "scene/Camera.h"
#include "render/ShaderDataSourceLibrary.h"
#include "render/shaders/D3DStateNumbers.h"
#include "render/shaders/ShaderCache.h"
#include "render/shaders/ShaderFileDesc.h"
#include "render/shadow/ShadowDepthTarget.h"

#include <cstring>

namespace {

constexpr int32_t kShaderModel = 3;

// Blend factors of the blended twin.
enum : uint32_t { kBlendSrcAlpha = 5, kBlendInvSrcAlpha = 6 };

// The name up to its last "." (the whole name without one).
cString KeyBase(const cString& name) {
    const char* text = name.CStr();
    const char* dot = std::strrchr(text, '.');
    return dot ? cString(std::string(text, static_cast<size_t>(dot - text)).c_str()) : name;
}

// Whether every user constant of the first pass sits at the same register in the second, in both
// stages (the second may leave constants out).
bool SameUserRegisters(const cShaderPass& first, const cShaderPass& second) {
    const auto same = [](const cShaderConstantTable& a, const cShaderConstantTable& b) {
        for (const cShaderConstantDesc& constant : b.UserConstants()) {
            const cShaderConstantDesc* twin = a.FindUserConstant(constant.GetName());
            if (!twin || twin->GetRegister() != constant.GetRegister()) return false;
        }
        return true;
    };
    return same(*first.GetVertexConstants(), *second.GetVertexConstants()) &&
           same(*first.GetPixelConstants(), *second.GetPixelConstants());
}

cString PassKey(const cString& base, const char* mode, bool hardwareShadowCompare) {
    cString key = base.Concat(cString(mode));
    return key.Concat(cString(hardwareShadowCompare ? "T3" : "F3"));
}

} // namespace

bool cShaderFX::ShadowsReceived() {
    const cShadowDepthTarget* target = cShadowDepthTarget::Instance();
    return target && target->IsActive();
}

bool cShaderFX::HardwareShadowCompare() {
    const cShadowDepthTarget* target = cShadowDepthTarget::Instance();
    return target && target->UsesD16Depth();
}

cShaderFX::cShaderFX() = default;

cShaderFX::~cShaderFX() {
    ReleaseAll();
}

void cShaderFX::ReleaseAll() {
    for (int32_t k = 0; k < kRenderModes; ++k) {
        ReleaseRef(passes[k]);
        ReleaseRef(fadePasses[k]);
        ReleaseRef(unshadowedPasses[k]);
    }
    ReleaseRef(unshadowedFadePass);
    ReleaseRef(shadowPass);
    definition.reset();
    ReleaseResources();
}

bool cShaderFX::Load(const cString& fileName) {
    if (!cShaderCache::genShaders || cShaderCache::devShaders) return Build(fileName, HardwareShadowCompare());
    // Both variants go into the cache, "F" first.
    Build(fileName, false);
    ReleaseAll();
    Build(fileName, true);
    return true;
}

bool cShaderFX::Build(const cString& fileName, bool hardwareShadowCompare) {
    definition = std::make_unique<cShaderFileDesc>();
    // A refused definition builds nothing; the object keeps its default description.
    if (!definition->Read(fileName, kShaderModel)) return false;
    SetPipe(definition->pipeId);
    SetPriority(definition->priority);
    SetInstancingKind(definition->instanceGenerator);
    SetInstancedShaderName(definition->instancedShader);
    const cString base = KeyBase(fileName);

    for (int32_t mode = 0; mode < kRenderModes; ++mode) {
        if (definition->combiners[static_cast<size_t>(mode)].Length() == 0) continue;
        cShaderFileDesc combiner;
        if (!combiner.Read(definition->combiners[static_cast<size_t>(mode)], kShaderModel)) return false;
        combiner.renderMode = mode;
        sShaderPassOptions options;
        options.owner = this;
        options.main = definition.get();
        options.combiner = &combiner;
        options.writeDepth = combiner.writeDepth;
        options.rtCount = combiner.rtCount;
        options.visibilityFade = definition->visibilityFade;
        options.name = PassKey(base, cString::FromInt(mode).CStr(), hardwareShadowCompare);
        options.hardwareShadowCompare = hardwareShadowCompare;
        passes[mode] = BuildShaderPass(options);
        if (!passes[mode]) return false;
        if (combiner.receiveShadows) {
            options.receiveShadows = false;
            options.name = PassKey(base, cString::FromInt(mode).Concat(cString("u")).CStr(), hardwareShadowCompare);
            cShaderPass* unshadowed = BuildShaderPass(options);
            // Materials bind their constants to the registers of the first pass: a second pass that
            // put one elsewhere would draw with wrong values, so the first pass is drawn instead.
            if (unshadowed && !SameUserRegisters(*passes[mode], *unshadowed)) {
                DebugPrintf("shader %s: the pass of mode %d without shadows moves a constant; it is not used\n",
                            fileName.CStr(), static_cast<int>(mode));
                ReleaseRef(unshadowed);
            }
            unshadowedPasses[mode] = unshadowed;
        }
    }

    if (passes[0]) {
        fadePasses[0] = new cShaderPass(*passes[0]);
        fadePasses[0]->SetRenderState(d3d_state::kAlphaTestEnable, 0);
        fadePasses[0]->SetRenderState(d3d_state::kAlphaBlendEnable, 1);
        fadePasses[0]->SetRenderState(d3d_state::kSrcBlend, kBlendSrcAlpha);
        fadePasses[0]->SetRenderState(d3d_state::kDestBlend, kBlendInvSrcAlpha);
        fadePasses[0]->SetBlendedTwin(true);
    }
    if (unshadowedPasses[0]) {
        unshadowedFadePass = new cShaderPass(*unshadowedPasses[0]);
        unshadowedFadePass->SetRenderState(d3d_state::kAlphaTestEnable, 0);
        unshadowedFadePass->SetRenderState(d3d_state::kAlphaBlendEnable, 1);
        unshadowedFadePass->SetRenderState(d3d_state::kSrcBlend, kBlendSrcAlpha);
        unshadowedFadePass->SetRenderState(d3d_state::kDestBlend, kBlendInvSrcAlpha);
        unshadowedFadePass->SetBlendedTwin(true);
        unshadowedFadePass->Finalize();
    }
    for (int32_t mode = 0; mode < kRenderModes; ++mode) {
        if (passes[mode]) passes[mode]->Finalize();
        if (fadePasses[mode]) fadePasses[mode]->Finalize();
        if (unshadowedPasses[mode]) unshadowedPasses[mode]->Finalize();
    }
    if (passes[0]) AddPass(passes[0]);
    // Sources bound by the passes show what the world set-up chose for them.
    UpdateTextureSources();

    if (definition->hasShadowShader) {
        cShaderFileDesc passThrough;
        if (!passThrough.Read(cString(kShadowCombiner), kShaderModel)) return false;
        passThrough.renderMode = kShadowMode;
        cShaderFileDesc shadow;
        if (!shadow.Read(definition->shadowShader, kShaderModel)) return false;
        shadow.renderMode = kShadowMode;
        definition->shadowCompressedElemCount = shadow.compressedElemCount;
        sShaderPassOptions options;
        options.owner = this;
        options.main = &shadow;
        options.combiner = &passThrough;
        options.writeDepth = true;
        options.rtCount = passThrough.rtCount;
        options.visibilityFade = false;
        options.name = PassKey(base, "sha", hardwareShadowCompare);
        options.hardwareShadowCompare = hardwareShadowCompare;
        shadowPass = BuildShaderPass(options);
        if (!shadowPass) return false;
        shadowPass->Finalize();
        shadowPass->SetOwner(this);
        shadowPass->AddRef();
        ReleaseRef(passes[kShadowMode]);
        passes[kShadowMode] = shadowPass;
    }
    return true;
}

void cShaderFX::Reload() {
    if (!cShaderCache::devShaders) return;
    DebugPrintf("reloading shader : %s\n", GetName().CStr());
    const cString name = GetName();
    ReleaseAll();
    if (Load(name)) return;
    ReleaseAll();
    Load(cString(kErrorShader));
}

cMaterialConstantBinding* cShaderFX::SetConstantHandler(cMaterial* material, cMaterialConstantBinding* binding,
                                                        const cString& name, const float* data, int32_t count,
                                                        bool isMatrix) {
    static_assert(kRenderModes == cMaterialConstantBinding::kPassCount);
    bool found = false;
    for (int32_t k = 0; k < kRenderModes; ++k) {
        const cShaderPass* pass = passes[k];
        if (!pass) continue;
        const cShaderConstantDesc* vertex = pass->GetVertexConstants()->FindUserConstant(name);
        const cShaderConstantDesc* pixel = pass->GetPixelConstants()->FindUserConstant(name);
        if (!vertex && !pixel) continue;
        if (!found) {
            found = true;
            if (!binding) binding = material ? material->AddConstantBinding() : nullptr;
            // The 33rd name of a material has no place.
            if (!binding) return nullptr;
            binding->name = name;
            binding->data = data;
            binding->count = count;
            binding->isMatrix = isMatrix;
        }
        binding->vertexRegisters[k] = vertex ? static_cast<int32_t>(vertex->GetRegister()) : -1;
        binding->pixelRegisters[k] = pixel ? static_cast<int32_t>(pixel->GetRegister()) : -1;
    }
    return binding;
}

void cShaderFX::UpdateTextureSources() {
    if (!HasTextureSources()) return;
    cShaderDataSourceLibrary* library = GetShaderTextureLibrary();
    for (const auto* list : {&passes, &unshadowedPasses}) {
        for (const cShaderPass* pass : *list) {
            if (!pass) continue;
            for (const cShaderPass::sTextureSource& record : pass->GetTextureSources()) {
                if (!record.source) continue;
                const cString technique = library->GetTechniqueName(record.name);
                record.source->SetTechnique(technique.Length() != 0 ? technique : cString("Default"));
            }
        }
    }
}

void cShaderFX::Draw(cRenderItem& item) {
    if (!item.camera) return;
    const int32_t mode = item.camera->GetPassIndex();
    cShaderPass* pass = PickPass(mode, item.dissolve);
    // The developers' bounds view: the node's world sphere for this camera, blue when the camera
    // sees it whole (its clip code), red otherwise.
    if (mode == 0 && GetDebugBounds() && item.node)
        if (cRenderer* renderer = cRenderer::Instance()) {
            const cVector4& sphere = item.node->GetWorldBoundingSphere();
            renderer->AddDebugSphere({sphere.x, sphere.y, sphere.z}, sphere.w, item.camera, item.clipCode);
        }
    if (!pass) return;
    if (pass == shadowPass)
        pass->Draw(item);
    else
        DrawForEachLight(*pass, item);
}

cShaderPass* cShaderFX::PickPass(int32_t renderMode, float visibility) const {
    if (renderMode < 0 || renderMode >= kRenderModes) return nullptr;
    if (renderMode == kShadowMode && shadowPass) return shadowPass;
    if (definition && definition->finalLodFadeOut && visibility < 1.0f && renderMode == 6) return nullptr;
    if (unshadowedPasses[renderMode] && !ShadowsReceived())
        return renderMode == 0 && visibility < 1.0f ? unshadowedFadePass : unshadowedPasses[renderMode];
    if (renderMode == 0 && visibility < 1.0f) return fadePasses[0];
    return passes[renderMode];
}
