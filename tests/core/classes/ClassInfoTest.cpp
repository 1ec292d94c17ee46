#include "core/classes/ClassIdCounter.h"
#include "core/classes/Root.h"

#include <gtest/gtest.h>

namespace {

class cTestResource : public cRoot {
    DECLARE_CLASS_INFO()
};

class cTestMesh : public cTestResource {
    DECLARE_CLASS_INFO()
};

class cTestElement : public cRoot {
    DECLARE_CLASS_INFO()
};

class cTestButton : public cTestElement {
    DECLARE_CLASS_INFO()
};

} // namespace

// The mesh's record is filled first in this file: its parent takes the id before it.
DEFINE_CLASS_INFO(cTestMesh, cTestResource, "cTestMesh")
DEFINE_CLASS_INFO(cTestResource, cRoot, "cTestResource")
DEFINE_CLASS_INFO(cTestElement, cRoot, "cTestElement")
DEFINE_CLASS_INFO(cTestButton, cTestElement, "cTestButton")

TEST(ClassInfo, IdsFollowTheOrderOfFirstInitialisationParentsFirst) {
    EXPECT_EQ(cRoot::StaticClassId(), 0);
    EXPECT_EQ(cTestMesh::StaticClassId(), cTestResource::StaticClassId() + 1);
    EXPECT_EQ(cTestElement::StaticClassId(), cTestMesh::StaticClassId() + 1);
    EXPECT_EQ(cTestButton::StaticClassId(), cTestElement::StaticClassId() + 1);
    EXPECT_GT(GetClassIdCounter()->Value(), cTestButton::StaticClassId());
}

TEST(ClassInfo, RecordsHoldTheAncestryUpToTheRoot) {
    const cClassInfo& mesh = cTestMesh::GetClassInfo();
    ASSERT_EQ(mesh.Depth(), 3);
    EXPECT_EQ(mesh.IdAt(0), cTestMesh::StaticClassId());
    EXPECT_EQ(mesh.IdAt(1), cTestResource::StaticClassId());
    EXPECT_EQ(mesh.IdAt(2), cRoot::StaticClassId());
    EXPECT_STREQ(mesh.Name(), "cTestMesh");
    EXPECT_STREQ(cRoot::StaticClassName(), "cRoot");
    EXPECT_EQ(cRoot::GetClassInfo().Depth(), 1);
}

TEST(ClassInfo, KindTestsAndCastsFollowTheRecord) {
    cTestMesh mesh;
    cTestButton button;
    cRoot* asRoot = &mesh;
    EXPECT_EQ(asRoot->GetClassId(), cTestMesh::StaticClassId());
    EXPECT_STREQ(asRoot->GetClassName(), "cTestMesh");
    EXPECT_TRUE(asRoot->IsKindOf(cRoot::StaticClassId()));
    EXPECT_TRUE(asRoot->IsKindOf(cTestResource::StaticClassId()));
    EXPECT_FALSE(asRoot->IsKindOf(cTestElement::StaticClassId())); // a sibling family
    EXPECT_FALSE(button.IsKindOf(cTestMesh::StaticClassId()));

    EXPECT_EQ(ClassCast<cTestResource>(asRoot), &mesh);
    EXPECT_EQ(ClassCast<cTestElement>(asRoot), nullptr);
    EXPECT_EQ(ClassCast<cTestMesh>(static_cast<cRoot*>(nullptr)), nullptr);
    const cRoot* constButton = &button;
    EXPECT_EQ(ClassCast<cTestElement>(constButton), &button);
}
