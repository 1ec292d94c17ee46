#include "environment/vegetation/TreeModel.h"

#include "render/Renderer.h"
#include "render/ShaderDefinition.h"
#include "render/Texture.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/ModelResource.h"
#include "scene/ResourceManager.h"

namespace {

// The node itself when drawable, else its first drawable child, else the first drawable found in
// each child's subtree in turn.
c3dObject* FindDrawable(c3dNode* node) {
    if (!node) return nullptr;
    if (auto* object = ClassCast<c3dObject>(node)) return object;
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        if (auto* object = ClassCast<c3dObject>(child)) return object;
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        if (c3dObject* found = FindDrawable(child)) return found;
    return nullptr;
}

} // namespace

cTreeModel::cTreeModel(const cString& modelName) : name(modelName) {
    if (cResourceManager* manager = GetResourceManager()) resource.Attach(manager->LoadResource(name));
    if (resource) instance.Attach(resource->Instantiate(0));
    drawable = instance ? FindDrawable(instance->GetRoot()) : nullptr;
    cMesh* mesh = drawable ? drawable->GetMesh() : nullptr;
    if (!mesh) return;
    if (const cMesh::LodRange* range = mesh->GetLodRange(0)) {
        firstSubset = range->first;
        lastSubset = range->last;
    } else {
        firstSubset = 0;
        lastSubset = mesh->GetSubsetCount() - 1;
    }
    for (int32_t i = firstSubset; i <= lastSubset; ++i)
        if (const cMeshSubset* subset = mesh->GetSubset(i)) {
            vertexTotal += subset->GetVertexCount();
            triangleTotal += subset->GetPrimitiveCount();
        }
    const cMeshSubset* first = mesh->GetSubset(firstSubset);
    const cMaterial* source = first ? first->GetMaterial() : nullptr;
    if (source && source->GetShaderDefinition()) shaderName = source->GetShaderDefinition()->GetName();
    if (source && source->GetTexture(0)) textureName = source->GetTexture(0)->GetName();
    if (shaderName.Length() == 0) return;
    material.Attach(CreateMaterialByName(shaderName));
    cRenderer* renderer = cRenderer::Instance();
    if (material && renderer && textureName.Length() > 0) {
        cRefPtr<cTexture> texture;
        texture.Attach(renderer->GetTexture(textureName));
        material->SetTexture(0, texture.Get());
    }
}

cTreeModel::~cTreeModel() {
    // The instance's tree belongs to no scene: its reference goes here.
    if (instance && instance->GetRoot() && !instance->GetRoot()->IsReleased()) instance->GetRoot()->Detach();
    material.Reset();
    instance.Reset();
    resource.Reset();
}
