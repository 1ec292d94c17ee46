#include "environment/vegetation/BushGroup.h"

#include "environment/terrain/Terrain.h"
#include "environment/vegetation/BushGroupNode.h"
#include "environment/vegetation/FoliageManager.h"
#include "environment/vegetation/FoliageReader.h"
#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"

namespace {

constexpr uint32_t kManaged = 1;
// Cameras that keep their own far distance: the shadow cameras and the map views' scene camera.
bool KeepsFarPlane(int32_t pass) {
    return pass == 2 || pass == 7;
}

} // namespace

cBushGroup::cBushGroup(cTerrain* terrain, const cString& textureName1, const cString& textureName2, cScene* scene)
    : terrain(terrain), textureName1(textureName1), textureName2(textureName2), scene(scene) {}

cBushGroup::~cBushGroup() {
    ReleaseDrawObjects();
    if (node) {
        node->ForgetGroup();
        if (!node->IsReleased()) node->Detach();
        node.Reset();
    }
}

bool cBushGroup::Load(cFoliageReader& reader, uint32_t count, const cString& name1, const cString& name2) {
    enabled = true;
    textureName1 = name1;
    textureName2 = name2;
    bushCount = 0;
    root.reset();
    vertices.Reset();
    declaration.Reset();
    const uint64_t bytes = static_cast<uint64_t>(count) * kVerticesPerBush * kVertexSize;
    if (bytes > reader.BytesLeft()) {
        reader.ReadBytes(nullptr, bytes);
        return false;
    }
    const uint64_t vertexCount = static_cast<uint64_t>(count) * kVerticesPerBush;

    cRenderer* renderer = cRenderer::Instance();
    cRefPtr<cVertexFormat> format;
    if (renderer) format.Attach(renderer->GetVertexFormat(cString(kVertexFormat)));
    if (format)
        vertices.Attach(renderer->CreateVertexBuffer(static_cast<uint32_t>(vertexCount), kManaged, format.Get()));
    uint8_t* target = vertices ? vertices->Lock(0) : nullptr;
    const bool read = reader.ReadBytes(target, bytes);
    if (vertices) vertices->Unlock();
    if (!read) return false;
    if (format) declaration.Attach(renderer->CreateVertexDeclarationFor(cString(kVertexFormat)));
    if (!node) CreateNode();

    cBoundingBox box;
    terrain->GetBounds(box);
    const cVector3 centre{(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                          (box.min.z + box.max.z) * 0.5f};
    const cVector3 half{(box.max.x - box.min.x) * 0.5f, (box.max.y - box.min.y) * 0.5f, (box.max.z - box.min.z) * 0.5f};
    c3dNode* groupNode = terrain->GetGroupNode();
    const float offset = groupNode ? groupNode->WorldMatrix().Translation().y : 0.0f;
    auto tree = std::make_unique<cBushNode>();
    if (!tree->Read(reader, centre, half, offset, vertexCount)) {
        vertices.Reset();
        return false;
    }
    root = std::move(tree);
    bushCount = count;
    return true;
}

void cBushGroup::CreateNode() {
    // The traversal never culls the node as a whole (its bound flags stay clear): the group culls
    // per quadtree node.
    node.Attach(new cBushGroupNode(cString("BushGroup"), this));
    node->AddRef(); // the reference of the tree it joins, given back by Detach
    if (c3dNode* groupNode = terrain->GetGroupNode()) {
        node->SetParent(groupNode);
        node->SetScene(groupNode->GetScene());
    }
    lowResMaterial.Attach(CreateMaterialByName(cString("bush_lores.mshd")));
    fullMaterial.Attach(CreateMaterialByName(cString("bush.mshd")));
    cFoliageManager* manager = cFoliageManager::Instance();
    cTexture* diffuse = manager ? manager->GetBushAtlasTexture() : nullptr;
    cTexture* normal = manager ? manager->GetBushNormalAtlasTexture() : nullptr;
    for (cMaterial* material : {lowResMaterial.Get(), fullMaterial.Get()}) {
        if (!material) continue;
        if (diffuse) material->SetTexture(0, diffuse);
        if (normal) material->SetTexture(1, normal);
    }
    BindPipelineTexture();
    SetDiffuseFactor(diffuseFactor);
}

void cBushGroup::BindPipelineTexture() {
    // The low-resolution bushes read the pipeline's half-size depth in their third stage.
    cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance();
    if (!pipeline || !lowResMaterial) return;
    cTexture* halfSize = pipeline->GetHalfSizeTexture();
    if (halfSize && lowResMaterial->GetTexture(2) != halfSize) lowResMaterial->SetTexture(2, halfSize);
}

void cBushGroup::SetDiffuseFactor(float factor) {
    diffuseFactor = factor;
    if (lowResMaterial) lowResMaterial->SetConstantFloat("cDiffuseFactor", &diffuseFactor);
    if (fullMaterial) fullMaterial->SetConstantFloat("cDiffuseFactor", &diffuseFactor);
}

c3dObject* cBushGroup::BuildDrawObject(cCamera* camera) {
    if (!camera) return nullptr;
    cRefPtr<c3dObject> object;
    object.Attach(new c3dObject(cString("BushOjjekt")));
    const bool keepFar = KeepsFarPlane(camera->GetPassIndex());
    const float far = camera->GetFarPlane();
    cFoliageManager* manager = cFoliageManager::Instance();
    if (!keepFar && manager) camera->SetFarPlane(manager->GetRenderClip());

    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    object->SetMesh(0, mesh.Get(), -1.0f, -1.0f);
    mesh->SetVertexStream(0, vertices.Get());
    mesh->ClearSubsets();

    const cPlaneSet& frustum = camera->GetFrustum();
    cPlane planes[cPlaneSet::kMaxPlanes];
    const int32_t planeCount = frustum.GetCount();
    for (int32_t p = 0; p < planeCount; ++p) {
        planes[p] = frustum.GetPlane(p);
        planes[p].distance -= kCullMargin;
    }
    if (root) {
        cBushNode::sVisit visit;
        visit.planes = planes;
        visit.planeCount = planeCount;
        visit.vertices = vertices.Get();
        visit.mesh = mesh.Get();
        visit.lowResMaterial = lowResMaterial.Get();
        visit.fullMaterial = fullMaterial.Get();
        visit.eye = camera->WorldMatrix().Translation();
        visit.declaration = declaration.Get();
        visit.lowResDistance = manager ? manager->GetLowResDistance() : 0.0f;
        int32_t total = 0;
        root->Collect(visit, total);
    }
    if (!enabled) mesh->ClearSubsets();
    if (node) object->SetWorldMatrix(node->WorldMatrix());
    {
        std::lock_guard<std::mutex> guard(drawLock);
        drawObjects.push_back(object);
    }
    if (!keepFar && manager) camera->SetFarPlane(far);
    return object.Get();
}

void cBushGroup::ReleaseDrawObjects() {
    std::lock_guard<std::mutex> guard(drawLock);
    drawObjects.clear();
}

size_t cBushGroup::GetDrawObjectCount() {
    std::lock_guard<std::mutex> guard(drawLock);
    return drawObjects.size();
}

void cBushGroup::DrawDebugBoxes() const {
    if (root) root->DrawDebugBoxes();
}
