#include "gui/elements/GuiCurve.h"

#include "gui/core/GuiManager.h"
#include "gui/core/GuiMesh.h"
#include "gui/core/GuiPropertyWriter.h"
#include "render/Texture.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <cmath>
#include <span>

DEFINE_CLASS_INFO(cGuiCurve, cGuiElement, "cGuiCurve")

namespace {

cGuiCurve::Point Spline(const cGuiCurve::Point& a, const cGuiCurve::Point& b, const cGuiCurve::Point& c,
                        const cGuiCurve::Point& d, float t) {
    cGuiCurve::Point out;
    for (int i = 0; i < 2; ++i)
        out[i] = 0.5f * (2.0f * b[i] + (c[i] - a[i]) * t + (2.0f * a[i] - 5.0f * b[i] + 4.0f * c[i] - d[i]) * t * t +
                         (-a[i] + 3.0f * b[i] - 3.0f * c[i] + d[i]) * t * t * t);
    return out;
}

float Distance(const cGuiCurve::Point& a, const cGuiCurve::Point& b) {
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

} // namespace

void cGuiCurve::Init() {
    GuiNodeMesh(node);
    material.Attach(CreateMaterialByName("guidefault.mshd"));
    if (material) BindMaterialConstants(material.Get());
    SetPosition(0.0f, 0.0f, 0.0f);
}

void cGuiCurve::Build() {
    cGuiElement::Build();
    SetSelected(true);
}

void cGuiCurve::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiElement::ReadProperties(table, depth);
    posArray.clear();
    widths.clear();
    const cScriptValue list = table.Field("PosArray");
    if (list.IsTable())
        for (int32_t i = 1; i <= kMaxPoints; ++i) {
            const cScriptValue entry = list.Index(i);
            if (!entry.IsTable()) break;
            posArray.push_back({entry.Index(1).ToFloatOr(0.0f), entry.Index(2).ToFloatOr(0.0f)});
            widths.push_back(entry.Index(3).ToFloatOr(0.0f));
        }
    cString name;
    table.Field("Texture").ToStringOr(name, "");
    SetTexture(name);
    if (posArray.size() >= 2) Extend(posArray);
    Rebuild();
}

void cGuiCurve::WriteProperties(cGuiPropertyWriter& out) const {
    cGuiElement::WriteProperties(out);
    if (!posArray.empty()) {
        out.BeginTable("PosArray");
        for (size_t i = 0; i < posArray.size(); ++i) {
            const float entry[3] = {posArray[i][0], posArray[i][1], i < widths.size() ? widths[i] : 0.0f};
            out.Vector(nullptr, entry, 3);
        }
        out.EndTable();
    }
    if (textureName.Length() > 0) out.String("Texture", textureName.CStr());
}

void cGuiCurve::ClearPoints() {
    points.clear();
    widths.clear();
}

bool cGuiCurve::AddPoint(const Point& point, float halfWidth) {
    if (static_cast<int32_t>(points.size()) >= kMaxPoints) return false;
    points.push_back(point);
    widths.push_back(halfWidth);
    return true;
}

void cGuiCurve::Extend(const std::vector<Point>& from) {
    extended.clear();
    if (from.size() < 2) return;
    const Point& p0 = from[0];
    const Point& p1 = from[1];
    const Point& last = from[from.size() - 1];
    const Point& before = from[from.size() - 2];
    extended.push_back({p0[0] - (p1[0] - p0[0]), p0[1] - (p1[1] - p0[1])});
    extended.insert(extended.end(), from.begin(), from.end());
    extended.push_back({last[0] + (last[0] - before[0]), last[1] + (last[1] - before[1])});
}

void cGuiCurve::BuildExtended() {
    extended.clear();
    if (points.size() < 2) return;
    Extend(points);
    Rebuild();
}

void cGuiCurve::SetTexture(const cString& name) {
    if (name.EqualsNoCase(textureName.CStr())) return;
    textureName = name;
    rect[0] = rect[1] = 0.0f;
    rect[2] = rect[3] = 1.0f;
    cGuiManager* gui = GetGuiManager();
    if (!gui || name.Length() == 0) return;
    float size[2] = {0.0f, 0.0f};
    cRefPtr<cTexture> texture;
    texture.Attach(gui->GetTexture(name, rect, size, 1.0f));
    if (material) material->SetTexture(0, texture.Get());
}

void cGuiCurve::Rebuild() {
    const int32_t n = static_cast<int32_t>(extended.size());
    if (n < 4 || widths.size() + 2 < extended.size()) return;
    const bool arrow = n == 4;
    const int32_t steps = arrow ? 4 : 10;
    const int32_t across = arrow ? 2 : 3;
    const int32_t spans = n - 3;
    const int32_t segments = steps * spans;
    const int32_t rows = segments + 1;
    const int32_t count = across * rows;
    cMesh* mesh = GuiNodeMesh(node);

    if (count != builtVertexCount) {
        builtVertexCount = count;
        ++bufferBuilds;
        indices.clear();
        for (int32_t r = 0; r < segments; ++r)
            for (int32_t c = 0; c + 1 < across; ++c) {
                const auto at = [&](int32_t row, int32_t column) { return static_cast<uint16_t>(row * across + column); };
                indices.insert(indices.end(), {at(r, c), at(r + 1, c), at(r, c + 1)});
                indices.insert(indices.end(), {at(r + 1, c), at(r + 1, c + 1), at(r, c + 1)});
            }
        if (mesh) {
            mesh->ClearSubsets();
            mesh->SetVertexStream(0, nullptr);
            mesh->SetIndexBuffer(nullptr);
            WriteGuiIndices(mesh, indices);
        }
    }

    // The two-point arrow spreads its texture unevenly: a long tail, a short shaft, a long head.
    float weights[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (arrow) {
        const float m = Distance(extended[0], extended[3]) / 4.78f;
        const float c[4] = {1.9f, 0.0975f, 0.1f, 10.0f};
        for (int k = 0; k < 4; ++k)
            weights[k] = std::max(0.0f, (c[k] - 1.0f) * m + 1.0f);
    }
    vertices.assign(static_cast<size_t>(count), {});
    float length = 0.0f;
    size_t at = 0;
    const float dt = 1.0f / static_cast<float>(steps);
    for (int32_t j = 1; j <= n - 3; ++j) {
        const bool lastSpan = j == n - 3;
        const int32_t spanRows = lastSpan ? steps + 1 : steps;
        for (int32_t k = 0; k < spanRows; ++k) {
            const float t = static_cast<float>(k) * dt;
            const Point p = Spline(extended[j - 1], extended[j], extended[j + 1], extended[j + 2], t);
            const Point q = Spline(extended[j - 1], extended[j], extended[j + 1], extended[j + 2], t + dt);
            const float step = Distance(p, q);
            const float dx = step > 0.0f ? (q[0] - p[0]) / step : 0.0f;
            const float dy = step > 0.0f ? (q[1] - p[1]) / step : 0.0f;
            const float w = widths[j - 1] + (widths[j] - widths[j - 1]) * t;
            const float ox = -dy * w;
            const float oy = dx * w;
            for (int32_t c = 0; c < across; ++c) {
                const float across01 = static_cast<float>(c) / static_cast<float>(across - 1);
                const float s = (across01 - 0.5f) * 2.0f;
                vertices[at++] = {p[0] + ox * s, (p[1] + oy * s) * 0.75f, 0.5f, 0xFFFFFFFFu, length, across01};
            }
            if (!(lastSpan && k == steps)) length += step * (arrow ? weights[k] : 1.0f);
        }
    }
    // Points that all coincide have no length to spread the texture over (rounding may leave a trace
    // of one): it starts where U0 is.
    for (sGuiVertex& v : vertices) {
        v.u = rect[0] + (length > 1e-6f ? (rect[2] - rect[0]) * v.u / length : 0.0f);
        v.v = rect[1] + (rect[3] - rect[1]) * v.v;
    }
    if (!mesh) return;
    WriteGuiVertices(mesh, vertices);
    if (mesh->GetSubsetCount() == 0) {
        cRefPtr<cMeshSubset> batch;
        batch.Attach(CreateDrawBatch());
        if (batch) {
            batch->SetMaterial(material.Get());
            batch->SetPrimitiveType(cMeshSubset::kTriangleList);
            batch->SetIndexed(true);
            batch->SetFirstVertex(0);
            batch->SetFirstIndex(0);
            batch->SetVertexCount(count);
            batch->SetPrimitiveCount(segments * 2 * (across - 1));
            batch->BuildVertexDeclaration(mesh);
            mesh->AddSubset(batch.Get());
        }
    }
    SetColor(color.x, color.y, color.z, color.w);
}
