#include "gui/elements/GuiIcon.h"

#include "core/window/WindowBase.h"
#include "files/FileStore.h"
#include "gui/core/GuiManager.h"
#include "gui/core/GuiMesh.h"
#include "gui/core/GuiPropertyWriter.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <cmath>

DEFINE_CLASS_INFO(cGuiIcon, cGuiElement, "cGuiIcon")

namespace {

const char* const kTransparent = "interface/textures/common/transparent.tga";

void TextureSize(const cTexture* texture, float& width, float& height) {
    width = height = 0.0f;
    if (!texture) return;
    if (const platform::cGraphicsTexture* device = texture->GetDeviceTexture()) {
        width = static_cast<float>(device->GetDesc().Width);
        height = static_cast<float>(device->GetDesc().Height);
    }
}

// Whether the display mode is exactly 1280 x 720, where the reference screen maps one to one.
bool Is1280x720() {
    const cWindowBase* window = cWindowBase::Instance();
    return window && window->Is1280x720();
}

} // namespace

void sGuiIconState::SetRect(const float value[4]) {
    std::copy(value, value + 4, rect);
    if (uvLurb[1] == 1.0f && uvLurb[3] == 0.0f) std::swap(rect[1], rect[3]);
    if (uvLurb[0] == 1.0f && uvLurb[2] == 0.0f) std::swap(rect[0], rect[2]);
}

cGuiIcon::cGuiIcon(const cGuiIcon& other)
    : cGuiElement(other), cPooledObject<cGuiIcon, 64>(), hasTexture(other.hasTexture),
      delayedTextureLoad(other.delayedTextureLoad), dynamicVB(other.dynamicVB),
      autoRotate(other.autoRotate), textureWindow{other.textureWindow[0], other.textureWindow[1],
                                                  other.textureWindow[2], other.textureWindow[3]},
      currentState(other.currentState), states(other.states), partialType(other.partialType),
      partialRatio(other.partialRatio), stateTimer(other.stateTimer), followUpState(other.followUpState),
      linearFiltering(other.linearFiltering) {
    if (currentState >= 0 && (currentState < GetStateCount() || !hasTexture)) ApplyState(currentState);
}

cGuiIcon::~cGuiIcon() {
    cGuiTextureLoader::Get().RemoveIcon(this);
    if (boundTexture) boundTexture->Release();
}

void cGuiIcon::Init() {
    GuiNodeMesh(node);
    SetPosition(0.0f, 0.0f, 0.0f);
}

void cGuiIcon::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiElement::ReadProperties(table, depth);
    auto readBool = [&table](const char* key, bool fallback) {
        const cScriptValue value = table.Field(key);
        return value.IsBool() ? value.ToBool() : fallback;
    };
    auto readFloat = [&table](const char* key, float fallback) {
        const cScriptValue value = table.Field(key);
        return value.IsNumber() ? value.ToFloat() : fallback;
    };
    dynamicVB = readBool("DynamicVB", false);
    hasTexture = readBool("HasTexture", true);
    const cScriptValue shader = table.Field("ShaderName");
    shaderName = shader.IsString() ? cString(shader.ToString()) : cString();
    partialType = static_cast<int32_t>(readFloat("PartialDisplayType", 0.0f));
    partialRatio = readFloat("PartialDisplayRatio", 1.0f);
    delayedTextureLoad = readBool("DelayedTextureLoad", false);
    autoRotate = readFloat("AutoRotate", 0.0f);
    const cScriptValue list = table.Field("States");
    if (!list.IsTable()) return;
    for (int32_t i = 1;; ++i) {
        const cScriptValue entry = list.Index(i);
        if (!entry.IsTable()) break;
        cString name;
        entry.Field("Texture").ToStringOr(name, "");
        float lurb[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        const cScriptValue flips = entry.Field("UV_LURB");
        if (flips.IsTable())
            for (int32_t k = 0; k < 4; ++k) {
                const cScriptValue value = flips.Index(k + 1);
                if (value.IsNumber()) lurb[k] = value.ToFloat();
            }
        float statePivot[2];
        float stateSize[2];
        sGuiState::ReadPlacement(entry, pivot, size, statePivot, stateSize);
        AddState(name, lurb, statePivot, stateSize);
    }
}

void cGuiIcon::WriteProperties(cGuiPropertyWriter& out) const {
    cGuiElement::WriteProperties(out);
    if (dynamicVB) out.Bool("DynamicVB", true);
    if (!hasTexture) out.Bool("HasTexture", false);
    if (shaderName.Length() > 0) out.String("ShaderName", shaderName.CStr());
    if (partialType != 0) out.Int("PartialDisplayType", partialType);
    if (partialRatio != 1.0f) out.Float("PartialDisplayRatio", partialRatio);
    if (delayedTextureLoad) out.Bool("DelayedTextureLoad", true);
    if (autoRotate != 0.0f) out.Float("AutoRotate", autoRotate);
    if (states.empty()) return;
    out.BeginTable("States");
    for (const sGuiIconState& state : states) {
        out.BeginTable(nullptr);
        state.WritePlacement(out, pivot, size);
        const float plain[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        if (!std::equal(state.uvLurb, state.uvLurb + 4, plain)) out.Vector("UV_LURB", state.uvLurb, 4);
        out.EndTable();
    }
    out.EndTable();
}

void cGuiIcon::Build() {
    cGuiElement::Build();
    // Loading shows the first state whole, whatever partial display the layout named.
    partialType = -1;
    ShowState(0, kWhole, 1.0f);
    partialType = kWhole;
    partialRatio = 1.0f;
}

const sGuiIconState* cGuiIcon::GetState(int32_t index) const {
    return index >= 0 && index < GetStateCount() ? &states[static_cast<size_t>(index)] : nullptr;
}

void cGuiIcon::MakePlaceholder(sGuiIconState& state) {
    state.loadPending = true;
    state.loaded = false;
    cRenderer* renderer = cRenderer::Instance();
    cTexture* placeholder = renderer ? renderer->GetTexture(kTransparent) : nullptr;
    state.texture.Attach(placeholder);
}

int32_t cGuiIcon::AddState(const cString& textureName, const float uvLurb[4], const float* statePivot,
                           const float* stateSize) {
    sGuiIconState state;
    state.textureName = textureName;
    std::copy(uvLurb, uvLurb + 4, state.uvLurb);
    state.Place(statePivot, stateSize, pivot, size);
    if (delayedTextureLoad) {
        MakePlaceholder(state);
    } else {
        float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        cTexture* texture = GetGuiManager()->GetTexture(textureName, rect, state.size, 1.0f);
        state.texture.Attach(texture);
        state.SetRect(rect);
        if (state.size[0] == 0.0f && state.size[1] == 0.0f) {
            float width = 0.0f;
            float height = 0.0f;
            TextureSize(state.texture.Get(), width, height);
            state.size[0] = std::fabs(state.rect[2] - state.rect[0]) * width / 960.0f;
            state.size[1] = std::fabs(state.rect[3] - state.rect[1]) * height / 720.0f;
        }
    }
    states.push_back(state);
    return GetStateCount() - 1;
}

void cGuiIcon::GetStateTextureSize(int32_t index, float out[2]) const {
    out[0] = out[1] = 0.0f;
    const sGuiIconState* state = GetState(index);
    if (!state) return;
    float width = 0.0f;
    float height = 0.0f;
    TextureSize(state->texture.Get(), width, height);
    out[0] = std::fabs(state->rect[2] - state->rect[0]) * width / 960.0f;
    out[1] = std::fabs(state->rect[3] - state->rect[1]) * height / 720.0f;
}

void cGuiIcon::SetState(const sGuiIconState& state, int32_t index) {
    if (index == GetStateCount())
        states.push_back(state);
    else if (index >= 0 && index < GetStateCount())
        states[static_cast<size_t>(index)] = state;
    else
        return;
    if (index == currentState) ReapplyState();
}

void cGuiIcon::SetStateTexture(int32_t index, cTexture* texture, const float rect[4]) {
    if (index < 0 || index >= GetStateCount()) return;
    sGuiIconState& state = states[static_cast<size_t>(index)];
    state.texture.Assign(texture);
    state.SetRect(rect);
    if (index == currentState) ApplyState(index);
}

void cGuiIcon::SetStateTextureName(int32_t index, const cString& name, const float uvLurb[4]) {
    if (index < 0 || index >= GetStateCount()) return;
    sGuiIconState& state = states[static_cast<size_t>(index)];
    state.textureName = name;
    std::copy(uvLurb, uvLurb + 4, state.uvLurb);
    if (delayedTextureLoad) {
        // The old picture goes at once; the new one comes as a shown icon's pictures come. An icon
        // on screen now has no show ahead of it to ask for it, so it asks here.
        MakePlaceholder(state);
        if (index == currentState) ApplyState(index);
        if (ShownWithAncestors()) LoadDelayedState(index);
        return;
    }
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float fetchSize[2] = {state.size[0], state.size[1]};
    cTexture* texture = GetGuiManager()->GetTexture(name, rect, fetchSize, 1.0f);
    SetStateTexture(index, texture, rect);
    if (texture) texture->Release();
}

int32_t cGuiIcon::AddStateTexture(cTexture* texture, const float rect[4]) {
    sGuiIconState state;
    state.texture.Assign(texture);
    if (texture) state.textureName = texture->GetName();
    state.SetRect(rect);
    state.pivot[0] = pivot[0];
    state.pivot[1] = pivot[1];
    state.size[0] = size[0];
    state.size[1] = size[1];
    states.push_back(state);
    return GetStateCount() - 1;
}

void cGuiIcon::SetShaderName(const cString& name) {
    shaderName = name;
    materialBuilt = false;
    if (currentState >= 0) ReapplyState();
}

bool cGuiIcon::UsesLinearFiltering() const {
    if (!hasTexture || shaderName.Length() > 0) return false;
    if (!Is1280x720()) return true;
    if (rotate != 0.0f || scale[0] != 1.0f || scale[1] != 1.0f) return true;
    const sGuiIconState* state = GetState(currentState);
    if (!state) return true;
    float natural[2];
    GetStateTextureSize(currentState, natural);
    if (natural[0] < kPointFilterMinWidth) return true;
    return std::fabs(state->size[0] - natural[0]) > 0.0001f || std::fabs(state->size[1] - natural[1]) > 0.0001f;
}

void cGuiIcon::ApplyState(int32_t index) {
    // A textured icon has nothing to show for a state it does not have.
    if (hasTexture && !GetState(index)) return;
    currentState = static_cast<int16_t>(index);
    const bool linear = UsesLinearFiltering();
    const bool newMaterial = !materialBuilt || linear != linearFiltering;
    if (newMaterial) {
        linearFiltering = linear;
        materialBuilt = true;
        if (shaderName.Length() > 0)
            materialName = shaderName;
        else if (hasTexture)
            materialName = cString(linear ? "guidefault.mshd" : "guidefault_point.mshd");
        else
            materialName = cString("guifade.mshd");
    }
    const sGuiIconState* state = GetState(index);
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float quadSize[2] = {size[0], size[1]};
    cTexture* texture = nullptr;
    if (hasTexture && state) {
        texture = state->texture.Get();
        size[0] = quadSize[0] = state->size[0];
        size[1] = quadSize[1] = state->size[1];
        pivot[0] = state->pivot[0];
        pivot[1] = state->pivot[1];
        std::copy(state->rect, state->rect + 4, rect);
    }
    if (texture) texture->AddRef();
    if (boundTexture) boundTexture->Release();
    boundTexture = texture;
    BuildQuad(rect, textureWindow, quadSize);
    for (sGuiVertex& vertex : quad)
        vertex.color = 0xFFFFFFFFu;
    RebuildTransform();
    DrawQuad(newMaterial);
}

void cGuiIcon::DrawQuad(bool newMaterial) {
    cMesh* mesh = GuiNodeMesh(node);
    if (!mesh) return;
    WriteGuiVertices(mesh, quad);
    cMeshSubset* subset = GuiSubset(mesh, materialName, newMaterial);
    if (!subset) return;
    SetGuiQuadStrip(subset);
    if (cMaterial* material = subset->GetMaterial()) {
        material->SetTexture(0, boundTexture);
        BindMaterialConstants(material);
    }
    SetColor(color.x, color.y, color.z, color.w);
}

void cGuiIcon::AfterClone() {
    materialBuilt = false;
    if (currentState >= 0 && (currentState < GetStateCount() || !hasTexture)) ApplyState(currentState);
}

void cGuiIcon::BuildQuad(const float rect[4], const float window[4], const float quadSize[2]) {
    ++quadBuilds;
    const float uL = rect[0] + (rect[2] - rect[0]) * window[0];
    const float uR = rect[0] + (rect[2] - rect[0]) * window[2];
    const float vT = rect[1] + (rect[3] - rect[1]) * window[1];
    const float vB = rect[1] + (rect[3] - rect[1]) * window[3];
    const float w = quadSize[0];
    const float h = 0.75f * quadSize[1];
    partialRatio = std::clamp(partialRatio, 0.0f, 1.0f);
    const float f = partialRatio;
    const float m = 1.0f - f;
    auto put = [this](int i, float x, float y, float u, float v) { quad[i] = {x, y, 0.0f, quad[i].color, u, v}; };
    switch (partialType) {
    case kWhole:
        put(0, 0, 0, uL, vT), put(1, w, 0, uR, vT), put(2, 0, h, uL, vB), put(3, w, h, uR, vB);
        break;
    case kTopPart:
        put(0, 0, 0, uL, vT), put(1, w, 0, uR, vT), put(2, 0, h * f, uL, vT + (vB - vT) * f),
            put(3, w, h * f, uR, vT + (vB - vT) * f);
        break;
    case kBottomPart:
        put(0, 0, h * m, uL, vT + (vB - vT) * m), put(1, w, h * m, uR, vT + (vB - vT) * m), put(2, 0, h, uL, vB),
            put(3, w, h, uR, vB);
        break;
    case kLeftPart:
        put(0, 0, 0, uL, vT), put(1, w * f, 0, uL + (uR - uL) * f, vT), put(2, 0, h, uL, vB),
            put(3, w * f, h, uL + (uR - uL) * f, vB);
        break;
    case kRightPart:
        put(0, w * m, 0, uL + (uR - uL) * m, vT), put(1, w, 0, uR, vT), put(2, w * m, h, uL + (uR - uL) * m, vB),
            put(3, w, h, uR, vB);
        break;
    default:
        break;
    }
}

void cGuiIcon::ShowState(int32_t index, int32_t type, float ratio) {
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    if (index == currentState && type == partialType && ratio == partialRatio) return;
    // A state the icon does not have builds nothing (an untextured icon needs none).
    if (hasTexture && (index < 0 || index >= GetStateCount())) return;
    partialType = type;
    partialRatio = ratio;
    ApplyState(index);
}

void cGuiIcon::ShowStateFor(int32_t index, int32_t followUp, float seconds) {
    ShowState(index, kWhole, 1.0f);
    stateTimer = seconds;
    followUpState = static_cast<int16_t>(followUp);
}

void cGuiIcon::SetPivot(float x, float y) {
    cGuiElement::SetPivot(x, y);
    if (currentState >= 0 && currentState < GetStateCount()) {
        states[static_cast<size_t>(currentState)].pivot[0] = x;
        states[static_cast<size_t>(currentState)].pivot[1] = y;
        ReapplyState();
    }
}

void cGuiIcon::SetSize(float w, float h) {
    cGuiElement::SetSize(w, h);
    if (currentState >= 0 && currentState < GetStateCount()) {
        states[static_cast<size_t>(currentState)].size[0] = w;
        states[static_cast<size_t>(currentState)].size[1] = h;
        ReapplyState();
    } else if (currentState >= 0 && !hasTexture) {
        ReapplyState();
    }
}

void cGuiIcon::SetRotate(float angle) {
    cGuiElement::SetRotate(angle);
    if (currentState >= 0 && materialBuilt && UsesLinearFiltering() != linearFiltering) ReapplyState();
}

void cGuiIcon::SetScale(float x, float y) {
    cGuiElement::SetScale(x, y);
    if (currentState >= 0 && materialBuilt && UsesLinearFiltering() != linearFiltering) ReapplyState();
}

void cGuiIcon::Update(float dt) {
    cGuiElement::Update(dt);
    if (autoRotate != 0.0f) SetRotate(rotate + dt * autoRotate);
    if (stateTimer > 0.0f) {
        stateTimer -= dt;
        if (stateTimer <= 0.0f) {
            stateTimer = 0.0f;
            ShowState(followUpState, kWhole, 1.0f);
        }
    }
}

void cGuiIcon::ApplyLoadedTexture(const cString& name, cTexture* texture) {
    for (size_t i = 0; i < states.size(); ++i) {
        sGuiIconState& state = states[i];
        if (!state.textureName.EqualsNoCaseStr(name)) continue;
        state.texture.Assign(texture);
        if (state.size[0] == 0.0f && state.size[1] == 0.0f) GetStateTextureSize(static_cast<int32_t>(i), state.size);
        state.loadPending = false;
        state.loaded = true;
        if (static_cast<int32_t>(i) == currentState) ApplyState(currentState);
    }
}

bool cGuiIcon::ShownWithAncestors() const {
    for (const cGuiElement* at = this; at; at = at->GetParent())
        if (!at->IsShown()) return false;
    return true;
}

void cGuiIcon::LoadDelayedState(int32_t index) {
    // A copy: applying the texture may touch this state's name through the loop over the states.
    const cString name = states[static_cast<size_t>(index)].textureName;
    cRenderer* renderer = cRenderer::Instance();
    cTexture* found = renderer ? renderer->FindTexture(name) : nullptr;
    if (found) {
        ApplyLoadedTexture(name, found);
        found->Release();
    } else {
        cGuiTextureLoader::Get().Request(name, this);
    }
}

void cGuiIcon::OnShowChanged(bool shown) {
    for (size_t i = 0; i < states.size(); ++i) {
        sGuiIconState& state = states[i];
        if (shown && state.loadPending) {
            LoadDelayedState(static_cast<int32_t>(i));
        } else if (!shown && state.loaded) {
            MakePlaceholder(state);
            if (static_cast<int32_t>(i) == currentState) ApplyState(currentState);
        }
    }
}

void cGuiIcon::WriteVertices(std::vector<sGuiVertex>& out) const {
    if (currentState < 0) return;
    const cVector3 corner = GetCorner();
    const uint32_t rgba = GuiColor(color.x, color.y, color.z, color.w);
    const sGuiVertex& a = quad[0];
    const sGuiVertex& b = quad[1];
    const sGuiVertex& c = quad[2];
    const sGuiVertex& d = quad[3];
    auto place = [&](const sGuiVertex& v) {
        return sGuiVertex{corner.x + v.x, corner.y * 0.75f + v.y, corner.z, rgba, v.u, v.v};
    };
    out.insert(out.end(), {place(a), place(b), place(d), place(a), place(d), place(c)});
}

cGuiTextureLoader& cGuiTextureLoader::Get() {
    static cGuiTextureLoader loader;
    return loader;
}

void cGuiTextureLoader::Request(const cString& name, cGuiIcon* icon) {
    for (const sRequest& request : pending)
        if (request.icon == icon && request.name.EqualsNoCaseStr(name)) return;
    cFileStore* store = GetFileStore();
    if (!store || !store->RequestFile(name, [](const cString&, const cString& requestName) {
            cGuiTextureLoader::Get().OnTextureLoaded(requestName);
        }))
        return;
    pending.push_back({name, icon});
}

void cGuiTextureLoader::OnTextureLoaded(const cString& name) {
    cTexture* texture = nullptr;
    bool fetched = false;
    for (size_t i = 0; i < pending.size();) {
        if (!pending[i].name.EqualsNoCaseStr(name)) {
            ++i;
            continue;
        }
        if (!fetched) {
            fetched = true;
            if (cRenderer* renderer = cRenderer::Instance()) texture = renderer->GetTexture(name);
        }
        cGuiIcon* icon = pending[i].icon;
        pending[i] = pending.back();
        pending.pop_back();
        icon->ApplyLoadedTexture(name, texture);
    }
    if (texture) texture->Release();
    if (cFileStore* store = GetFileStore()) store->RemoveFile(name);
}

void cGuiTextureLoader::RemoveIcon(cGuiIcon* icon) {
    std::erase_if(pending, [icon](const sRequest& request) { return request.icon == icon; });
}
