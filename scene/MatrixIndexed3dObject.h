#pragma once
// A drawable whose vertices each follow one node: the mesh's weight-map names choose the nodes
// (bound by name when the model is instantiated) and every vertex's blend index selects one of
// them, whose world matrix then places the vertex rigidly.
#include "core/pool/PoolAllocator.h"
#include "scene/3dObject.h"

#include <vector>

class cMatrixIndexed3dObject : public c3dObject, public cPooledObject<cMatrixIndexed3dObject, 32> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cMatrixIndexed3dObject, 32>::operator new;
    using cPooledObject<cMatrixIndexed3dObject, 32>::operator delete;

    explicit cMatrixIndexed3dObject(const cString& name) : c3dObject(name) {}

    // A full copy whose bone nodes are the nodes of the same names under newParent's tree.
    c3dNode* Clone(uint32_t flags, c3dNode* newParent) override;

    // New entries are none; the nodes are not counted.
    void SetBoneNodeCount(int32_t count) { boneNodes.resize(static_cast<size_t>(count < 0 ? 0 : count), nullptr); }
    void SetBoneNode(int32_t index, c3dNode* node) {
        if (index >= 0 && index < GetBoneNodeCount()) boneNodes[static_cast<size_t>(index)] = node;
    }
    int32_t GetBoneNodeCount() const { return static_cast<int32_t>(boneNodes.size()); }
    c3dNode* GetBoneNode(int32_t index) const {
        return index >= 0 && index < GetBoneNodeCount() ? boneNodes[static_cast<size_t>(index)] : nullptr;
    }

private:
    std::vector<c3dNode*> boneNodes;
};
