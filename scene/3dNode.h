#pragma once
// The node of the scene graph and the base of everything placed in 3D space: cameras, drawables,
// lights and groups. A node sits in one intrusive list, its parent's children or its scene's roots
// (new entries at the head), and carries a local matrix with lazily computed world and inverse
// world matrices, bounds, a pass mask, a dissolve factor, an animator, a light set and the point
// lights that reach it.
//
// The lazy rule: a node's world-valid bit (matrix flag 2) is only set while its ancestors' are, so
// an invalidation walks down only through valid nodes and stops at the first invalid one, and a
// world matrix is recomputed only when asked for. Linking keeps three guards beyond the plain lists:
// a node is unlinked from wherever it was before it is linked anew, a node is never linked under
// itself or its own subtree, and a dying node tells its lights and children that it is gone.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/classes/Root.h"
#include "core/math/BoundingBox.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector4.h"
#include "core/pool/PoolAllocator.h"

#include <cstdint>
#include <vector>

class cScene;
class cGroup;
class cLightSet;
class cPointLight;
class c3dNodeAnimator;
class cRenderContext;

class c3dNode : public cRefCounted, public cRoot, public cPooledObject<c3dNode, 32> {
    DECLARE_CLASS_INFO()

public:
    // Matrix flags.
    static constexpr uint32_t kWorldValid = 2;
    static constexpr uint32_t kInverseValid = 8;
    // Bound flags: either of bits 0-1 puts the local sphere in use, bits 4-5 mark the cached world
    // sphere valid.
    static constexpr uint32_t kBoundsInUse = 0x3;
    static constexpr uint32_t kWorldSphereValid = 0x30;
    // Clone flag: copy the node alone, without its children.
    static constexpr uint32_t kCloneNoChildren = 0x20;
    // The visibility channel of the animators: dissolve = 1 - value.
    static constexpr int32_t kVisibilityChannel = 10;

    explicit c3dNode(const cString& name);
    ~c3dNode() override;

    // Virtual operations in the engine's slot order (Destroy and the destructor come first).
    // A new node of the same name from the pool, filled by CopyTo.
    virtual c3dNode* Clone(uint32_t flags, c3dNode* newParent);
    // Releases the subtree (children first), clears the links once, and drops one reference.
    virtual void ReleaseTree();
    virtual void SetGroup(cGroup* newGroup);
    // Base traversal: a node whose dissolve is above 0 passes the call to its children with the
    // dissolve multiplied down.
    virtual void Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode);
    virtual void Animate(int32_t groupIndex, float time, bool recurse);
    // Forgets the children (parent none, list empty) without unlinking or releasing them.
    virtual void ForgetChildren();
    virtual void SetPosition(const cVector3& position);
    virtual void SetWorldPosition(const cVector3& position);
    virtual void SetWorldMatrix(const cMatrix4& matrix);
    virtual void SetLocalMatrix(const cMatrix4& matrix);
    virtual void InvalidateBounds();
    virtual void InvalidateWorldBounds();
    virtual cVector4 GetLocalBoundingSphere() const { return localSphere; }
    virtual const cVector4& GetWorldBoundingSphere();
    virtual cBoundingBox GetLocalBoundingBox() const { return localBox; }
    virtual void SetLightSet(cLightSet* set, bool recurse);
    virtual void RemoveLightSet(cLightSet* set, bool recurse);

    const cString& GetName() const { return name; }
    void SetName(const cString& newName) { name = newName; }

    const cMatrix4& GetLocalMatrix() const { return localMatrix; }
    cVector3 GetPosition() const { return localMatrix.Translation(); }
    // The world matrix, recomputed (with any invalid ancestors) on every call.
    const cMatrix4& GetWorldMatrix();
    // The cached world matrix when valid, else GetWorldMatrix: the path most callers take.
    const cMatrix4& WorldMatrix() { return (matrixFlags & kWorldValid) ? worldMatrix : GetWorldMatrix(); }
    const cMatrix4& GetInvWorldMatrix();
    uint32_t MatrixFlags() const { return matrixFlags; }
    uint32_t BoundFlags() const { return boundFlags; }

    // Links under a new parent, or (none) makes the node a root of its scene. 0 when nothing
    // changed: the same parent, or a parent inside the node's own subtree (which would close a loop).
    int32_t SetParent(c3dNode* newParent);
    // Links child at the head of the children; a child inside a list already leaves it first. A child
    // that is this node or one of its ancestors is refused.
    void AddChild(c3dNode* child);
    // Unlinks a child of this node; nothing is released or invalidated.
    void RemoveChild(c3dNode* child);
    // Unlinks the node from its parent or its scene, then ReleaseTree: the tree's reference goes.
    void Detach();
    void SetScene(cScene* newScene);
    cScene* GetScene() const { return scene; }
    // True once the node's tree reference went (Detach or a release while linked).
    bool IsReleased() const { return released; }
    c3dNode* GetParent() const { return parent; }
    c3dNode* GetFirstChild() const { return firstChild; }
    c3dNode* GetNextSibling() const { return nextSibling; }
    c3dNode* GetPrevSibling() const { return prevSibling; }
    int32_t GetChildCount() const { return childCount; }
    cGroup* GetGroup() const { return group; }
    // Leaves the group on the node and its whole subtree.
    void ClearGroup();

    float GetDissolve() const { return dissolve; }
    void SetDissolve(float value, bool recurse);
    // Stores the local sphere and puts it in use.
    void SetBoundingSphere(const cVector4& sphere);
    void SetBoundingBox(const cBoundingBox& box) { localBox = box; }
    const cBoundingBox& GetWorldBoundingBox() const { return worldBox; }

    // The pass mask is the node's flags word: bit n draws the node for cameras of pass index n
    // (value 2 the ocean's reflection camera, value 4 the shadow pass); bits no camera uses mark
    // nodes for their owners.
    uint32_t GetPassMask() const { return passMask; }
    void SetPassMask(uint32_t mask) { passMask = mask; }
    // Sets (or clears) the bits on the node and every descendant.
    void SetFlagsRecursive(uint32_t bits);
    void ClearFlagsRecursive(uint32_t bits);
    float GetLodScale() const { return lodScale; }
    void SetLodScale(float scale) { lodScale = scale; }
    float GetShadowDistance() const { return shadowDistance; }
    void SetShadowDistance(float distance) { shadowDistance = distance; }
    bool GetAnimateChildren() const { return animateChildren; }
    void SetAnimateChildren(bool value) { animateChildren = value; }

    // The nearest level first: direct children, then each child's subtree in list order.
    c3dNode* FindChild(const cString& name, bool recurse);
    // Every descendant whose name holds text (any when text is empty), deepest first; never the
    // node itself.
    void CollectByName(std::vector<c3dNode*>& found, const cString& text);
    // True when candidate is node's parent, grandparent and so on.
    static bool IsAncestor(const c3dNode* node, const c3dNode* candidate);

    c3dNodeAnimator* GetAnimator() const { return animator; }
    void SetAnimator(c3dNodeAnimator* newAnimator);
    // -1 when the animator's group table has no such group; else Animate(index, time, true).
    int32_t PlayAnimationGroup(const cString& groupName, float time);
    float GetAnimationGroupLength(int32_t groupIndex) const;

    cLightSet* GetLightSet() const { return lightSet; }
    void AddAffectingLight(cPointLight* light);
    // The point lights that reach the drawables of this subtree take them in their lists.
    void CollectAffectingLight(cPointLight* light);
    // Drops one light from the list without telling it (the light is forgetting this node).
    void RemoveAffectingLight(cPointLight* light);
    const std::vector<cPointLight*>& GetAffectingLights() const { return affectingLights; }

    // Copies the node's state (and, unless flags has kCloneNoChildren, clones of its children) into
    // target and links target under newParent.
    void CopyTo(c3dNode* target, uint32_t flags, c3dNode* newParent);

    // Used by cScene to keep its root list in these links.
    void SetSiblings(c3dNode* previous, c3dNode* next) {
        prevSibling = previous;
        nextSibling = next;
    }

protected:
    // Clears the child's cached world state and its subtree's (only through valid nodes).
    static void InvalidateChildrenWorld(c3dNode* node);
    // Clears the node's own world state, then its subtree's.
    void InvalidateOwnWorld();

    // The state read for every node of every drawn frame comes first and together (two cache lines),
    // the rest after it.
    uint32_t boundFlags = 0x40;

private:
    uint32_t matrixFlags = 0;

protected:
    cVector4 worldSphere{0.0f, 0.0f, 0.0f, 1e10f};

private:
    cMatrix4 worldMatrix;

protected:
    cVector4 localSphere{0.0f, 0.0f, 0.0f, 0.0f};
    cBoundingBox localBox;

private:
    friend class cGroup;

    void UnlinkFromParentList();
    void SetLocalFromWorld();

    c3dNode* parent = nullptr;
    c3dNode* firstChild = nullptr;
    int32_t childCount = 0;
    c3dNode* nextSibling = nullptr;
    c3dNode* prevSibling = nullptr;
    bool released = false;
    uint32_t passMask = 0xfffff;
    float lodScale = 1.0f;
    float shadowDistance = 1e10f;
    cString name;
    cMatrix4 invWorldMatrix;
    cGroup* group = nullptr;
    cScene* scene = nullptr;
    float dissolve = 1.0f;
    cMatrix4 localMatrix;
    c3dNodeAnimator* animator = nullptr;
    bool animateChildren = true;
    cBoundingBox worldBox{{-1e10f, -1e10f, -1e10f}, {1e10f, 1e10f, 1e10f}};
    std::vector<cPointLight*> affectingLights;
    cLightSet* lightSet = nullptr;
};
