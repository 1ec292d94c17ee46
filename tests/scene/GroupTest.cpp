// Groups: members, derived bounds, the threshold, cloning order and the group parameters.
#include "scene/Group.h"

#include "scene/3dObject.h"
#include "scene/MatrixIndexed3dObject.h"
#include "scene/ModelResource.h"
#include "scene/resources/GroupParamsResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

c3dObject* Object(const char* name, c3dNode* parent, cVector4 sphere, float x = 0.0f) {
    auto* object = new c3dObject(name);
    cMatrix4 m;
    m.SetTranslation({x, 0, 0});
    object->SetLocalMatrix(m);
    object->SetBoundingSphere(sphere);
    object->SetParent(parent);
    return object;
}

std::vector<std::string> ChildNames(c3dNode* node) {
    std::vector<std::string> names;
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        names.push_back(child->GetName().CStr());
    return names;
}

} // namespace

TEST(GroupTest, NewGroupsAndMembers) {
    auto* group = new cGroup("g");
    EXPECT_TRUE(group->HasAutoBounds());
    EXPECT_TRUE(group->Members().empty());
    EXPECT_EQ(group->GetThreshold(), 1.0f);
    EXPECT_EQ(group->GetLocalBoundingSphere().w, 1e10f);
    c3dNode* a = Object("a", group, {0, 0, 0, 1});
    group->AddMember(a);
    EXPECT_EQ(group->Members().size(), 1u);
    auto* other = new cGroup("other");
    EXPECT_FALSE(other->RemoveMember(a));
    other->ReleaseTree();
    group->ReleaseTree();
}

TEST(GroupTest, MemberSpheresMerge) {
    auto* group = new cGroup("g");
    // A first member without bounds is skipped: far off at (20, 0, 0), taken in it would widen the
    // sphere.
    auto* empty = new c3dNode("no bounds");
    empty->SetPosition({20, 0, 0});
    empty->SetParent(group);
    Object("a", group, {0, 0, 0, 1});
    Object("b", group, {0, 0, 0, 1}, 4.0f);
    group->ComputeBounds();
    const cVector4 sphere = group->GetWorldBoundingSphere();
    EXPECT_NEAR(sphere.x, 2.0f, 1e-5f);
    EXPECT_NEAR(sphere.w, 3.0f, 1e-5f);
    // A member moving invalidates the group's sphere.
    cMatrix4 far;
    far.SetTranslation({10, 0, 0});
    group->Members().back()->SetLocalMatrix(far);
    // Spheres at 0 and 10, radius 1: centre 5, radius 6.
    EXPECT_NEAR(group->GetWorldBoundingSphere().x, 5.0f, 1e-5f);
    EXPECT_NEAR(group->GetWorldBoundingSphere().w, 6.0f, 1e-5f);
    group->SetGroupBoundingSphere({1, 1, 1, 5});
    EXPECT_FALSE(group->HasAutoBounds());
    EXPECT_EQ(group->GetWorldBoundingSphere().w, 5.0f);
    group->ReleaseTree();

    cVector4 a{0, 0, 0, 5};
    cGroup::MergeSphere(a, {1, 0, 0, 1});
    EXPECT_EQ(a.w, 5.0f) << "inside stays";
    cGroup::MergeSphere(a, {0, 0, 0, 9});
    EXPECT_EQ(a.w, 9.0f) << "the larger one is taken";
}

TEST(GroupTest, CloneCopiesMatrixIndexedChildrenLast) {
    auto* group = new cGroup("g");
    // New children go to the head: link in reverse for the order A, B, C, D.
    for (const char* name : {"D", "C", "B", "A"}) {
        c3dNode* child = (name[0] == 'B' || name[0] == 'D') ? static_cast<c3dNode*>(new cMatrixIndexed3dObject(name))
                                                            : new c3dObject(name);
        child->SetParent(group);
    }
    ASSERT_EQ(ChildNames(group), (std::vector<std::string>{"A", "B", "C", "D"}));
    c3dNode* copy = group->Clone(0, nullptr);
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"A", "C", "D", "B"}));
    // Copies link at the head of their parent's list: copied A, C, D, B, the list reads backwards.
    EXPECT_EQ(ChildNames(copy), (std::vector<std::string>{"B", "D", "C", "A"}));
    EXPECT_TRUE(copy->IsKindOf(cGroup::StaticClassId()));
    copy->ReleaseTree();

    auto* indexedOnly = new cGroup("i");
    for (const char* name : {"Y", "X"})
        (new cMatrixIndexed3dObject(name))->SetParent(indexedOnly);
    c3dNode* copy2 = indexedOnly->Clone(0, nullptr);
    EXPECT_EQ(ChildNames(indexedOnly), (std::vector<std::string>{"Y", "X"}));
    EXPECT_EQ(ChildNames(copy2), (std::vector<std::string>{"X", "Y"}));
    copy2->ReleaseTree();
    indexedOnly->ReleaseTree();
    group->ReleaseTree();
}

TEST(GroupTest, ParamsSetTheThresholdOfGroupsOnly) {
    cRefPtr<cGroupParamsResource> params;
    params.Attach(new cGroupParamsResource());
    params->threshold = 0.5f;
    cRefPtr<cModelInstance> instance;
    instance.Attach(new cModelInstance());
    auto* group = new cGroup("g");
    auto* node = new c3dNode("n");
    params->ApplyToNode(*instance, cModelNodeDesc{}, group, 0);
    params->ApplyToNode(*instance, cModelNodeDesc{}, node, 0);
    EXPECT_EQ(group->GetThreshold(), 0.5f);
    EXPECT_EQ(instance->GetPairCount(), 0);
    group->ReleaseTree();
    node->ReleaseTree();
}
