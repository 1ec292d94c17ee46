#include "scene/Group.h"

#include "render/RenderContext.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/MatrixIndexed3dObject.h"

#include <cmath>

cGroup::cGroup(const cString& name) : c3dNode(name) {
    localSphere = {0.0f, 0.0f, 0.0f, 1e10f};
    boundFlags |= 0x2u;
}

cGroup::~cGroup() {
    ForgetMembers();
}

void cGroup::AddMember(c3dNode* node) {
    if (!node || node->group == this) return;
    members.push_back(node);
    node->group = this;
}

bool cGroup::RemoveMember(c3dNode* node) {
    if (!node || node->group != this) return false;
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i] == node) {
            members[i] = members.back();
            members.pop_back();
            break;
        }
    node->group = nullptr;
    return true;
}

c3dNode* cGroup::Clone(uint32_t flags, c3dNode* newParent) {
    // The matrix-indexed children bind their bones by name under the copied root: they are copied
    // after their siblings. With no other child the remainder is simply empty.
    std::vector<c3dNode*> indexed;
    for (c3dNode* child = GetFirstChild(); child; child = child->GetNextSibling())
        if (child->IsKindOf(cMatrixIndexed3dObject::StaticClassId())) indexed.push_back(child);
    if (!indexed.empty()) {
        // New children go to the head of the list, so the others are relinked first in reverse, and
        // the indexed ones before them in their order: the list reads others, then the indexed ones
        // reversed.
        std::vector<c3dNode*> others;
        for (c3dNode* child = GetFirstChild(); child; child = child->GetNextSibling())
            if (!child->IsKindOf(cMatrixIndexed3dObject::StaticClassId())) others.push_back(child);
        std::vector<c3dNode*> order = others;
        order.insert(order.end(), indexed.rbegin(), indexed.rend());
        for (c3dNode* child : order)
            RemoveChild(child);
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            AddChild(*it);
    }
    auto* copy = new cGroup(GetName());
    if (!copy) return nullptr;
    CopyTo(copy, flags, newParent);
    copy->autoBounds = autoBounds;
    return copy;
}

void cGroup::ReleaseTree() {
    ForgetMembers();
    c3dNode::ReleaseTree();
}

void cGroup::SetGroup(cGroup* newGroup) {
    if (group) group->RemoveMember(this);
    group = nullptr;
    if (newGroup && newGroup != this) newGroup->AddMember(this);
}

void cGroup::ForgetChildren() {
    c3dNode::ForgetChildren();
    ForgetMembers();
}

void cGroup::InvalidateWorldBounds() {
    boundFlags &= ~kWorldSphereValid;
}

void cGroup::MergeSphere(cVector4& a, const cVector4& b) {
    const cVector3 delta{b.x - a.x, b.y - a.y, b.z - a.z};
    const float d = delta.Length();
    const cVector3 u = d > 0.0f ? delta * (1.0f / d) : cVector3{};
    if (a.w >= b.w + d) return;
    if (b.w >= d + a.w) {
        a = b;
        return;
    }
    const float radius = (a.w + d + b.w) * 0.5f;
    const float move = radius - a.w;
    a = {a.x + u.x * move, a.y + u.y * move, a.z + u.z * move, radius};
}

void cGroup::DeriveMemberSphere() {
    worldSphere = {0.0f, 0.0f, 0.0f, 1e10f};
    bool started = false;
    for (c3dNode* member : members) {
        if (!started) {
            if (!(member->BoundFlags() & kBoundsInUse)) continue;
            worldSphere = member->GetWorldBoundingSphere();
            started = true;
            continue;
        }
        MergeSphere(worldSphere, member->GetWorldBoundingSphere());
    }
    boundFlags |= kWorldSphereValid;
}

void cGroup::ComputeBounds() {
    autoBounds = true;
    DeriveMemberSphere();
}

const cVector4& cGroup::GetWorldBoundingSphere() {
    if (boundFlags & kWorldSphereValid) return worldSphere;
    if (autoBounds) {
        DeriveMemberSphere();
        return worldSphere;
    }
    return c3dNode::GetWorldBoundingSphere();
}

void cGroup::SetGroupBoundingSphere(const cVector4& sphere) {
    localSphere = sphere;
    autoBounds = false;
    boundFlags &= ~kWorldSphereValid;
}

void cGroup::SetGroupBoundingBox(const cBoundingBox& box) {
    localBox = box;
    autoBounds = false;
    boundFlags &= ~kWorldSphereValid;
}

void cGroup::Render(cRenderContext* context, float, float dissolveValue, int32_t clipCode) {
    cCamera* camera = context ? context->camera.Get() : nullptr;
    if (!camera || !(GetDissolve() > 0.0f)) return;
    if ((clipCode & 0x555) != 0x555 && (BoundFlags() & kBoundsInUse))
        if (camera->TestSphere(GetWorldBoundingSphere()) == 0xAAA) return;
    cCamera* lodCamera = context->referenceCamera ? context->referenceCamera.Get() : camera;
    const float factor = c3dObject::ComputeLodValue(lodCamera, GetWorldBoundingSphere());
    if (!(threshold > factor)) return;
    const uint32_t passMask = camera->GetCameraPassMask();
    for (c3dNode* child = GetFirstChild(); child; child = child->GetNextSibling())
        if (child->GetPassMask() & passMask) child->Render(context, factor, dissolveValue * GetDissolve(), clipCode);
}

void cGroup::ForgetMembers() {
    while (!members.empty()) {
        members.back()->group = nullptr;
        members.pop_back();
    }
}
