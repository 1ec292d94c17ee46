#include "scene/Skined3dObject.h"

#include "core/math/MatrixAngles.h"
#include "render/RenderContext.h"
#include "scene/Camera.h"
#include "scene/anim/3dNodeAnimator.h"
#include "scene/resources/OptimizedMatrixAnimation.h"

c3dNode* cSkined3dObject::Clone(uint32_t, c3dNode* newParent) {
    auto* copy = new c3dNode(GetName());
    if (copy && newParent) copy->SetParent(newParent);
    return copy;
}

void cSkined3dObject::Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) {
    if (GetGroup() && context && context->camera) {
        cCamera* lodCamera = context->referenceCamera ? context->referenceCamera.Get() : context->camera.Get();
        lodValue = ComputeLodValue(lodCamera, GetWorldBoundingSphere());
    }
    c3dObject::Render(context, lodValue, dissolveValue, clipCode);
}

void cSkined3dObject::Animate(int32_t groupIndex, float time, bool recurse) {
    currentFrame = nullptr;
    if (auto* optimized = ClassCast<cOptimized3dNodeAnimator>(GetAnimator()); optimized && optimized->animation)
        currentFrame = optimized->animation->FindFrame(groupIndex, time);
    c3dNode::Animate(groupIndex, time, recurse);
}

void cSkined3dObject::SetBone(int32_t index, c3dNode* node, const cVector3& position, const cVector3& rotation,
                              float value) {
    if (index < 0 || index >= GetBoneCount()) return;
    Bone& bone = bones[static_cast<size_t>(index)];
    bone.node.Assign(node);
    bone.position = position;
    bone.rotation = rotation;
    bone.value = value;
}

void cSkined3dObject::ComputeBindMatrices() {
    for (Bone& bone : bones)
        if (bone.node)
            if (c3dNodeAnimator* animator = bone.node->GetAnimator()) {
                animator->defaultPosition = bone.position;
                animator->defaultRotation = bone.rotation;
            }
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone& bone = bones[i];
        if (!bone.node || bone.node->GetParent() != this) continue;
        InverseTransformFromAngles(bone.bind, bone.position, bone.rotation);
        ChainBind(bone.node.Get(), static_cast<int32_t>(i));
    }
}

void cSkined3dObject::ChainBind(c3dNode* boneNode, int32_t record) {
    for (c3dNode* child = boneNode->GetFirstChild(); child; child = child->GetNextSibling()) {
        for (size_t k = 0; k < bones.size(); ++k) {
            if (bones[k].node.Get() != child) continue;
            cMatrix4 local;
            InverseTransformFromAngles(local, bones[k].position, bones[k].rotation);
            bones[static_cast<size_t>(record)].bind.Multiply(local, bones[k].bind);
            ChainBind(child, static_cast<int32_t>(k));
            break;
        }
    }
}

bool cSkined3dObject::GetSkinMatrix(int32_t index, cMatrix4& out) {
    const Bone* bone = GetBone(index);
    if (!bone || !bone->node) return false;
    cMatrix4 boneWorld;
    bone->bind.Multiply(bone->node->WorldMatrix(), boneWorld);
    boneWorld.Multiply(GetInvWorldMatrix(), out);
    return true;
}
