#include "environment/Effect.h"

#include "app/EffectRegistry.h"
#include "core/thread/JobBatch.h"
#include "scene/3dNode.h"

cEffect::cEffect() {
    GetEffectRegistry()->Add(this);
}

void cEffect::Release() {
    if (--refCount > 0) return;
    cJobBatch* batch = cJobBatch::Instance();
    if (batch && batch->IsBatchRunning())
        GetEffectRegistry()->DeferDelete(this);
    else
        delete this;
}

void cEffect::SetLocalMatrix(const cMatrix4& matrix) {
    localMatrix = matrix;
    if (c3dNode* node = attachedNode.Get())
        matrix.Multiply(node->WorldMatrix(), worldMatrix);
    else
        worldMatrix = matrix;
}

void cEffect::SetAttachedNode(c3dNode* node) {
    attachedNode.Assign(node);
    SetLocalMatrix(localMatrix);
}

void cEffect::SetPosition(const cVector3& point) {
    cMatrix4 matrix = localMatrix;
    matrix.SetTranslation(point);
    SetLocalMatrix(matrix);
}
