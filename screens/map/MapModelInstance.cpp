#include "screens/map/MapModelInstance.h"

#include "core/classes/ClassInfo.h"
#include "render/Material.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/ModelResource.h"

#include <cstring>

cMaterial* FindSubsetMaterialByShaderName(c3dObject* object, const char* text) {
    cMesh* mesh = object ? object->GetMesh() : nullptr;
    if (!mesh || !text) return nullptr;
    for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i) {
        cMaterial* material = mesh->GetSubset(i) ? mesh->GetSubset(i)->GetMaterial() : nullptr;
        const cShaderDefinition* definition = material ? material->GetShaderDefinition() : nullptr;
        if (definition && std::strstr(definition->GetName().CStr(), text)) return material;
    }
    return nullptr;
}

bool CreateMapModelNode(cModelResource* model, cScene* scene, cRefPtr<cModelInstance>& instance, c3dNode*& root,
                        c3dObject*& object, cMaterial*& material, float* alpha) {
    instance.Reset();
    root = nullptr;
    object = nullptr;
    material = nullptr;
    if (!model) return false;
    instance.Attach(model->Instantiate(6, 1.0f));
    root = instance ? instance->GetRoot() : nullptr;
    if (!root) return false;
    // The instance's tree holds its nodes; the scene links the root.
    if (scene) root->SetScene(scene);
    object = ClassCast<c3dObject>(root);
    if (!object) object = root->GetFirstChild() ? ClassCast<c3dObject>(root->GetFirstChild()) : nullptr;
    material = FindSubsetMaterialByShaderName(object, alpha ? "alphablend" : "mapmodel");
    if (material && alpha) material->SetConstantFloat("cAlpha", alpha);
    return true;
}

void ReleaseMapModelNode(cRefPtr<cModelInstance>& instance, c3dNode*& root) {
    if (root && !root->IsReleased()) root->Detach();
    root = nullptr;
    instance.Reset();
}

void SetMapMaterialColour(cMaterial* material, const float rgba[4]) {
    if (!material) return;
    cMaterialColors colours = *material->GetColorBlock();
    std::memcpy(colours.diffuse, rgba, sizeof colours.diffuse);
    material->SetColorBlock(colours);
}

MapModelInstance::MapModelInstance(cScene* scene, cModelResource* model, const float colour[4], bool withAlpha) {
    CreateMapModelNode(model, scene, instance, root, object, material, withAlpha ? &alpha : nullptr);
    SetMapMaterialColour(material, colour);
}

MapModelInstance::~MapModelInstance() {
    ReleaseMapModelNode(instance, root);
}
