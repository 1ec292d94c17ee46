#include "gui/elements/GuiFrameBox.h"

#include "gui/core/GuiManager.h"
#include "gui/core/GuiMesh.h"
#include "gui/core/GuiPropertyWriter.h"
#include "render/Material.h"
#include "render/Texture.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <cmath>

DEFINE_CLASS_INFO(cGuiFrameBox, cGuiElement, "cGuiFrameBox")

cGuiFrameBox::cGuiFrameBox(const cGuiFrameBox& other)
    : cGuiElement(other), cPooledObject<cGuiFrameBox, 16>(), hasTexture(other.hasTexture),
      frameSizesX{other.frameSizesX[0], other.frameSizesX[1]}, frameSizesY{other.frameSizesY[0], other.frameSizesY[1]},
      currentState(other.currentState), states(other.states) {
    // The copy draws at once, where its source was.
    if (currentState >= 0) ApplyState(currentState);
}

void cGuiFrameBox::Init() {
    GuiNodeMesh(node);
    SetPosition(0.0f, 0.0f, 0.0f);
}

void cGuiFrameBox::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiElement::ReadProperties(table, depth);
    const cScriptValue textured = table.Field("HasTexture");
    hasTexture = textured.IsBool() ? textured.ToBool() : true;
    const cScriptValue shader = table.Field("ShaderName");
    shaderName = shader.IsString() ? cString(shader.ToString()) : cString();
    auto readPair = [&table](const char* key, float out[2], float fallback) {
        out[0] = out[1] = fallback;
        const cScriptValue value = table.Field(key);
        if (!value.IsTable()) return;
        out[0] = value.Index(1).ToFloat();
        out[1] = value.Index(2).ToFloat();
    };
    readPair("FrameSizesX", frameSizesX, kDefaultFrameX);
    readPair("FrameSizesY", frameSizesY, kDefaultFrameY);
    const cScriptValue list = table.Field("States");
    if (!list.IsTable()) return;
    for (int32_t i = 1;; ++i) {
        const cScriptValue entry = list.Index(i);
        if (!entry.IsTable()) break;
        cString name;
        entry.Field("Texture").ToStringOr(name, "");
        float statePivot[2];
        float stateSize[2];
        sGuiState::ReadPlacement(entry, pivot, size, statePivot, stateSize);
        AddState(name, statePivot, stateSize);
    }
}

void cGuiFrameBox::WriteProperties(cGuiPropertyWriter& out) const {
    cGuiElement::WriteProperties(out);
    if (!hasTexture) out.Bool("HasTexture", false);
    if (shaderName.Length() > 0) out.String("ShaderName", shaderName.CStr());
    if (frameSizesX[0] != kDefaultFrameX || frameSizesX[1] != kDefaultFrameX) out.Vector("FrameSizesX", frameSizesX, 2);
    if (frameSizesY[0] != kDefaultFrameY || frameSizesY[1] != kDefaultFrameY) out.Vector("FrameSizesY", frameSizesY, 2);
    if (states.empty()) return;
    out.BeginTable("States");
    for (const sGuiFrameState& state : states) {
        out.BeginTable(nullptr);
        state.WritePlacement(out, pivot, size);
        out.EndTable();
    }
    out.EndTable();
}

void cGuiFrameBox::Build() {
    cGuiElement::Build();
    ShowState(0);
}

const sGuiFrameState* cGuiFrameBox::GetState(int32_t index) const {
    return index >= 0 && index < GetStateCount() ? &states[static_cast<size_t>(index)] : nullptr;
}

void cGuiFrameBox::GetStateTextureSize(int32_t index, float out[2]) const {
    out[0] = out[1] = 0.0f;
    const sGuiFrameState* state = GetState(index);
    if (!state || !state->texture) return;
    if (const platform::cGraphicsTexture* device = state->texture->GetDeviceTexture()) {
        out[0] = static_cast<float>(device->GetDesc().Width) / 960.0f;
        out[1] = static_cast<float>(device->GetDesc().Height) / 720.0f;
    }
}

int32_t cGuiFrameBox::AddState(const cString& textureName, const float* statePivot, const float* stateSize) {
    sGuiFrameState state;
    state.textureName = textureName;
    state.Place(statePivot, stateSize, pivot, size);
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    cTexture* texture = GetGuiManager()->GetTexture(textureName, rect, state.size, 1.0f);
    state.texture.Attach(texture);
    std::copy(rect, rect + 4, state.rect);
    states.push_back(state);
    const int32_t index = GetStateCount() - 1;
    if (states.back().size[0] == 0.0f && states.back().size[1] == 0.0f) GetStateTextureSize(index, states.back().size);
    return index;
}

void cGuiFrameBox::SetState(const sGuiFrameState& state, int32_t index) {
    if (index == GetStateCount())
        states.push_back(state);
    else if (index >= 0 && index < GetStateCount())
        states[static_cast<size_t>(index)] = state;
    else
        return;
    if (index == currentState) ReapplyState();
}

void cGuiFrameBox::SetStateTexture(int32_t index, cTexture* texture) {
    if (index < 0 || index >= GetStateCount()) return;
    states[static_cast<size_t>(index)].texture.Assign(texture);
    if (index == currentState) ApplyState(index);
}

void cGuiFrameBox::SetStateTextureName(int32_t index, const cString& name) {
    if (index < 0 || index >= GetStateCount()) return;
    states[static_cast<size_t>(index)].textureName = name;
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float fetchSize[2] = {1.0f, 1.0f};
    cTexture* texture = GetGuiManager()->GetTexture(name, rect, fetchSize, 1.0f);
    SetStateTexture(index, texture);
    if (texture) texture->Release();
}

void cGuiFrameBox::SetShaderName(const cString& name) {
    shaderName = name;
    materialName = cString();
    ReapplyState();
}

void cGuiFrameBox::ShowState(int32_t index) {
    if (index == currentState) return;
    if (index < GetStateCount() || !hasTexture) ApplyState(index);
}

void cGuiFrameBox::ApplyState(int32_t index) {
    currentState = static_cast<int16_t>(index);
    const bool newMaterial = materialName.Length() == 0;
    if (newMaterial)
        materialName = shaderName.Length() > 0 ? shaderName : cString(hasTexture ? "GuiDefault.mshd" : "guifade.mshd");
    const sGuiFrameState* state = GetState(index);
    float quadSize[2] = {size[0], size[1]};
    if (hasTexture && state) {
        size[0] = quadSize[0] = state->size[0];
        size[1] = quadSize[1] = state->size[1];
        pivot[0] = state->pivot[0];
        pivot[1] = state->pivot[1];
    }
    built = BuildNineSlice(quadSize);
    RebuildTransform();
    DrawNineSlice(newMaterial, hasTexture && state ? state->texture.Get() : nullptr);
}

void cGuiFrameBox::DrawNineSlice(bool newMaterial, cTexture* texture) {
    cMesh* mesh = GuiNodeMesh(node);
    if (!mesh) return;
    cMeshSubset* subset = GuiSubset(mesh, materialName, newMaterial);
    if (!subset) return;
    // Without a picture to cut there is nothing to draw.
    if (built) WriteGuiVertices(mesh, vertices);
    subset->SetPrimitiveType(cMeshSubset::kTriangleList);
    subset->SetIndexed(false);
    subset->SetFirstVertex(0);
    subset->SetVertexCount(built ? kVertexCount : 0);
    subset->SetPrimitiveCount(built ? kVertexCount / 3 : 0);
    if (cMaterial* material = subset->GetMaterial()) {
        material->SetTexture(0, texture);
        BindMaterialConstants(material);
    }
    SetColor(color.x, color.y, color.z, color.w);
}

void cGuiFrameBox::AfterClone() {
    materialName = cString();
    if (currentState >= 0) ApplyState(currentState);
}

bool cGuiFrameBox::NineSlice(const float rect[4], const float textureSize[2], const float bordersX[2],
                             const float bordersY[2], const float quadSize[2],
                             std::array<sGuiVertex, kVertexCount>& out) {
    const float du = rect[2] - rect[0];
    const float dv = rect[3] - rect[1];
    const float nw = textureSize[0] * du;
    const float nh = textureSize[1] * dv;
    // A picture without size has no borders to cut.
    if (nw == 0.0f || nh == 0.0f) return false;
    float ul = du * bordersX[0] / nw;
    float ur = du * bordersX[1] / nw;
    float vt = dv * bordersY[0] / nh;
    float vb = dv * bordersY[1] / nh;
    // Borders wider than the picture (a small atlas item under the default borders) would reach
    // past the item into its neighbours: they share the picture in their ratio instead.
    const auto fit = [](float& first, float& second, float whole) {
        const float both = std::fabs(first + second);
        if (both <= std::fabs(whole) || both == 0.0f) return;
        first *= std::fabs(whole) / both;
        second *= std::fabs(whole) / both;
    };
    fit(ul, ur, du);
    fit(vt, vb, dv);
    const float um = du - ul - ur;
    const float vm = dv - vt - vb;
    const float k = 0.75f;
    const float w = quadSize[0];
    const float h = quadSize[1];
    const float xs[4] = {0.0f, bordersX[0], w - bordersX[1], w};
    const float ys[4] = {0.0f, bordersY[0] * k, (h - bordersY[1]) * k, h * k};
    const float us[4] = {rect[0], rect[0] + ul, rect[0] + ul + um, rect[2]};
    const float vs[4] = {rect[1], rect[1] + vt, rect[1] + vt + vm, rect[3]};
    // Column and row of each part: corners, edges, centre.
    const int parts[9][2] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 0}, {0, 1}, {2, 1}, {1, 2}, {1, 1}};
    size_t n = 0;
    for (const auto& part : parts) {
        const int c = part[0];
        const int r = part[1];
        const float x0 = xs[c], x1 = xs[c + 1], y0 = ys[r], y1 = ys[r + 1];
        const float u0 = us[c], u1 = us[c + 1], v0 = vs[r], v1 = vs[r + 1];
        const sGuiVertex a{x0, y0, 0.0f, 0xFFFFFFFFu, u0, v0};
        const sGuiVertex b{x1, y0, 0.0f, 0xFFFFFFFFu, u1, v0};
        const sGuiVertex cc{x1, y1, 0.0f, 0xFFFFFFFFu, u1, v1};
        const sGuiVertex d{x0, y1, 0.0f, 0xFFFFFFFFu, u0, v1};
        out[n++] = a;
        out[n++] = b;
        out[n++] = cc;
        out[n++] = a;
        out[n++] = cc;
        out[n++] = d;
    }
    return true;
}

bool cGuiFrameBox::BuildNineSlice(const float quadSize[2]) {
    const sGuiFrameState* state = GetState(currentState);
    if (!state) return false;
    float textureSize[2];
    GetStateTextureSize(currentState, textureSize);
    return NineSlice(state->rect, textureSize, frameSizesX, frameSizesY, quadSize, vertices);
}

void cGuiFrameBox::SetPivot(float x, float y) {
    cGuiElement::SetPivot(x, y);
    if (currentState >= 0 && currentState < GetStateCount()) {
        states[static_cast<size_t>(currentState)].pivot[0] = x;
        states[static_cast<size_t>(currentState)].pivot[1] = y;
        ReapplyState();
    }
}

void cGuiFrameBox::SetSize(float w, float h) {
    cGuiElement::SetSize(w, h);
    if (currentState < 0) return;
    for (sGuiFrameState& state : states) {
        state.size[0] = w;
        state.size[1] = h;
    }
    ReapplyState();
}

void cGuiFrameBox::WriteVertices(std::vector<sGuiVertex>& out) const {
    if (!built) return;
    const cVector3 corner = GetCorner();
    const uint32_t rgba = GuiColor(color.x, color.y, color.z, color.w);
    for (const sGuiVertex& v : vertices)
        out.push_back({corner.x + v.x, corner.y * 0.75f + v.y, corner.z, rgba, v.u, v.v});
}
