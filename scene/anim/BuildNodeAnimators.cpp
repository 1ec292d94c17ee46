#include "scene/anim/BuildNodeAnimators.h"

#include "core/math/MatrixAngles.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/Camera.h"
#include "scene/MatrixIndexed3dObject.h"
#include "scene/ModelResource.h"
#include "scene/Skined3dObject.h"
#include "scene/anim/3dNodeAnimator.h"
#include "scene/anim/AnimGroupTable.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"
#include "scene/resources/CameraResource.h"
#include "scene/resources/MeshResource.h"
#include "scene/resources/OptimizedMatrixAnimation.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kDeclUsageBlendIndices = 2;

void BindBones(cModelInstance& instance, cSkined3dObject& object) {
    const auto& bonePairs = instance.PairsOfClass(cBoneResource::StaticClassId());
    std::vector<const cModelInstance::Pair*> below;
    for (const cModelInstance::Pair& pair : bonePairs)
        if (pair.node && c3dNode::IsAncestor(pair.node, &object)) below.push_back(&pair);
    object.SetBoneCount(static_cast<int32_t>(below.size()));
    const cMesh* mesh = object.GetMesh();
    if (mesh) {
        const std::vector<cString>& names = mesh->GetNames();
        std::vector<bool> set(names.size(), false);
        for (const cModelInstance::Pair* pair : below) {
            const auto* bone = static_cast<const cBoneResource*>(pair->resource);
            for (size_t k = 0; k < names.size(); ++k) {
                if (set[k] || names[k].Length() != bone->GetName().Length() ||
                    !names[k].EqualsNoCaseStr(bone->GetName()))
                    continue;
                set[k] = true;
                // A record past the table is skipped by SetBone.
                object.SetBone(static_cast<int32_t>(k), pair->node, bone->GetPosition(), bone->GetRotation(),
                               bone->GetValue());
            }
        }
    }
    object.ComputeBindMatrices();
}

} // namespace

void BuildNodeAnimators(cModelInstance& instance) {
    cModelResource* model = instance.GetModel();
    const auto& matrixPairs = instance.PairsOfClass(cOptimizedMatrixAnimation::StaticClassId());
    if (!matrixPairs.empty()) {
        cRefPtr<cAnimGroupTable> table;
        table.Attach(new cAnimGroupTable());
        for (const cModelInstance::Pair& pair : matrixPairs)
            static_cast<cOptimizedMatrixAnimation*>(pair.resource)->AddGroupNames(*table);
        for (c3dNode* node : instance.Nodes()) {
            if (!node) continue;
            cRefPtr<cOptimized3dNodeAnimator> animator;
            animator.Attach(new cOptimized3dNodeAnimator());
            animator->enabled = !node->IsKindOf(cSkined3dObject::StaticClassId());
            for (const cModelInstance::Pair& pair : matrixPairs)
                if (pair.node == node) {
                    animator->animation = static_cast<cOptimizedMatrixAnimation*>(pair.resource);
                    break;
                }
            animator->SetGroupTable(table.Get());
            animator->SetOwner(model);
            node->SetAnimator(animator.Get());
        }
    }

    const auto& animationPairs = instance.PairsOfClass(cAnimationResource::StaticClassId());
    if (!animationPairs.empty()) {
        cRefPtr<cAnimGroupTable> table;
        table.Attach(new cAnimGroupTable());
        for (const cModelInstance::Pair& pair : animationPairs)
            static_cast<cAnimationResource*>(pair.resource)->RegisterGroups(*table);
        for (c3dNode* node : instance.Nodes()) {
            if (!node) continue;
            cRefPtr<c3dNodeAnimator> animator;
            animator.Attach(new c3dNodeAnimator());
            animator->SetTrackCount(table->GroupCount());
            animator->SetGroupTable(table.Get());
            animator->SetOwner(model);
            for (const cModelInstance::Pair& pair : animationPairs) {
                if (pair.node != node) continue;
                const auto* resource = static_cast<cAnimationResource*>(pair.resource);
                for (int32_t t = 0; t < resource->GetTrackCount(); ++t) {
                    cAnimTrack* track = resource->GetTrack(t);
                    animator->SetTrack(table->Find(track->GetName()), track);
                }
            }
            node->SetAnimator(animator.Get());
        }
        for (c3dNode* node : instance.Nodes()) {
            if (!node) continue;
            if (cSkined3dObject* skinned = ClassCast<cSkined3dObject>(node)) {
                BindBones(instance, *skinned);
            } else if (c3dNodeAnimator* animator = node->GetAnimator()) {
                animator->defaultPosition = node->GetLocalMatrix().Translation();
                animator->defaultRotation = MatrixToYawPitchRoll(node->GetLocalMatrix());
            }
        }
    }

    for (c3dNode* node : instance.Nodes())
        if (node && node->GetAnimator()) node->GetAnimator()->UpdateGroupLengths();

    for (const cModelInstance::Pair& pair : instance.PairsOfClass(cCameraResource::StaticClassId())) {
        cCamera* camera = ClassCast<cCamera>(pair.node);
        if (!camera) continue;
        const auto* resource = static_cast<const cCameraResource*>(pair.resource);
        if (resource->targetName.Length() > 0)
            if (c3dNode* target = instance.FindNodeByName(resource->targetName)) camera->SetTargetNode(target);
        // A zoom of 0 keeps the default field of view.
        if (resource->fieldOfView > 0.0f) camera->SetFov(resource->fieldOfView);
        camera->SetAspect(resource->aspect);
    }
}

void ComputeBoneBounds(cModelInstance& instance) {
    for (const cModelInstance::Pair& pair : instance.PairsOfClass(cMatrixIndexedMeshResource::StaticClassId())) {
        cMatrixIndexed3dObject* object = ClassCast<cMatrixIndexed3dObject>(pair.node);
        cMesh* mesh = object ? object->GetMesh() : nullptr;
        if (!mesh) continue;
        const std::vector<cString>& names = mesh->GetNames();
        const int32_t boneCount = static_cast<int32_t>(names.size());
        object->SetBoneNodeCount(boneCount);
        for (int32_t j = 0; j < boneCount; ++j) {
            c3dNode* bone = instance.FindNodeByName(names[static_cast<size_t>(j)]);
            if (!bone) continue;
            object->SetBoneNode(j, bone);
            if (!ClassCast<c3dObject>(bone)) bone->SetBoundingBox({{1e10f, 1e10f, 1e10f}, {-1e10f, -1e10f, -1e10f}});
        }
        for (int32_t s = 0; s < mesh->GetStreamCount(); ++s) {
            cD3DVertexBuffer* stream = mesh->GetVertexStream(s);
            cVertexFormat* format = stream ? stream->GetFormat() : nullptr;
            if (!format || !format->HasElement(kDeclUsageBlendIndices, 0)) continue;
            const int32_t blendOffset = format->GetElementOffset(kDeclUsageBlendIndices, 0);
            const int32_t blendType = format->GetElementType(kDeclUsageBlendIndices, 0);
            const int32_t positionOffset = format->GetElementOffset(kDeclUsagePosition, 0);
            if (positionOffset < 0) continue;
            const uint8_t* data = stream->Lock(0, 0, true);
            if (!data) {
                stream->Unlock();
                continue;
            }
            cVertexElementView view;
            view.data = data;
            view.stride = static_cast<int32_t>(stream->GetStride());
            view.offset = positionOffset;
            view.type = format->GetElementType(kDeclUsagePosition, 0);
            view.element = format->FindElement(kDeclUsagePosition, 0);
            view.table = stream->RecordCount() > view.element ? stream->GetRecord(0) : nullptr;
            // Plain positions are read as three floats.
            if (!view.table && view.type != kDeclTypeFloat3 && view.type != kDeclTypeFloat4) {
                stream->Unlock();
                continue;
            }
            for (uint32_t v = 0; v < stream->GetVertexCount(); ++v) {
                const uint8_t* vertex = data + static_cast<size_t>(v) * static_cast<size_t>(view.stride);
                float first = -1.0f;
                if (blendType == kDeclTypeUByte4 || blendType == kDeclTypeD3dColor) {
                    first = vertex[blendOffset];
                } else {
                    std::memcpy(&first, vertex + blendOffset, sizeof(float));
                }
                // An index that is no bone (negative, NaN, past the table, unbound) moves nothing.
                if (!(first >= 0.0f) || first >= static_cast<float>(boneCount)) continue;
                c3dNode* bone = object->GetBoneNode(static_cast<int32_t>(first));
                if (!bone) continue;
                cBoundingBox box = bone->GetLocalBoundingBox();
                box.AddPoint(cMesh::GetVertexVector(view, static_cast<int32_t>(v)));
                bone->SetBoundingBox(box);
            }
            stream->Unlock();
        }
    }
}
