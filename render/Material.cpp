#include "render/Material.h"

#include "core/DebugLog.h"
#include "render/Renderer.h"
#include "render/Texture.h"

#include <algorithm>
#include <strings.h>

cMaterialConstantBinding::cMaterialConstantBinding() {
    for (int32_t k = 0; k < kPassCount; ++k)
        vertexRegisters[k] = pixelRegisters[k] = -1;
}

cMaterial::cMaterial(cShaderDefinition* definition) {
    SetRef(this->definition, definition);
    if (definition) definition->SetUsed(true);
}

cMaterial::~cMaterial() {
    ReleaseRef(definition);
    for (int32_t i = 0; i < textureCount; ++i)
        ReleaseRef(textures[static_cast<size_t>(i)]);
    if (ownerReferenced) ReleaseRef(owner);
    ClearConstantBindings();
}

cMaterial* cMaterial::CopyConstruct(const cMaterial& source) {
    auto* copy = new cMaterial(source.definition);
    if (!copy) return nullptr;
    copy->CopyStateFrom(source);
    return copy;
}

void cMaterial::CopyStateFrom(const cMaterial& source) {
    const int16_t slots = std::max(textureCount, source.textureCount);
    for (int32_t i = 0; i < slots; ++i)
        SetRef(textures[static_cast<size_t>(i)],
               i < source.textureCount ? source.textures[static_cast<size_t>(i)] : nullptr);
    textureCount = source.textureCount;
    drawCallback = source.drawCallback;
    SetColorBlock(source.colors);
    stencilRef = source.stencilRef;
    priority = source.priority;
    SetOwner(source.owner, source.ownerReferenced);
}

bool cMaterial::SetTexture(int32_t slot, cTexture* texture) {
    if (slot < 0 || slot >= kTextureSlots) {
        DebugPrintf("material: texture slot %d is outside 0 to 8\n", slot);
        return false;
    }
    if (textureCount < slot + 1) textureCount = static_cast<int16_t>(slot + 1);
    SetRef(textures[static_cast<size_t>(slot)], texture);
    return true;
}

void cMaterial::SetOwner(cRefCounted* object, bool reference) {
    const bool holdNew = reference && object;
    if (holdNew) object->AddRef();
    cRefCounted* old = ownerReferenced ? owner : nullptr;
    owner = object;
    ownerReferenced = holdNew;
    if (old) old->Release();
}

void cMaterial::SetColorBlock(const cMaterialColors& block) {
    colors = block;
    colorBlockAssigned = true;
}

void cMaterial::SetShaderDefinition(cShaderDefinition* newDefinition) {
    SetRef(definition, newDefinition);
    if (newDefinition) newDefinition->SetUsed(true);
    ClearConstantBindings();
}

cShaderPass* cMaterial::GetShaderPass(int32_t passIndex, float dissolve) const {
    if (!definition || passIndex < 0 || passIndex >= cMaterialConstantBinding::kPassCount) return nullptr;
    return definition->PickPass(passIndex, dissolve);
}

cMaterialConstantBinding* cMaterial::SetConstant(const cString& name, const float* data, int32_t count, bool isMatrix) {
    if (!definition) return nullptr;
    cMaterialConstantBinding* existing = FindConstantBinding(name);
    return definition->SetConstantHandler(this, existing, name, data, count, isMatrix);
}

namespace {

// The index of the material's own floats that data points at, or -1.
template <class Own> int32_t OwnIndexOf(const Own& own, int32_t count, const float* data) {
    for (int32_t i = 0; i < count; ++i)
        if (own[static_cast<size_t>(i)].data() == data) return i;
    return -1;
}

} // namespace

cMaterialConstantBinding* cMaterial::SetOwnConstantVec4(const char* name, const float values[4]) {
    if (!definition || !name || !values) return nullptr;
    const cString key(name);
    const cMaterialConstantBinding* existing = FindConstantBinding(key);
    int32_t slot = existing ? OwnIndexOf(ownConstants, ownConstantCount, existing->data) : -1;
    const bool fresh = slot < 0;
    if (fresh) {
        if (ownConstantCount >= kOwnConstants) return nullptr;
        slot = ownConstantCount;
    }
    std::array<float, 4>& own = ownConstants[static_cast<size_t>(slot)];
    std::copy(values, values + 4, own.begin());
    cMaterialConstantBinding* binding = SetConstant(key, own.data(), 4, false);
    // The floats are taken only when the name was bound to them.
    if (fresh && binding && binding->data == own.data()) ++ownConstantCount;
    return binding;
}

const float* cMaterial::FindOwnConstant(const char* name) const {
    const cMaterialConstantBinding* binding = name ? FindConstantBinding(cString(name)) : nullptr;
    if (!binding || OwnIndexOf(ownConstants, ownConstantCount, binding->data) < 0) return nullptr;
    return binding->data;
}

void cMaterial::CopyConstantsTo(cMaterial* target) const {
    if (!target) return;
    for (int32_t i = 0; i < bindingCount; ++i) {
        const cMaterialConstantBinding& b = *bindings[static_cast<size_t>(i)];
        // What this material keeps itself dies with it: the target gets a copy of its own.
        if (OwnIndexOf(ownConstants, ownConstantCount, b.data) >= 0)
            target->SetOwnConstantVec4(b.name.CStr(), b.data);
        else
            target->SetConstant(b.name, b.data, b.count, b.isMatrix);
    }
}

cMaterialConstantBinding* cMaterial::FindConstantBinding(const cString& name) const {
    for (int32_t i = 0; i < bindingCount; ++i) {
        const cString& held = bindings[static_cast<size_t>(i)]->name;
        if (held.Length() == name.Length() && strcasecmp(held.CStr(), name.CStr()) == 0)
            return bindings[static_cast<size_t>(i)].get();
    }
    return nullptr;
}

cMaterialConstantBinding* cMaterial::AddConstantBinding() {
    if (bindingCount >= kMaxConstantBindings) {
        DebugPrintf("material: a constant binding past %d is refused\n", kMaxConstantBindings);
        return nullptr;
    }
    auto& slot = bindings[static_cast<size_t>(bindingCount)];
    slot.reset(new cMaterialConstantBinding);
    if (!slot) return nullptr;
    ++bindingCount;
    return slot.get();
}

void cMaterial::ClearConstantBindings() {
    for (int32_t i = 0; i < bindingCount; ++i)
        bindings[static_cast<size_t>(i)].reset();
    bindingCount = 0;
    ownConstantCount = 0;
}

cMaterial* CreateMaterialByName(const cString& shaderFileName) {
    cRenderer* renderer = cRenderer::Instance();
    cShaderDefinition* definition = renderer ? renderer->GetShader(shaderFileName) : nullptr;
    auto* material = new cMaterial(definition);
    ReleaseRef(definition);
    return material;
}
