#include "environment/vegetation/TreeGroup.h"

#include "environment/terrain/Terrain.h"
#include "environment/vegetation/FoliageReader.h"
#include "environment/vegetation/TreeModel.h"
#include "render/Renderer.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"

namespace {

constexpr uint32_t kTreeManaged = 1;

} // namespace

const char* cTreeGroup::ShaderOf(uint32_t modelType) {
    switch (modelType) {
    case kLand:
        return "instanced.mshd";
    case kCoral:
        return "coral.mshd";
    case kSeaweed:
        return "seaweed.mshd";
    default:
        return nullptr;
    }
}

cTreeGroup::cTreeGroup(cTerrain* terrain, cTreeModel* model, cScene* scene, uint32_t modelType)
    : terrain(terrain), model(model), modelType(modelType), scene(scene) {
    model->AddGroup();
    cMesh* modelMesh = model->GetDrawable() ? model->GetDrawable()->GetMesh() : nullptr;
    if (modelMesh) modelStream.Assign(modelMesh->GetVertexStream(0));
}

cTreeGroup::~cTreeGroup() {
    root.reset();
    if (node) {
        if (!node->IsReleased()) node->Detach();
        node.Reset();
    }
    model->RemoveGroup();
}

cVector3 cTreeGroup::GroupOffset() const {
    c3dNode* groupNode = terrain->GetGroupNode();
    return groupNode ? groupNode->WorldMatrix().Translation() : cVector3{};
}

bool cTreeGroup::Load(cFoliageReader& reader, uint32_t count) {
    enabled = true;
    instanceCount = 0;
    root.reset();
    // A second block of the model replaces the first: its buffer goes.
    instances.Reset();
    if (mesh) mesh->ClearSubsets();
    const uint64_t bytes = static_cast<uint64_t>(count) * cTreeNode::kInstanceSize;
    if (bytes > reader.BytesLeft()) {
        reader.ReadBytes(nullptr, bytes);
        return false;
    }
    cRenderer* renderer = cRenderer::Instance();
    cRefPtr<cVertexFormat> format;
    if (renderer) format.Attach(renderer->GetVertexFormat(cString(kInstanceFormat)));
    if (format) instances.Attach(renderer->CreateVertexBuffer(count, kTreeManaged, format.Get()));
    uint8_t* target = instances ? instances->Lock(0) : nullptr;
    const bool read = reader.ReadBytes(target, bytes);
    if (instances) instances->Unlock();
    if (!read) {
        instances.Reset();
        return false;
    }
    if (instances) instances->SetStreamFrequency(cD3DVertexBuffer::kInstanceData);
    if (!node) CreateNode();
    if (mesh) mesh->SetVertexStream(1, instances.Get());

    cBoundingBox box;
    terrain->GetBounds(box);
    const cVector3 at = GroupOffset();
    auto tree = std::make_unique<cTreeNode>();
    if (!tree->Read(reader, box.min.x - at.x, box.min.z - at.z, box.max.x - at.x, box.max.z - at.z, count)) {
        instances.Reset();
        return false;
    }
    root = std::move(tree);
    instanceCount = count;
    return true;
}

void cTreeGroup::CreateNode() {
    node.Attach(new c3dObject(cString("TreeGroup")));
    node->AddRef(); // the reference of the tree it joins, given back by Detach
    if (c3dNode* groupNode = terrain->GetGroupNode()) {
        node->SetParent(groupNode);
        node->SetScene(groupNode->GetScene());
    }
    mesh.Attach(new cMesh);
    node->SetMesh(0, mesh.Get());
    if (const char* shader = ShaderOf(modelType)) material.Attach(CreateMaterialByName(cString(shader)));
    cRenderer* renderer = cRenderer::Instance();
    cRefPtr<cVertexFormat> instanceFormat;
    if (renderer) instanceFormat.Attach(renderer->GetVertexFormat(cString(kInstanceFormat)));
    if (renderer && modelStream && modelStream->GetFormat() && instanceFormat) {
        sVertexDeclarationKey key;
        key.formats[key.count++] = modelStream->GetFormat();
        key.formats[key.count++] = instanceFormat.Get();
        declaration.Attach(renderer->GetVertexDeclaration(key));
    }
    if (modelStream) modelStream->SetStreamFrequency(cD3DVertexBuffer::kIndexedData);
    mesh->SetVertexStream(0, modelStream.Get());
    mesh->SetVertexStream(1, instances.Get());
    cMesh* modelMesh = model->GetDrawable() ? model->GetDrawable()->GetMesh() : nullptr;
    if (modelMesh) mesh->SetIndexBuffer(modelMesh->GetIndexBuffer());
    cMaterial* modelMaterial = model->GetMaterial();
    if (material && modelMaterial && modelMaterial->GetTexture(0))
        material->SetTexture(0, modelMaterial->GetTexture(0));
}

void cTreeGroup::SetEnabled(bool on) {
    enabled = on;
    if (mesh) mesh->ClearSubsets();
}

void cTreeGroup::BuildDrawList(cCamera* camera) {
    if (!mesh || !camera) return;
    mesh->ClearSubsets();
    const int32_t pass = camera->GetPassIndex();
    const bool keep = pass == 2 || pass == 7;
    const float far = camera->GetFarPlane();
    const float near = camera->GetNearPlane();
    if (!keep) {
        camera->SetFarPlane(kReach);
        camera->SetNearPlane(0.01f);
    }
    if (root) {
        const cPlaneSet& frustum = camera->GetFrustum();
        cPlane planes[cPlaneSet::kMaxPlanes];
        const int32_t planeCount = frustum.GetCount();
        for (int32_t p = 0; p < planeCount; ++p)
            planes[p] = frustum.GetPlane(p);
        cTreeNode::sVisit visit;
        visit.planes = planes;
        visit.planeCount = planeCount;
        visit.offset = GroupOffset();
        visit.modelStream = modelStream.Get();
        visit.instances = instances.Get();
        visit.declaration = declaration.Get();
        visit.mesh = mesh.Get();
        visit.material = material.Get();
        visit.vertexTotal = model->GetVertexTotal();
        visit.triangleTotal = model->GetTriangleTotal();
        int32_t total = 0;
        root->Collect(visit, total);
    }
    if (!keep) {
        camera->SetFarPlane(far);
        camera->SetNearPlane(near);
    }
    if (!enabled) mesh->ClearSubsets();
}

void cTreeGroup::DrawDebugBoxes() const {
    if (root) root->DrawDebugBoxes(GroupOffset());
}
