#include "scene/MatrixIndexed3dObject.h"

c3dNode* cMatrixIndexed3dObject::Clone(uint32_t flags, c3dNode* newParent) {
    auto* copy = new cMatrixIndexed3dObject(GetName());
    if (!copy) return nullptr;
    CopyTo(copy, flags, newParent);
    // The bones are found by name under the new parent: groups copy their matrix-indexed children
    // after the others, so the copied bones exist by now.
    copy->SetBoneNodeCount(GetBoneNodeCount());
    for (int32_t j = 0; j < GetBoneNodeCount(); ++j)
        if (c3dNode* bone = GetBoneNode(j); bone && newParent)
            copy->SetBoneNode(j, newParent->FindChild(bone->GetName(), true));
    if (cMesh* mesh = GetMesh()) {
        cRefPtr<cMesh> cloned;
        cloned.Attach(mesh->Clone(flags));
        copy->SetMesh(0, cloned.Get(), GetLodNearDistance(), GetLodFarDistance());
    }
    copy->SetBoundingSphere(GetLocalBoundingSphere());
    return copy;
}
