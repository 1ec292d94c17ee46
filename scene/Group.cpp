#include "scene/Group.h"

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

void cGroup::ReleaseTree() {
    ForgetMembers();
    c3dNode::ReleaseTree();
}

void cGroup::SetGroup(cGroup* newGroup) {
    if (group) group->RemoveMember(this);
    group = nullptr;
    if (newGroup && newGroup != this) newGroup->AddMember(this);
}

void cGroup::ForgetMembers() {
    while (!members.empty()) {
        members.back()->group = nullptr;
        members.pop_back();
    }
}
