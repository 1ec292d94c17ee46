#include "scene/3dNode.h"
#include "scene/3dObject.h"

#include "scene/Group.h"
#include "scene/NodeMatrices.h"
#include "scene/Scene.h"
#include "scene/SceneClasses.h"
#include "scene/anim/3dNodeAnimator.h"
#include "scene/anim/AnimGroupTable.h"
#include "scene/lights/LightSet.h"
#include "scene/lights/PointLight.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool SameName(const cString& a, const cString& b) {
    return a.Length() == b.Length() && a.EqualsNoCaseStr(b);
}

} // namespace

c3dNode::c3dNode(const cString& name) : name(name) {}

c3dNode::~c3dNode() {
    // The point lights keep pointers to the nodes they reach: they must forget this one before its
    // memory goes back to the pool.
    for (cPointLight* light : affectingLights)
        light->RemoveAffectedNode(this);
    affectingLights.clear();
    if (group) {
        group->RemoveMember(this);
        group = nullptr;
    }
    SetParent(nullptr);
    if (scene && !parent) scene->RemoveRoot(this);
    RemoveLightSet(lightSet, true);
    // Children still linked would keep a parent pointer into freed memory: they become orphans.
    while (firstChild) {
        c3dNode* child = firstChild;
        firstChild = child->nextSibling;
        child->parent = nullptr;
        child->prevSibling = child->nextSibling = nullptr;
        child->SetScene(nullptr);
    }
    childCount = 0;
    scene = nullptr;
    ReleaseRef(animator);
}

c3dNode* c3dNode::Clone(uint32_t flags, c3dNode* newParent) {
    c3dNode* copy = new c3dNode(name);
    if (copy) CopyTo(copy, flags, newParent);
    return copy;
}

void c3dNode::ReleaseTree() {
    for (cPointLight* light : affectingLights)
        light->RemoveAffectedNode(this);
    affectingLights.clear();
    while (firstChild) {
        c3dNode* child = firstChild;
        firstChild = child->nextSibling;
        if (firstChild) firstChild->prevSibling = nullptr;
        child->parent = nullptr;
        child->nextSibling = nullptr;
        child->prevSibling = nullptr;
        --childCount;
        child->ReleaseTree();
    }
    childCount = 0;
    // Released while still linked (a caller that skipped Detach): leave the list properly rather
    // than leave it pointing at a node that may be about to die.
    if (parent)
        parent->RemoveChild(this);
    else if (scene)
        scene->RemoveRoot(this);
    if (!released) {
        scene = nullptr;
        parent = nullptr;
        firstChild = nullptr;
        nextSibling = prevSibling = nullptr;
        released = true;
        if (group) {
            group->RemoveMember(this);
            group = nullptr;
        }
    }
    Release();
}

void c3dNode::SetGroup(cGroup* newGroup) {
    if (group) group->RemoveMember(this);
    group = nullptr;
    // Joining sets the member: AddMember skips a node that already names the group.
    if (newGroup) newGroup->AddMember(this);
    for (c3dNode* child = firstChild; child; child = child->nextSibling)
        child->SetGroup(newGroup);
}

void c3dNode::ClearGroup() {
    if (group) group->RemoveMember(this);
    group = nullptr;
    for (c3dNode* child = firstChild; child; child = child->nextSibling)
        child->ClearGroup();
}

void c3dNode::Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) {
    if (!(dissolve > 0.0f)) return;
    for (c3dNode* child = firstChild; child; child = child->nextSibling)
        child->Render(context, lodValue, dissolveValue * dissolve, clipCode);
}

void c3dNode::Animate(int32_t groupIndex, float time, bool recurse) {
    if (animator) {
        cMatrix4 sampled;
        if (animator->SampleMatrix(sampled, groupIndex, time)) SetLocalMatrix(sampled);
        float value = 0.0f;
        if (animator->SampleChannel(value, groupIndex, kVisibilityChannel, time))
            dissolve = std::clamp(1.0f - value, 0.0f, 1.0f);
    }
    if (animateChildren && recurse)
        for (c3dNode* child = firstChild; child; child = child->nextSibling)
            child->Animate(groupIndex, time, recurse);
}

void c3dNode::ForgetChildren() {
    for (c3dNode* child = firstChild; child; child = child->nextSibling)
        child->parent = nullptr;
    firstChild = nullptr;
    childCount = 0;
}

void c3dNode::SetPosition(const cVector3& position) {
    cMatrix4 local = localMatrix;
    local.SetTranslation(position);
    SetLocalMatrix(local);
}

void c3dNode::SetWorldPosition(const cVector3& position) {
    // Only the translation changes: the orientation must be the current one, not a stale cache.
    cMatrix4 world = WorldMatrix();
    world.SetTranslation(position);
    SetWorldMatrix(world);
}

void c3dNode::SetWorldMatrix(const cMatrix4& matrix) {
    worldMatrix = matrix;
    if (group) group->InvalidateBounds();
    SetLocalFromWorld();
    InvalidateChildrenWorld(this);
    InvalidateWorldBounds();
    matrixFlags = kWorldValid;
}

void c3dNode::SetLocalMatrix(const cMatrix4& matrix) {
    localMatrix = matrix;
    if (!(matrixFlags & (kWorldValid | kInverseValid))) return;
    boundFlags &= ~kWorldSphereValid;
    matrixFlags = 0;
    if (group) group->InvalidateBounds();
    if (firstChild) InvalidateChildrenWorld(this);
}

void c3dNode::InvalidateBounds() {
    boundFlags &= ~0x3Cu;
    if (group) group->InvalidateBounds();
}

void c3dNode::InvalidateWorldBounds() {
    boundFlags &= ~kWorldSphereValid;
    if (group) group->InvalidateBounds();
}

const cVector4& c3dNode::GetWorldBoundingSphere() {
    if (!(boundFlags & kWorldSphereValid)) {
        const cMatrix4& world = WorldMatrix();
        cVector3 centre;
        TransformPoint(centre, {localSphere.x, localSphere.y, localSphere.z}, world);
        float largest = 0.0f;
        for (int row = 0; row < 3; ++row)
            largest = std::max(largest, world.Axis(row).LengthSquared());
        worldSphere = {centre.x, centre.y, centre.z, localSphere.w * std::sqrt(largest)};
        boundFlags |= kWorldSphereValid;
    }
    return worldSphere;
}

void c3dNode::SetLightSet(cLightSet* set, bool recurse) {
    if (set != lightSet) {
        if (lightSet) lightSet->RemoveNode(this);
        SetRef(lightSet, set);
        if (set) set->AddNode(this);
    }
    if (recurse)
        for (c3dNode* child = firstChild; child; child = child->nextSibling)
            child->SetLightSet(set, true);
}

void c3dNode::RemoveLightSet(cLightSet* set, bool recurse) {
    if (set && set == lightSet) {
        set->RemoveNode(this);
        ReleaseRef(lightSet);
    }
    if (recurse)
        for (c3dNode* child = firstChild; child; child = child->nextSibling)
            child->RemoveLightSet(set, true);
}

const cMatrix4& c3dNode::GetWorldMatrix() {
    if (parent)
        AffineMultiply(localMatrix, parent->WorldMatrix(), worldMatrix);
    else
        worldMatrix = localMatrix;
    matrixFlags |= kWorldValid;
    return worldMatrix;
}

const cMatrix4& c3dNode::GetInvWorldMatrix() {
    if (matrixFlags & kInverseValid) return invWorldMatrix;
    MatrixInverseAffine(invWorldMatrix, WorldMatrix());
    matrixFlags |= kInverseValid;
    return invWorldMatrix;
}

void c3dNode::InvalidateChildrenWorld(c3dNode* node) {
    for (c3dNode* child = node->firstChild; child; child = child->nextSibling) {
        if (!(child->matrixFlags & kWorldValid)) continue;
        child->boundFlags &= ~kWorldSphereValid;
        child->matrixFlags &= ~(kWorldValid | kInverseValid);
        if (child->firstChild) InvalidateChildrenWorld(child);
    }
}

void c3dNode::InvalidateOwnWorld() {
    if (!(matrixFlags & kWorldValid)) return;
    boundFlags &= ~kWorldSphereValid;
    matrixFlags &= ~(kWorldValid | kInverseValid);
    if (firstChild) InvalidateChildrenWorld(this);
}

void c3dNode::SetLocalFromWorld() {
    if (parent)
        worldMatrix.Multiply(parent->GetInvWorldMatrix(), localMatrix);
    else
        localMatrix = worldMatrix;
}

int32_t c3dNode::SetParent(c3dNode* newParent) {
    if (newParent == parent) return 0;
    if (newParent && (newParent == this || IsAncestor(newParent, this))) return 0;
    if (parent) {
        parent->RemoveChild(this);
        if (group) {
            group->RemoveMember(this);
            group = nullptr;
        }
    } else {
        SetScene(nullptr);
    }
    if (newParent) {
        cGroup* candidate = ClassCast<cGroup>(newParent);
        if (!candidate) candidate = newParent->group;
        newParent->AddChild(this);
        if (candidate)
            SetGroup(candidate);
        else
            ClearGroup();
    } else {
        cScene* oldScene = scene;
        parent = nullptr;
        scene = nullptr;
        group = nullptr;
        SetScene(oldScene);
        ClearGroup();
    }
    InvalidateOwnWorld();
    InvalidateWorldBounds();
    return 1;
}

void c3dNode::AddChild(c3dNode* child) {
    if (!child || child->parent == this) return;
    if (child == this || IsAncestor(this, child)) return;
    // A child still in a list leaves it first, or two lists would share its links.
    if (child->parent)
        child->parent->RemoveChild(child);
    else if (child->scene)
        child->scene->RemoveRoot(child);
    child->parent = this;
    child->SetScene(scene);
    if (!child->lightSet) child->SetLightSet(lightSet, true);
    child->prevSibling = nullptr;
    child->nextSibling = firstChild;
    if (firstChild) firstChild->prevSibling = child;
    firstChild = child;
    ++childCount;
    child->InvalidateOwnWorld();
    child->InvalidateWorldBounds();
}

void c3dNode::RemoveChild(c3dNode* child) {
    if (!child || child->parent != this) return;
    child->parent = nullptr;
    if (firstChild == child) firstChild = child->nextSibling;
    child->UnlinkFromParentList();
    --childCount;
}

void c3dNode::UnlinkFromParentList() {
    if (prevSibling) prevSibling->nextSibling = nextSibling;
    if (nextSibling) nextSibling->prevSibling = prevSibling;
    prevSibling = nextSibling = nullptr;
}

void c3dNode::Detach() {
    if (parent)
        parent->RemoveChild(this);
    else if (scene) {
        scene->RemoveRoot(this);
        scene = nullptr;
    }
    ReleaseTree();
}

void c3dNode::SetScene(cScene* newScene) {
    if (newScene == scene && parent) return;
    if (scene && !parent) scene->RemoveRoot(this);
    scene = newScene;
    if (newScene) {
        if (!parent) {
            newScene->AddRoot(this);
            if (!lightSet) SetLightSet(newScene->GetLightSet(), false);
        } else if (!lightSet) {
            SetLightSet(parent->lightSet, false);
        }
    }
    for (c3dNode* child = firstChild; child; child = child->nextSibling)
        child->SetScene(newScene);
}

void c3dNode::SetDissolve(float value, bool recurse) {
    dissolve = value;
    if (recurse)
        for (c3dNode* child = firstChild; child; child = child->nextSibling)
            child->SetDissolve(value, true);
}

void c3dNode::SetFlagsRecursive(uint32_t bits) {
    passMask |= bits;
    for (c3dNode* child = firstChild; child; child = child->nextSibling)
        child->SetFlagsRecursive(bits);
}

void c3dNode::ClearFlagsRecursive(uint32_t bits) {
    passMask &= ~bits;
    for (c3dNode* child = firstChild; child; child = child->nextSibling)
        child->ClearFlagsRecursive(bits);
}

void c3dNode::SetBoundingSphere(const cVector4& sphere) {
    localSphere = sphere;
    boundFlags &= ~kWorldSphereValid;
    boundFlags |= 0x0Bu;
}

c3dNode* c3dNode::FindChild(const cString& childName, bool recurse) {
    for (c3dNode* child = firstChild; child; child = child->nextSibling)
        if (SameName(child->name, childName)) return child;
    if (!recurse) return nullptr;
    for (c3dNode* child = firstChild; child; child = child->nextSibling)
        if (c3dNode* found = child->FindChild(childName, true)) return found;
    return nullptr;
}

void c3dNode::CollectByName(std::vector<c3dNode*>& found, const cString& text) {
    for (c3dNode* child = firstChild; child; child = child->nextSibling) {
        child->CollectByName(found, text);
        if (text.Length() == 0 || (child->name.Length() > 0 && std::strstr(child->name.CStr(), text.CStr()) != nullptr))
            found.push_back(child);
    }
}

bool c3dNode::IsAncestor(const c3dNode* node, const c3dNode* candidate) {
    for (const c3dNode* p = node ? node->parent : nullptr; p; p = p->parent)
        if (p == candidate) return true;
    return false;
}

void c3dNode::SetAnimator(c3dNodeAnimator* newAnimator) {
    SetRef(animator, newAnimator);
}

int32_t c3dNode::PlayAnimationGroup(const cString& groupName, float time) {
    cAnimGroupTable* table = animator ? animator->GetGroupTable() : nullptr;
    const int32_t index = table ? table->Find(groupName) : -1;
    if (index < 0) return -1;
    Animate(index, time, true);
    return index;
}

float c3dNode::GetAnimationGroupLength(int32_t groupIndex) const {
    cAnimGroupTable* table = animator ? animator->GetGroupTable() : nullptr;
    return table ? table->GetLength(groupIndex) : 0.0f;
}

void c3dNode::AddAffectingLight(cPointLight* light) {
    affectingLights.push_back(light);
    light->AddAffectedNode(this);
}

void c3dNode::CollectAffectingLight(cPointLight* light) {
    const bool isGroup = IsKindOf(cGroup::StaticClassId());
    if (isGroup || IsKindOf(c3dObject::StaticClassId())) {
        const cVector4& sphere = GetWorldBoundingSphere();
        const cVector3 offset = light->GetLightPosition() - cVector3{sphere.x, sphere.y, sphere.z};
        const float distance = offset.Length();
        if (isGroup) {
            if (distance > light->GetRange() + sphere.w) return;
        } else if (light->GetRange() + sphere.w > distance) {
            AddAffectingLight(light);
        }
    }
    for (c3dNode* child = firstChild; child; child = child->nextSibling)
        child->CollectAffectingLight(light);
}

void c3dNode::RemoveAffectingLight(cPointLight* light) {
    auto it = std::find(affectingLights.begin(), affectingLights.end(), light);
    if (it != affectingLights.end()) affectingLights.erase(it);
}

void c3dNode::CopyTo(c3dNode* target, uint32_t flags, c3dNode* newParent) {
    for (cPointLight* light : affectingLights)
        target->AddAffectingLight(light);
    target->dissolve = dissolve;
    target->lodScale = lodScale;
    target->SetLightSet(lightSet, true);
    target->SetAnimator(animator);
    if (!(flags & kCloneNoChildren))
        for (c3dNode* child = firstChild; child; child = child->nextSibling)
            child->Clone(flags, target);
    target->SetParent(newParent);
    // A copy linked under a parent belongs to the parent's scene: every node of a tree shares one.
    target->SetScene(newParent ? newParent->GetScene() : scene);
    target->SetLocalMatrix(localMatrix);
    target->SetAnimator(animator);
    // The copy keeps the group that SetParent chose for it (a group parent, or the parent's group).
    target->boundFlags = boundFlags;
    target->worldSphere = worldSphere;
    target->passMask = passMask;
}
