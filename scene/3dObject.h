#pragma once
// The node that draws a mesh: every visible model part is one (or a skinned or matrix-indexed
// object derived from it). Per camera its Render decides whether the object is drawn at all
// (shadow-pass distance, frustum), how detailed (a level of detail from its projected size) and how
// opaque (the dissolve multiplied down the tree), hands the mesh to the render context and walks
// on to the children the camera's pass includes.
#include "core/RefCounted.h"
#include "core/pool/PoolAllocator.h"
#include "scene/3dNode.h"
#include "scene/Mesh.h"

class cCamera;

class c3dObject : public c3dNode, public cPooledObject<c3dObject, 32> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<c3dObject, 32>::operator new;
    using cPooledObject<c3dObject, 32>::operator delete;

    // The camera pass index of shadow drawing: objects beyond their shadow distance are skipped.
    static constexpr int32_t kShadowPass = 2;

    // A zero local sphere and box; no mesh.
    explicit c3dObject(const cString& name);
    ~c3dObject() override = default;

    // A new object of the same name: the node's copy, the mesh's Clone (shared unless flags has
    // cMesh::kCopyNew), the distances, the attached object (shared) and the local bounds.
    c3dNode* Clone(uint32_t flags, c3dNode* newParent) override;
    void Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) override;
    // The last per-camera decision before the mesh is queued; derived drawables narrow it.
    virtual bool IsVisibleFor(cCamera* camera, float lodValue) { return true; }

    bool HasMesh() const { return mesh.Get() != nullptr; }
    cMesh* GetMesh() const { return mesh.Get(); }
    // Counted assignment of the mesh; a distance of -1 keeps the current one. slotValue is what the
    // mesh resources pass along and is not used.
    void SetMesh(int32_t slotValue, cMesh* newMesh, float nearDistance = -1.0f, float farDistance = -1.0f);
    float GetLodNearDistance() const { return lodNear; }
    float GetLodFarDistance() const { return lodFar; }
    // An object owned together with the drawable (the skinned objects' data).
    void SetAttachedObject(cRefCounted* object) { attached.Assign(object); }
    cRefCounted* GetAttachedObject() const { return attached.Get(); }

    // The level of detail of a world sphere seen by the camera: 1 - scale x |r / max(z, 0.01)|
    // in [0, 1] of the sphere taken through the view-projection matrix (no division by w).
    static float ComputeLodValue(cCamera* camera, const cVector4& worldSphere);

private:
    cRefPtr<cRefCounted> attached;
    float lodNear = -1e10f;
    float lodFar = 1e10f;
    cRefPtr<cMesh> mesh;
};
