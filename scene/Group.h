#pragma once
// Minimal: the member list with AddMember and RemoveMember; it lacks the level-of-detail drawing,
// the members' bounds, the threshold and cloning.
//
// A node that gathers the nodes placed below it into one unit: each member points back to it
// through its group member (c3dNode::GetGroup).
#include "scene/3dNode.h"

#include <vector>

class cGroup : public c3dNode, public cPooledObject<cGroup, 32> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGroup, 32>::operator new;
    using cPooledObject<cGroup, 32>::operator delete;

    explicit cGroup(const cString& name) : c3dNode(name) {}
    // The members keep pointing here until released; the group forgets them first.
    ~cGroup() override;

    // Appends the node unless its group is this one already, and makes this its group.
    void AddMember(c3dNode* node);
    // Takes the node out (the last member fills its place) when this is its group.
    bool RemoveMember(c3dNode* node);
    const std::vector<c3dNode*>& Members() const { return members; }

    // Every member leaves first, then the node's own release.
    void ReleaseTree() override;
    // For the group node alone: its subtree keeps the members it has.
    void SetGroup(cGroup* newGroup) override;

private:
    void ForgetMembers();

    std::vector<c3dNode*> members;
};
