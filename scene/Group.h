#pragma once
// A node that gathers the nodes placed below it into one level-of-detail unit: each member points
// back to it through its group member (c3dNode::GetGroup). The group derives one bounding sphere
// for all members (or keeps one set on it), computes one screen-size factor when drawn, drops its
// whole subtree once that factor reaches its threshold, and otherwise hands the factor down so that
// the members choose their detail from the group's size on screen.
#include "scene/3dNode.h"

#include <vector>

class cGroup : public c3dNode, public cPooledObject<cGroup, 32> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGroup, 32>::operator new;
    using cPooledObject<cGroup, 32>::operator delete;

    // Auto bounds on, threshold 1, local sphere radius 1e10 and in use.
    explicit cGroup(const cString& name);
    // The members keep pointing here until released; the group forgets them first.
    ~cGroup() override;

    // Appends the node unless its group is this one already, and makes this its group.
    void AddMember(c3dNode* node);
    // Takes the node out (the last member fills its place) when this is its group.
    bool RemoveMember(c3dNode* node);
    const std::vector<c3dNode*>& Members() const { return members; }

    // Moves the matrix-indexed children behind the others (in reverse order) on this group, then a
    // new group copied from it in child order, with this group's auto-bounds setting.
    c3dNode* Clone(uint32_t flags, c3dNode* newParent) override;
    // Every member leaves first, then the node's own release.
    void ReleaseTree() override;
    // For the group node alone: its subtree keeps the members it has.
    void SetGroup(cGroup* newGroup) override;
    // Drawn while the group's screen-size factor stays below the threshold; the children get that
    // factor in place of their own.
    void Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) override;
    void ForgetChildren() override;
    // Clears the cached world sphere without telling a group of its own.
    void InvalidateWorldBounds() override;
    const cVector4& GetWorldBoundingSphere() override;

    // A sphere or box of the group's own: auto bounds off.
    void SetGroupBoundingSphere(const cVector4& sphere);
    void SetGroupBoundingBox(const cBoundingBox& box);
    // Auto bounds on, and the members' sphere derived now.
    void ComputeBounds();
    bool HasAutoBounds() const { return autoBounds; }

    float GetThreshold() const { return threshold; }
    void SetThreshold(float value) { threshold = value; }

    // A grows to hold B.
    static void MergeSphere(cVector4& a, const cVector4& b);

private:
    void ForgetMembers();
    void DeriveMemberSphere();

    bool autoBounds = true;
    std::vector<c3dNode*> members;
    float threshold = 1.0f;
};
