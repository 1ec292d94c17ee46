#include "render/ShaderDefinition.h"

#include "core/DebugLog.h"
#include "render/Renderer.h"
#include "render/ShaderParameterTable.h"
#include "render/Texture.h"
#include "render/batches/RenderItem.h"
#include "render/pipes/PipeData.h"
#include "render/shaders/ShaderPass.h"
#include "render/shaders/ShaderPassBase.h"
#include "render/shaders/SystemConstants.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"

#include <atomic>

namespace {

std::atomic<int32_t> nextId{0};

} // namespace

cShaderDefinition::cShaderDefinition() : id(nextId.fetch_add(1)) {
    if (cRenderer* renderer = cRenderer::Instance()) errorTexture = renderer->GetTexture(cString("error.tga"));
}

cShaderDefinition::cShaderDefinition(const cString& name) : cShaderDefinition() {
    this->name = name;
}

void cShaderDefinition::Draw(cRenderItem& item) {
    if (!item.camera) return;
    const int32_t mode = item.camera->GetPassIndex();
    if (mode < 0 || mode >= kRenderModeCount) return;
    if (cShaderPass* pass = PickPass(mode, item.dissolve)) DrawForEachLight(*pass, item);
}

void cShaderDefinition::DrawForEachLight(cShaderPass& pass, cRenderItem& item) {
    const cLightSet* lights = item.node ? item.node->GetLightSet() : nullptr;
    if (!lights) {
        pass.Draw(item);
        return;
    }
    cSystemConstants* constants = cSystemConstants::Instance();
    const bool underwater = item.camera && item.camera->GetPassIndex() == 3;
    for (const cLight* light : lights->Lights()) {
        if (!light->IsKindOf(cDirectionalLight::StaticClassId())) continue;
        // The camera's light is loaded already: only a node lit by another light sends registers.
        if (constants) constants->LoadDirectionalLight(static_cast<const cDirectionalLight*>(light), underwater);
        pass.Draw(item);
    }
    if (constants) constants->RestoreFrameLight();
}

cPipeData* cShaderDefinition::CreatePipeData(cMeshSubset*, cMesh*) {
    if (instancingKind.Length()) return ::CreatePipeData(instancingKind);
    cRenderer* renderer = cRenderer::Instance();
    if (!instancedShaderName.Length() || !renderer) return nullptr;
    cRefPtr<cShaderDefinition> twin;
    twin.Attach(renderer->GetShader(instancedShaderName));
    // A twin that names a twin of its own is no instanced shader: its groups would never draw.
    if (!twin || twin->GetInstancedShaderName().Length()) return nullptr;
    return CreateTwinPipeData(twin.Get(), this);
}

cShaderDefinition::~cShaderDefinition() {
    ReleaseResources();
    ReleaseRef(errorTexture);
}

bool cShaderDefinition::SetTextureName(int32_t index, const cString& textureName) {
    if (index < 0 || index >= kTextureSlots) {
        DebugPrintf("shader %s: texture name index %d is outside 0 to 10\n", name.CStr(), index);
        return false;
    }
    if (textureNameCount < index + 1) textureNameCount = static_cast<int16_t>(index + 1);
    textureNames[index] = textureName;
    return true;
}

const cString& cShaderDefinition::GetTextureName(int32_t index) const {
    static const cString empty;
    return index >= 0 && index < kTextureSlots ? textureNames[index] : empty;
}

bool cShaderDefinition::SetTexture(int32_t index, cTexture* texture) {
    if (index < 0 || index >= kTextureSlots) return false;
    if (textureCount < index + 1) textureCount = static_cast<int16_t>(index + 1);
    SetRef(textures[index], texture);
    return true;
}

cTexture* cShaderDefinition::GetTexture(int32_t index) const {
    if (index >= 0 && index < textureCount && textures[index]) return textures[index];
    return errorTexture;
}

void cShaderDefinition::LoadTextures() {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return;
    cShaderParameterTable* table = cShaderParameterTable::Instance();
    for (int32_t i = 0; i < textureNameCount; ++i) {
        cString chosen = table ? table->GetString(textureNames[i]) : cString();
        if (chosen.Length() == 0) chosen = textureNames[i];
        if (chosen.Length() == 0) continue;
        cTexture* texture = renderer->GetTexture(chosen);
        SetTexture(i, texture);
        ReleaseRef(texture);
    }
}

void cShaderDefinition::UnloadTextures() {
    for (int32_t i = 0; i < textureCount; ++i)
        ReleaseRef(textures[i]);
}

void cShaderDefinition::ReleaseResources() {
    UnloadTextures();
    textureCount = 0;
    for (int32_t i = 0; i < passCount; ++i)
        ReleaseRef(passes[i]);
    passCount = 0;
}

bool cShaderDefinition::AddPass(cShaderPassBase* pass) {
    if (!pass) return false;
    if (passCount >= kMaxPasses) {
        DebugPrintf("shader %s: a fourth attached pass is refused\n", name.CStr());
        return false;
    }
    pass->OnAttach();
    pass->SetDefinition(this);
    pass->AddRef();
    passes[passCount++] = pass;
    return true;
}
