#include "scene/resources/MeshResource.h"

#include "scene/3dObject.h"
#include "scene/MatrixIndexed3dObject.h"
#include "scene/ModelResource.h"
#include "scene/Skined3dObject.h"
#include "scene/resources/MeshReader.h"

cRenderMeshResource::cRenderMeshResource(cMesh* mesh, uint32_t slotValue) : mesh(mesh), slotValue(slotValue) {}

void cRenderMeshResource::ApplyToNode(cModelInstance& instance, const cModelNodeDesc& description, c3dNode* node,
                                      uint32_t flags) {
    cSceneResource::ApplyToNode(instance, description, node, flags);
    if (!mesh) return;
    cRefPtr<cMesh> shown;
    shown.Attach(mesh->Clone(flags));
    if (c3dObject* object = ClassCast<c3dObject>(node)) {
        object->SetMesh(static_cast<int32_t>(slotValue), shown.Get(), -1.0f, -1.0f);
        return;
    }
    if (!node) return;
    c3dNode* child = CreateNode(cString("Object"));
    if (!child) return;
    // The parent's tree holds the child's reference.
    child->SetParent(node);
    if (c3dObject* object = ClassCast<c3dObject>(child))
        object->SetMesh(static_cast<int32_t>(slotValue), shown.Get(), -1.0f, -1.0f);
}

c3dNode* cRenderMeshResource::CreateNode(const cString& name) {
    cNodeFactory* factory = GetNodeFactory();
    return factory ? factory->CreateNode(name) : nullptr;
}

cNodeFactory* cRenderMeshResource::GetNodeFactory() {
    return GetNodeFactory3dObject();
}

cNodeFactory* cSkinedMeshResource::GetNodeFactory() {
    return GetNodeFactorySkined3dObject();
}

cNodeFactory* cMatrixIndexedMeshResource::GetNodeFactory() {
    return GetNodeFactoryMatrixIndexed3dObject();
}

namespace {

template <class Resource> class cMeshFactory : public cResourceFactory {
public:
    explicit cMeshFactory(const char* key) : key(key) {}
    const char* GetTypeName() const override { return key; }
    cSceneResource* Create(cChunkNode& node) override {
        uint32_t slotValue = 0;
        cRefPtr<cMesh> mesh;
        mesh.Attach(ReadMeshBody(node, slotValue));
        if (!mesh) return nullptr;
        return new Resource(mesh.Get(), slotValue);
    }

private:
    const char* key;
};

template <class Node> class cObjectFactory : public cNodeFactory {
public:
    c3dNode* CreateNode(const cString& name) override { return new Node(name); }
};

} // namespace

cResourceFactory* GetRenderMeshResourceFactory() {
    static cMeshFactory<cRenderMeshResource> factory("Mesh");
    return &factory;
}

cResourceFactory* GetSkinedMeshResourceFactory() {
    static cMeshFactory<cSkinedMeshResource> factory("SkinedMesh");
    return &factory;
}

cResourceFactory* GetMatrixIndexedMeshResourceFactory() {
    static cMeshFactory<cMatrixIndexedMeshResource> factory("MatrixIndexedMesh");
    return &factory;
}

cNodeFactory* GetNodeFactory3dObject() {
    static cObjectFactory<c3dObject> factory;
    return &factory;
}

cNodeFactory* GetNodeFactorySkined3dObject() {
    static cObjectFactory<cSkined3dObject> factory;
    return &factory;
}

cNodeFactory* GetNodeFactoryMatrixIndexed3dObject() {
    static cObjectFactory<cMatrixIndexed3dObject> factory;
    return &factory;
}
