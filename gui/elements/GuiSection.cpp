#include "gui/elements/GuiSection.h"

#include "gui/core/GuiManager.h"
#include "gui/core/GuiMesh.h"
#include "gui/core/GuiPropertyWriter.h"
#include "render/Material.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <cmath>
#include <span>

DEFINE_CLASS_INFO(cGuiSection, cGuiElement, "cGuiSection")

namespace {

constexpr float kTwoPi = 6.283185f;
constexpr float kPi = 3.14159265f;
constexpr float kStep = kPi / 36.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

} // namespace

cGuiSection::cGuiSection(const cGuiSection& other)
    : cGuiElement(other), cPooledObject<cGuiSection, 8>(), textureAngle(other.textureAngle), u0(other.u0),
      u1(other.u1), rimWidthPercent(other.rimWidthPercent), clockWise(other.clockWise),
      textureMode(other.textureMode), textureName(other.textureName), value(other.value),
      startAngle(other.startAngle), texture(other.texture),
      rect{other.rect[0], other.rect[1], other.rect[2], other.rect[3]} {}

void cGuiSection::Init() {
    GuiNodeMesh(node);
    SetPosition(0.0f, 0.0f, 0.0f);
}

void cGuiSection::AfterClone() {
    // The copy draws from its own buffers what its source draws.
    Rebuild();
    cGuiElement::AfterClone();
}

void cGuiSection::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiElement::ReadProperties(table, depth);
    value = table.Field("Value").ToFloatOr(0.0f);
    startAngle = table.Field("StartAngle").ToFloatOr(0.0f);
    cString name;
    table.Field("Texture").ToStringOr(name, "");
    clockWise = table.Field("ClockWise").ToBoolOr(true);
    textureAngle = table.Field("TextureAngle").ToFloatOr(0.0f);
    u0 = table.Field("U0").ToFloatOr(0.0f);
    u1 = table.Field("U1").ToFloatOr(1.0f);
    rimWidthPercent = table.Field("RimWidthPercent").ToFloatOr(0.5f);
    textureMode = table.Field("TextureMode").ToIntOr(kRadial);
    SetTexture(name);
}

void cGuiSection::WriteProperties(cGuiPropertyWriter& out) const {
    cGuiElement::WriteProperties(out);
    if (value != 0.0f) out.Float("Value", value);
    if (startAngle != 0.0f) out.Float("StartAngle", startAngle);
    if (textureName.Length() > 0) out.String("Texture", textureName.CStr());
    if (!clockWise) out.Bool("ClockWise", false);
    if (textureAngle != 0.0f) out.Float("TextureAngle", textureAngle);
    if (u0 != 0.0f) out.Float("U0", u0);
    if (u1 != 1.0f) out.Float("U1", u1);
    if (rimWidthPercent != 0.5f) out.Float("RimWidthPercent", rimWidthPercent);
    if (textureMode != kRadial) out.Int("TextureMode", textureMode);
}

void cGuiSection::SetSize(float w, float h) {
    cGuiElement::SetSize(w, h);
    Rebuild();
}

void cGuiSection::SetValues(float newValue, float newStartAngle, float newU0, float newU1) {
    if (newValue == value && newStartAngle == startAngle && newU0 == u0 && newU1 == u1) return;
    value = newValue;
    startAngle = newStartAngle;
    u0 = newU0;
    u1 = newU1;
    Rebuild();
}

void cGuiSection::GetValues(float* outValue, float* outStartAngle, float* outU0, float* outU1) const {
    if (outValue) *outValue = value;
    if (outStartAngle) *outStartAngle = startAngle;
    if (outU0) *outU0 = u0;
    if (outU1) *outU1 = u1;
}

void cGuiSection::SetTextureAngle(float angle) {
    if (angle == textureAngle) return;
    textureAngle = angle;
    Rebuild();
}

void cGuiSection::SetTexture(const cString& name) {
    if (name.EqualsNoCase(textureName.CStr())) return;
    textureName = name;
    texture.Reset();
    rect[0] = rect[1] = 0.0f;
    rect[2] = rect[3] = 1.0f;
    if (name.Length() > 0)
        if (cGuiManager* gui = GetGuiManager()) {
            float size[2] = {0.0f, 0.0f};
            texture.Attach(gui->GetTexture(name, rect, size, 1.0f));
        }
    Rebuild();
}

void cGuiSection::SetTextureWindow(cTexture* picture, const float window[4]) {
    if (texture.Get() == picture && textureName.Length() == 0 && std::equal(window, window + 4, rect)) return;
    textureName = cString("");
    texture.Assign(picture);
    std::copy(window, window + 4, rect);
    Rebuild();
}

float cGuiSection::RimAngle(int32_t k, float filled) const {
    // The steps are summed as the floats they are, so the last full step lands where a summing
    // loop would put it.
    float d = 0.0f;
    for (int32_t i = 0; i < k; ++i)
        d += kStep;
    d = std::min(d, filled);
    return clockWise ? startAngle + d : startAngle - d;
}

void cGuiSection::RimPoint(float angle, float scale, sGuiVertex& out) const {
    out.x = size[0] * (scale * std::sin(angle) / 2.0f + 0.5f);
    out.y = size[1] * (0.5f - scale * std::cos(angle) / 2.0f);
    out.z = 0.0f;
    out.color = kWhite;
}

void cGuiSection::BuildFan() {
    const float filled = value * kTwoPi;
    const float cu = (rect[0] + rect[2]) / 2.0f;
    const float cv = (rect[1] + rect[3]) / 2.0f;
    sGuiVertex& centre = vertices[0];
    centre = {size[0] / 2.0f, size[1] / 2.0f, 0.0f, kWhite, cu, textureMode == kDisc ? cv : rect[3]};
    for (int32_t k = 0; k <= stepCount; ++k) {
        const float a = RimAngle(k, filled);
        sGuiVertex& rim = vertices[k + 1];
        RimPoint(a, 1.0f, rim);
        if (textureMode == kDisc) {
            rim.u = cu + std::sin(a + textureAngle) * (rect[2] - rect[0]) / 2.0f;
            rim.v = cv + std::cos(a + textureAngle) * (rect[1] - rect[3]) / 2.0f;
        } else {
            rim.u = cu;
            rim.v = rect[1];
        }
    }
    for (int32_t i = 0; i < stepCount; ++i) {
        uint16_t* tri = &indices[3 * i];
        tri[0] = 0;
        tri[1] = static_cast<uint16_t>(clockWise ? i + 1 : i + 2);
        tri[2] = static_cast<uint16_t>(clockWise ? i + 2 : i + 1);
    }
    vertexCount = stepCount + 2;
    primitiveCount = stepCount;
}

void cGuiSection::BuildRing() {
    const float filled = value * kTwoPi;
    const float width = rect[2] - rect[0];
    const float uStep = stepCount > 0 ? (u1 - u0) * width / static_cast<float>(stepCount) : 0.0f;
    float u = rect[0] + u0 * width;
    for (int32_t k = 0; k <= stepCount; ++k) {
        const float a = RimAngle(k, filled);
        sGuiVertex& inner = vertices[2 * k];
        sGuiVertex& outer = vertices[2 * k + 1];
        RimPoint(a, 1.0f - rimWidthPercent, inner);
        RimPoint(a, 1.0f, outer);
        inner.u = outer.u = u;
        inner.v = rect[3];
        outer.v = rect[1];
        u += uStep;
    }
    for (int32_t i = 0; i < stepCount; ++i) {
        const auto p = static_cast<uint16_t>(2 * i);
        uint16_t* six = &indices[6 * i];
        if (clockWise) {
            six[0] = p, six[1] = p + 1, six[2] = p + 3;
            six[3] = p, six[4] = p + 3, six[5] = p + 2;
        } else {
            six[0] = p, six[1] = p + 3, six[2] = p + 1;
            six[3] = p, six[4] = p + 2, six[5] = p + 3;
        }
    }
    vertexCount = 2 * stepCount + 2;
    primitiveCount = 2 * stepCount;
}

void cGuiSection::Rebuild() {
    ++rebuilds;
    // A NaN from a script would make a step count of no defined value: it fills nothing.
    if (std::isnan(value)) value = 0.0f;
    value = std::clamp(value, 0.0f, 1.0f);
    if (!std::isfinite(startAngle)) startAngle = 0.0f;
    startAngle = std::fmod(startAngle, kTwoPi);
    if (startAngle <= -kPi)
        startAngle += kTwoPi;
    else if (startAngle > kPi)
        startAngle -= kTwoPi;
    int32_t n = static_cast<int32_t>(value * 72.0f);
    if (value - static_cast<float>(n) / 72.0f > 0.00001f && n < kSteps) ++n;
    stepCount = n;
    vertexCount = 0;
    primitiveCount = 0;
    if (textureMode == kRadial || textureMode == kDisc)
        BuildFan();
    else if (textureMode == kRing)
        BuildRing();
    Draw();
}

void cGuiSection::Draw() {
    cMesh* mesh = GuiNodeMesh(node);
    if (!mesh) return;
    // The buffers have the size of a full turn and are made once: a moving gauge only rewrites them.
    WriteGuiVertices(mesh, std::span<const sGuiVertex>(vertices));
    WriteGuiIndices(mesh, std::span<const uint16_t>(indices));
    cMeshSubset* subset = GuiSubset(mesh, "GuiDefault.mshd", false);
    if (!subset) return;
    subset->SetPrimitiveType(cMeshSubset::kTriangleList);
    subset->SetIndexed(true);
    subset->SetFirstVertex(0);
    subset->SetFirstIndex(0);
    subset->SetVertexCount(vertexCount);
    subset->SetPrimitiveCount(primitiveCount);
    if (cMaterial* material = subset->GetMaterial()) {
        material->SetTexture(0, texture.Get());
        BindMaterialConstants(material);
    }
    RebuildTransform();
    SetColor(color.x, color.y, color.z, color.w);
}

bool cGuiSectionValueFade::Step(float dt) {
    if (!target || target->GetKind() != kGuiSection) return false;
    auto* section = static_cast<cGuiSection*>(target);
    const float now = section->GetValue();
    if (now == goal) return false;
    // Toward the target without passing it.
    const float moved = now < goal ? std::min(now + rate * dt, goal) : std::max(now - rate * dt, goal);
    section->SetValues(moved, section->GetStartAngle(), section->u0, section->u1);
    return true;
}
