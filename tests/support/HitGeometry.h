#pragma once
// Hit geometry for tests: a geometry mesh of one square wall, written as a real "GeomMesh" chunk
// and read back by the mesh reader, and a model resource whose named nodes carry such meshes, so
// that a unit's entity model has volumes that segment and sphere tests meet.
#include "core/RefCounted.h"
#include "scene/3dNode.h"
#include "scene/resources/GeomMesh.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "support/ModelChunks.h"

#include <string>
#include <vector>

// A geometry mesh of one square wall in the plane x = at, covering y and z in [-1, 1], its one part
// of the named zone.
inline cRefPtr<MGeomMesh> WallMesh(float at, const char* zone = "body") {
    cModelChunkFile file(7);
    file.Begin("GeomMesh");
    file.Int(1);
    file.String(zone);
    file.Int(1);
    file.Int(4);
    for (const cVector3& v : {cVector3{at, -1, -1}, cVector3{at, 1, -1}, cVector3{at, 1, 1}, cVector3{at, -1, 1}})
        file.Floats({v.x, v.y, v.z});
    file.Int(0);
    file.Int(2);
    const int32_t triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& t : triangles) {
        file.Int(0);
        file.Int(99);
        file.Int(t[0]);
        file.Int(t[1]);
        file.Int(t[2]);
        file.Int(1);
        file.Int(2);
        file.Int(3);
    }
    file.End();
    cOpenedModelChunk chunk(file.Bytes());
    cRefPtr<MGeomMesh> mesh;
    if (chunk.Object()) mesh.Attach(MGeomMesh::Create(*chunk.Object()));
    return mesh;
}

// A model resource: a root with the named children (each one level down).
struct TestModelTree {
    explicit TestModelTree(const std::vector<std::string>& names) {
        instance.Attach(new cSceneGeometryInstance());
        instance->SetRootNode(root);
        for (const std::string& name : names)
            nodes.push_back(new c3dNode(cString(name.c_str())));
        // Children are linked at the head: add them backwards to keep the names' order.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            root->AddChild(*it);
    }
    ~TestModelTree() {
        instance.Reset();
        root->Detach();
    }
    c3dNode* Node(const std::string& name) const {
        for (c3dNode* node : nodes)
            if (std::string(node->GetName().CStr()) == name) return node;
        return nullptr;
    }
    void AddGeometry(const cRefPtr<MGeomMesh>& mesh, c3dNode* node) { instance->AddObject(mesh.Get(), node); }

    cRefPtr<cSceneGeometryInstance> instance;
    // The tree holds the children; Detach releases it.
    c3dNode* root = new c3dNode(cString("root"));
    std::vector<c3dNode*> nodes;
};
