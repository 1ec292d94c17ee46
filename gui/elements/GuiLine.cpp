#include "gui/elements/GuiLine.h"

#include "gui/core/GuiManager.h"
#include "gui/core/GuiMesh.h"
#include "render/Texture.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "script/ScriptValue.h"

#include <algorithm>

DEFINE_CLASS_INFO(cGuiLine, cGuiElement, "cGuiLine")

void cGuiLine::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiElement::ReadProperties(table, depth);
    const cScriptValue points = table.Field("Points");
    if (!points.IsTable()) return;
    for (int32_t i = 1;; ++i) {
        const cScriptValue entry = points.Index(i);
        if (!entry.IsTable() || !AddPoint(entry.Index(1).ToFloatOr(0.0f), entry.Index(2).ToFloatOr(0.0f))) break;
    }
}

void cGuiLine::Init() {
    MakeGeometry();
}

void cGuiLine::AfterClone() {
    // The cloned mesh holds the source's drawing: the copy starts its own, empty until built.
    builtCount = 0;
    capacity = 4;
    vertices.assign(4, {});
    indices.assign(8, 0);
    MakeGeometry();
}

void cGuiLine::MakeGeometry() {
    cMesh* mesh = GuiNodeMesh(node);
    if (!mesh) return;
    mesh->ClearSubsets();
    mesh->SetVertexStream(0, nullptr);
    mesh->SetIndexBuffer(nullptr);
    Upload();
    material.Attach(CreateMaterialByName("guidefault.mshd"));
    cRefPtr<cMeshSubset> batch;
    batch.Attach(CreateDrawBatch());
    if (!batch) return;
    batch->SetPrimitiveType(cMeshSubset::kLineList);
    batch->SetIndexed(true);
    batch->SetFirstIndex(0);
    batch->SetFirstVertex(0);
    batch->SetVertexCount(0);
    batch->SetPrimitiveCount(0);
    batch->SetMaterial(material.Get());
    batch->BuildVertexDeclaration(mesh);
    mesh->AddSubset(batch.Get());
    // The white picture lets the element's colour show as it is.
    if (cGuiManager* gui = cGuiManager::Instance(); gui && material) {
        cRefPtr<cTexture> white;
        white.Attach(gui->GetTextureByName("data/interface/textures/whiteGui.tga"));
        material->SetTexture(0, white.Get());
    }
    if (material) BindMaterialConstants(material.Get());
}

void cGuiLine::Build() {
    cGuiElement::Build();
    SetColor(color.x, color.y, color.z, color.w);
    BuildLine();
}

bool cGuiLine::AddPoint(float x, float y) {
    if (builtCount + static_cast<int64_t>(pending.size()) >= kMaxPoints) return false;
    pending.push_back({x, y});
    return true;
}

void cGuiLine::Grow(int32_t newCapacity) {
    newCapacity = std::max(newCapacity, 4);
    if (newCapacity == capacity) return;
    capacity = newCapacity;
    ++bufferBuilds;
    // The built points keep their place; the rest of the room starts empty.
    const int32_t kept = std::min(builtCount, capacity);
    std::vector<sGuiVertex> grownVertices(static_cast<size_t>(2 * capacity));
    std::vector<uint16_t> grownIndices(static_cast<size_t>(2 * capacity));
    std::copy_n(vertices.begin(), std::min<size_t>(kept, vertices.size()), grownVertices.begin());
    std::copy_n(indices.begin(), std::min<size_t>(2 * kept, indices.size()), grownIndices.begin());
    vertices = std::move(grownVertices);
    indices = std::move(grownIndices);
    if (cMesh* mesh = node ? node->GetMesh() : nullptr) {
        mesh->SetVertexStream(0, nullptr);
        mesh->SetIndexBuffer(nullptr);
    }
    Upload();
}

void cGuiLine::Upload() {
    cMesh* mesh = node ? node->GetMesh() : nullptr;
    if (!mesh) return;
    WriteGuiVertices(mesh, vertices);
    WriteGuiIndices(mesh, indices);
    for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i)
        mesh->GetSubset(i)->BuildVertexDeclaration(mesh);
}

void cGuiLine::BuildLine() {
    if (pending.empty()) return;
    const int32_t total = builtCount + static_cast<int32_t>(pending.size());
    if (total >= capacity) Grow(total);
    for (size_t j = 0; j < pending.size(); ++j) {
        const int32_t k = builtCount + static_cast<int32_t>(j);
        vertices[k] = {pending[j][0] - pivot[0], 0.75f * pending[j][1] - pivot[1], 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
        if (k >= 1) {
            indices[2 * k - 2] = static_cast<uint16_t>(k - 1);
            indices[2 * k - 1] = static_cast<uint16_t>(k);
        }
    }
    builtCount = total;
    pending.clear();
    Upload();
    if (cMesh* mesh = node ? node->GetMesh() : nullptr)
        if (cMeshSubset* batch = mesh->GetSubset(0)) {
            batch->SetVertexCount(total);
            batch->SetPrimitiveCount(total - 1);
        }
}

void cGuiLine::Clear() {
    pending.clear();
    builtCount = 0;
    Grow(4);
    if (cMesh* mesh = node ? node->GetMesh() : nullptr)
        if (cMeshSubset* batch = mesh->GetSubset(0)) {
            batch->SetVertexCount(0);
            batch->SetPrimitiveCount(0);
        }
}

int32_t cGuiLine::DrawnVertices() const {
    const cMesh* mesh = node ? node->GetMesh() : nullptr;
    const cMeshSubset* batch = mesh ? mesh->GetSubset(0) : nullptr;
    return batch ? batch->GetVertexCount() : 0;
}

int32_t cGuiLine::DrawnPrimitives() const {
    const cMesh* mesh = node ? node->GetMesh() : nullptr;
    const cMeshSubset* batch = mesh ? mesh->GetSubset(0) : nullptr;
    return batch ? batch->GetPrimitiveCount() : 0;
}
