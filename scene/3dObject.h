#pragma once
// Minimal: a node that holds a mesh; it lacks the drawing, the level-of-detail and distance tests
// and the bounds taken from the mesh.
//
// The drawable node of the scene graph: a node with the mesh it draws.
#include "scene/3dNode.h"
#include "scene/Mesh.h"

class c3dObject : public c3dNode {
    DECLARE_CLASS_INFO()

public:
    explicit c3dObject(const cString& name) : c3dNode(name) {}

    // A copy shares the mesh.
    c3dNode* Clone(uint32_t flags, c3dNode* newParent) override;

    bool HasMesh() const { return mesh.Get() != nullptr; }
    cMesh* GetMesh() const { return mesh.Get(); }
    void SetMesh(cMesh* newMesh) { mesh.Assign(newMesh); }

private:
    cRefPtr<cMesh> mesh;
};
