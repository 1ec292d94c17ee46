#include "scene/3dObject.h"

#include "core/math/Matrix4.h"
#include "render/RenderContext.h"
#include "scene/Camera.h"

#include <algorithm>
#include <cmath>

c3dObject::c3dObject(const cString& name) : c3dNode(name) {
    localSphere = {0.0f, 0.0f, 0.0f, 0.0f};
    localBox = cBoundingBox{{-0.0f, -0.0f, -0.0f}, {0.0f, 0.0f, 0.0f}};
}

c3dNode* c3dObject::Clone(uint32_t flags, c3dNode* newParent) {
    auto* copy = new c3dObject(GetName());
    if (!copy) return nullptr;
    CopyTo(copy, flags, newParent);
    if (mesh) {
        cRefPtr<cMesh> cloned;
        cloned.Attach(mesh->Clone(flags));
        copy->SetMesh(0, cloned.Get(), lodNear, lodFar);
    }
    copy->attached = attached;
    copy->localSphere = localSphere;
    copy->localBox = localBox;
    return copy;
}

void c3dObject::SetMesh(int32_t, cMesh* newMesh, float nearDistance, float farDistance) {
    mesh.Assign(newMesh);
    if (nearDistance != -1.0f) lodNear = nearDistance;
    if (farDistance != -1.0f) lodFar = farDistance;
}

float c3dObject::ComputeLodValue(cCamera* camera, const cVector4& worldSphere) {
    const cMatrix4& viewProj = camera->GetViewProjMatrix();
    // Only the centre's clip z is read: every object of every walk comes through here (the four
    // shadow splits each ask again), so the other three columns are not computed.
    const auto& m = viewProj.m;
    const float centreZ = worldSphere.x * m[0][2] + worldSphere.y * m[1][2] + worldSphere.z * m[2][2] + m[3][2];
    const float largest = std::max(
        {viewProj.Axis(0).LengthSquared(), viewProj.Axis(1).LengthSquared(), viewProj.Axis(2).LengthSquared()});
    const float radius = worldSphere.w * std::sqrt(largest);
    const float q = std::fabs(radius / std::max(centreZ, 0.01f));
    return std::clamp(1.0f - camera->GetLodScale() * q, 0.0f, 1.0f);
}

void c3dObject::Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) {
    cCamera* camera = context ? context->camera.Get() : nullptr;
    if (!camera || !(GetDissolve() > 0.0f)) return;
    if (camera->GetPassIndex() == kShadowPass) {
        // Squared distances: no square root for each object of each shadow split.
        const cVector3 offset = camera->WorldMatrix().Translation() - WorldMatrix().Translation();
        const float reach = GetShadowDistance();
        if (reach < 0.0f || offset.LengthSquared() > reach * reach) return;
    }
    int32_t code = clipCode;
    if ((clipCode & 0x555) != 0x555 && (BoundFlags() & kBoundsInUse))
        code = camera->TestSphere(GetWorldBoundingSphere());
    if (code != 0xAAA) {
        float lod = lodValue;
        if (!GetGroup()) {
            cCamera* lodCamera = context->referenceCamera ? context->referenceCamera.Get() : camera;
            lod = ComputeLodValue(lodCamera, GetWorldBoundingSphere());
        }
        if (mesh && IsVisibleFor(camera, lod)) mesh->Render(context, this, lod, GetDissolve() * dissolveValue, code);
    }
    const uint32_t passMask = camera->GetCameraPassMask();
    for (c3dNode* child = GetFirstChild(); child; child = child->GetNextSibling())
        if (child->GetPassMask() & passMask) child->Render(context, lodValue, dissolveValue * GetDissolve(), clipCode);
}
