#include "core/math/SegmentTree.h"

#include <gtest/gtest.h>

TEST(SegmentTree, WalkAndClear) {
    cSegmentTree tree;
    cSegmentNode* root = tree.NewNode({0, 0}, {1, 0});
    EXPECT_EQ(root->firstChild, nullptr);
    EXPECT_EQ(root->next, nullptr);
    EXPECT_FALSE(root->stop);
    EXPECT_EQ(root->end.x, 1.0f);

    cSegmentNode* child = tree.NewNode({0, 0}, {0, 1});
    cSegmentNode* sibling = tree.NewNode({1, 1}, {2, 2});
    cSegmentNode* unreachable = tree.NewNode({5, 5}, {6, 6});
    root->firstChild = child;
    root->next = sibling;
    child->next = sibling;
    unreachable->secondLink = root;
    tree.SetFirst(root);

    EXPECT_EQ(root->WalkNext(), child);
    root->stop = true;
    EXPECT_EQ(root->WalkNext(), sibling);
    EXPECT_EQ(sibling->WalkNext(), nullptr);

    // Every node goes, the unreachable one included (the leak checker sees the rest).
    tree.Clear();
    EXPECT_EQ(tree.GetFirst(), nullptr);
    cSegmentNode* again = tree.NewNode({0, 0}, {1, 1});
    tree.SetFirst(again);
}
