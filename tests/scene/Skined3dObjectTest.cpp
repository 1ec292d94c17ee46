// Skinned and matrix-indexed objects: bone tables, bind matrices, frames and clones.
#include "scene/Skined3dObject.h"
#include "core/math/MatrixAngles.h"

#include "scene/Group.h"
#include "scene/MatrixIndexed3dObject.h"
#include "scene/anim/3dNodeAnimator.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const cMatrix4& a, const cMatrix4& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-5f) << r << "," << c;
}

} // namespace

TEST(Skined3dObjectTest, BindMatricesChainDownTheBones) {
    auto* skin = new cSkined3dObject("skin");
    EXPECT_EQ(skin->GetBoneCount(), 0);
    EXPECT_EQ(skin->GetCurrentFrame(), nullptr);
    auto* a = new c3dNode("a");
    auto* b = new c3dNode("b");
    auto* loose = new c3dNode("loose");
    auto* holder = new c3dNode("holder");
    a->SetParent(skin);
    b->SetParent(a);
    holder->SetParent(skin);
    loose->SetParent(holder);
    for (c3dNode* node : {a, b}) {
        cRefPtr<c3dNodeAnimator> animator;
        animator.Attach(new c3dNodeAnimator());
        node->SetAnimator(animator.Get());
    }
    skin->SetBoneCount(3);
    ExpectNear(skin->GetBone(2)->bind, cMatrix4{});
    skin->SetBone(0, a, {0, 1, 0}, {0.5f, 0, 0}, 0);
    skin->SetBone(1, b, {0, 2, 0}, {0, 0.25f, 0}, 0);
    skin->SetBone(2, loose, {3, 0, 0}, {0, 0, 0}, 0);
    skin->SetBone(7, a, {}, {}, 0); // past the table: skipped
    skin->ComputeBindMatrices();
    cMatrix4 bindA, local, bindB;
    InverseTransformFromAngles(bindA, {0, 1, 0}, {0.5f, 0, 0});
    InverseTransformFromAngles(local, {0, 2, 0}, {0, 0.25f, 0});
    bindA.Multiply(local, bindB);
    ExpectNear(skin->GetBone(0)->bind, bindA);
    ExpectNear(skin->GetBone(1)->bind, bindB);
    // Worked: a bone's bind matrix takes its rest origin in the object's space to 0. A rests at
    // (0, 1, 0); B at (0, 2, 0) from A, which a turn about y leaves at (0, 3, 0).
    for (const auto& [index, origin] : {std::pair{0, cVector3{0, 1, 0}}, std::pair{1, cVector3{0, 3, 0}}}) {
        cVector3 mapped;
        TransformPoint(mapped, origin, skin->GetBone(index)->bind);
        EXPECT_NEAR(mapped.Length(), 0.0f, 1e-5f) << index;
    }
    // Under a node that is no bone: identity.
    ExpectNear(skin->GetBone(2)->bind, cMatrix4{});
    EXPECT_EQ(a->GetAnimator()->defaultRotation.x, 0.5f);

    // A plain animator gives no baked frame; a clone is a plain node.
    skin->Animate(0, 0.0f, false);
    EXPECT_EQ(skin->GetCurrentFrame(), nullptr);
    c3dNode* copy = skin->Clone(0, nullptr);
    EXPECT_STREQ(copy->GetClassName(), "c3dNode");
    EXPECT_STREQ(copy->GetName().CStr(), "skin");
    EXPECT_EQ(copy->GetFirstChild(), nullptr);
    copy->ReleaseTree();
    skin->ReleaseTree();
}

TEST(Skined3dObjectTest, MatrixIndexedClonesBindTheCopiedBones) {
    // A group copies its matrix-indexed children after the bones they follow.
    auto* root = new cGroup("root");
    auto* bone = new c3dNode("Bone");
    bone->SetParent(root);
    auto* object = new cMatrixIndexed3dObject("object");
    object->SetParent(root);
    object->SetBoneNodeCount(2);
    object->SetBoneNode(0, bone);
    c3dNode* copy = root->Clone(0, nullptr);
    auto* copied = ClassCast<cMatrixIndexed3dObject>(copy->FindChild("object", true));
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->GetBoneNodeCount(), 2);
    EXPECT_EQ(copied->GetBoneNode(0), copy->FindChild("bone", true));
    EXPECT_NE(copied->GetBoneNode(0), bone);
    EXPECT_EQ(copied->GetBoneNode(1), nullptr);
    copy->ReleaseTree();
    root->ReleaseTree();
}

TEST(Skined3dObjectTest, YawPitchRollRoundTrip) {
    const cVector3 cases[] = {{0.3f, -0.2f, 0.1f}, {-2.0f, 1.0f, 2.5f}, {1.0f, 1.5707964f, 0.0f}};
    for (const cVector3& angles : cases) {
        cMatrix4 m, back;
        MatrixScaleRotateTranslate(m, {1, 2, 3}, angles, {1, 1, 1});
        MatrixScaleRotateTranslate(back, {1, 2, 3}, MatrixToYawPitchRoll(m), {1, 1, 1});
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(m.m[r][c], back.m[r][c], 1e-4f) << angles.x;
    }
}

// A bone's skinning matrix is bind x bone world x inverse object world. The object turned a quarter
// about z at (10, 0, 0), its bone bound at (0, 1, 0) and now at (0, 3, 0): the vertices it moves
// shift by (0, 2, 0) in the object's own space.
TEST(Skined3dObjectTest, ASkinMatrixMovesVerticesByTheBonesOffsetFromItsRest) {
    auto* skin = new cSkined3dObject("skin");
    cMatrix4 turned;
    turned.SetAxis(0, {0, 1, 0});
    turned.SetAxis(1, {-1, 0, 0});
    turned.SetTranslation({10, 0, 0});
    skin->SetLocalMatrix(turned);
    auto* bone = new c3dNode("bone");
    bone->SetParent(skin);
    cRefPtr<c3dNodeAnimator> animator;
    animator.Attach(new c3dNodeAnimator());
    bone->SetAnimator(animator.Get());
    skin->SetBoneCount(1);
    skin->SetBone(0, bone, {0, 1, 0}, {0, 0, 0}, 0);
    skin->ComputeBindMatrices();
    cMatrix4 at;
    at.SetTranslation({0, 3, 0});
    bone->SetLocalMatrix(at);
    cMatrix4 skinning;
    ASSERT_TRUE(skin->GetSkinMatrix(0, skinning));
    cMatrix4 expected;
    expected.SetTranslation({0, 2, 0});
    ExpectNear(skinning, expected);
    EXPECT_FALSE(skin->GetSkinMatrix(1, skinning));
    skin->ReleaseTree();
}
