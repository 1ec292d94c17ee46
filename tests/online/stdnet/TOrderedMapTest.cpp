#include "online/stdnet/DoublyLinkedList.h"
#include "online/stdnet/Map.h"
#include "online/stdnet/RedBlackTree.h"

#include "tests/online/stdnet/LibraryPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace xqstdnet;

namespace {

using IntMap = TOrderedMap<int, int>;
using Node = IntMap::Node;

// The black height of the subtree, or -1 when it breaks a red-black rule.
int BlackHeight(const Node* node) {
    if (!node) return 1;
    if (node->colour == 0 && ((node->left && node->left->colour == 0) || (node->right && node->right->colour == 0)))
        return -1;
    const int left = BlackHeight(node->left);
    const int right = BlackHeight(node->right);
    if (left < 0 || right < 0 || left != right) return -1;
    return left + (node->colour == 1 ? 1 : 0);
}

std::vector<int> Forward(IntMap& map) {
    std::vector<int> keys;
    for (auto it = map.Begin(); it.IsValid(); it.Next()) keys.push_back(it.GetKey());
    return keys;
}

std::vector<int> Backward(IntMap& map) {
    std::vector<int> keys;
    auto it = map.End();
    for (it.Previous(); it.IsValid(); it.Previous()) keys.push_back(it.GetKey());
    return keys;
}

} // namespace

TEST(TOrderedMap, OrderedAndRandomKeysKeepTheTreeBalanced) {
    cLibraryPool pool(4u << 20);
    std::vector<int> random(1000);
    for (int i = 0; i < 1000; ++i) random[i] = i + 1;
    std::shuffle(random.begin(), random.end(), std::mt19937(11));
    std::vector<int> ordered = random;
    std::sort(ordered.begin(), ordered.end());
    for (const std::vector<int>* keys : {&ordered, &random}) {
        IntMap map;
        for (int key : *keys) ASSERT_TRUE(map.Set(key, key * 2));
        ASSERT_GT(BlackHeight(map.GetRoot()), 0);
        EXPECT_EQ(map.GetRoot()->colour, 1);
        EXPECT_EQ(Forward(map), ordered);
        std::vector<int> reversed(ordered.rbegin(), ordered.rend());
        EXPECT_EQ(Backward(map), reversed);
        // Remove every other key, in the other order, checking the rules after each erase.
        std::vector<int> remaining;
        for (size_t i = 0; i < keys->size(); ++i) {
            const int key = (*keys)[keys->size() - 1 - i];
            if (key % 2) {
                ASSERT_TRUE(map.Remove(key));
                ASSERT_GT(BlackHeight(map.GetRoot()), 0) << "after removing " << key;
            }
        }
        for (int key : ordered)
            if (key % 2 == 0) remaining.push_back(key);
        EXPECT_EQ(Forward(map), remaining);
        EXPECT_EQ(map.GetCount(), 500);
        EXPECT_FALSE(map.Remove(1));
    }
}

TEST(TOrderedMap, SetReplacesAndIteratorsWrapThroughNoElement) {
    cLibraryPool pool;
    IntMap map;
    map.Set(1, 10);
    map.Set(2, 20);
    map.Set(1, 11);
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_EQ(map.Find(1).Get(), 11);
    EXPECT_TRUE(map.Find(3).IsDone());
    auto it = map.Find(2);
    it.Next();
    EXPECT_TRUE(it.IsDone());
    it.Next();
    EXPECT_EQ(it.GetKey(), 1);
    it.Previous();
    EXPECT_TRUE(it.IsDone());
    it.Previous();
    EXPECT_EQ(it.GetKey(), 2);
}

TEST(TOrderedMap, IteratorRemovalMovesToTheFollowingOrTheFirstKey) {
    cLibraryPool pool;
    IntMap map;
    for (int key : {5, 3, 8, 1, 4, 7, 9}) map.Set(key, key);
    // 5 has two children: its node stays and takes 7's key and value.
    const Node* fiveNode = map.Find(5).Get() == 5 ? map.GetRoot() : nullptr;
    ASSERT_EQ(fiveNode->element.key, 5);
    auto it = map.Find(5);
    it.Remove();
    ASSERT_TRUE(it.IsValid());
    EXPECT_EQ(it.GetKey(), 7);
    EXPECT_EQ(map.GetRoot(), fiveNode);
    EXPECT_EQ(fiveNode->element.key, 7);
    // Removing the largest key leaves the iterator at the smallest.
    auto last = map.Find(9);
    last.Remove();
    ASSERT_TRUE(last.IsValid());
    EXPECT_EQ(last.GetKey(), 1);
    IntMap single;
    single.Set(4, 4);
    auto only = single.Begin();
    only.Remove();
    EXPECT_TRUE(only.IsDone());
    EXPECT_EQ(single.GetCount(), 0);
}

TEST(TOrderedMap, TextKeysCompareByAddressAndBucketByText) {
    cLibraryPool pool;
    static const char first[] = "key";
    static const char second[] = "key";
    TOrderedMap<const char*, ZString> ordered;
    ordered.Set(first, ZString("a"));
    ordered.Set(second, ZString("b"));
    EXPECT_EQ(ordered.GetCount(), 2);
    TMap<const char*, ZString> map(16);
    EXPECT_TRUE(map.Add(first, ZString("a")));
    EXPECT_TRUE(map.Add(first, ZString("ignored")));
    EXPECT_TRUE(map.Add(second, ZString("b")));
    EXPECT_TRUE(map.Find(first).Get().Equals("a"));
    const int bucket = static_cast<int>(HashText("key") & 15);
    EXPECT_EQ(map.Bucket(bucket).GetCount(), 2);
    EXPECT_EQ(map.GetCount(), 2);
}

TEST(TOrderedMap, HashMapIterationVisitsEveryBucketAndRemovesSafely) {
    cLibraryPool pool;
    TMap<ZString, int> map(8);
    const char* names[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota"};
    for (int i = 0; i < 9; ++i) map.Add(ZString(names[i]), i);
    int seen = 0;
    for (auto it = map.Begin(); it.IsValid(); it.Next()) ++seen;
    EXPECT_EQ(seen, 9);
    int backward = 0;
    auto end = map.Find(ZString("missing"));
    EXPECT_TRUE(end.IsDone());
    for (end.Previous(); end.IsValid(); end.Previous()) ++backward;
    EXPECT_EQ(backward, 9);
    // Remove the odd values while walking: each removal stands on the element that followed.
    int visited = 0;
    for (auto it = map.Begin(); it.IsValid();) {
        ++visited;
        if (it.Get() % 2) it.Remove();
        else it.Next();
    }
    EXPECT_EQ(visited, 9);
    EXPECT_EQ(map.GetCount(), 5);
    EXPECT_FALSE(map.Contains(ZString("beta")));
    EXPECT_TRUE(map.Contains(ZString("gamma")));
}

TEST(TDoublyLinkedList, IteratorPassesThroughNoElementAtTheEnds) {
    cLibraryPool pool;
    TDoublyLinkedList<int> list;
    for (int v : {1, 2, 3}) list.Append(v);
    // Backwards from the tail the elements come in the reverse order of appending.
    std::vector<int> backwards;
    auto back = list.Begin();
    back.Previous();
    for (back.Previous(); !back.IsDone(); back.Previous()) backwards.push_back(back.Get());
    EXPECT_EQ(backwards, (std::vector<int>{3, 2, 1}));
    auto it = list.Begin();
    it.Previous();
    EXPECT_TRUE(it.IsDone());
    it.Previous();
    EXPECT_EQ(it.Get(), 3);
    it.Next();
    EXPECT_TRUE(it.IsDone());
    it.Next();
    EXPECT_EQ(it.Get(), 1);
    it.Remove();
    EXPECT_EQ(it.Get(), 2);
    EXPECT_EQ(list.GetHead()->value, 2);
    EXPECT_EQ(list.GetTail()->value, 3);
    EXPECT_TRUE(list.Contains(3));
    EXPECT_FALSE(list.Contains(1));
}

TEST(TList, GrowthTakesHalfAgainWithAtLeastEight) {
    cLibraryPool pool;
    TList<int> list;
    ASSERT_TRUE(list.Reserve(1));
    EXPECT_EQ(list.GetCapacity(), 8);
    ASSERT_TRUE(list.Reserve(20));
    EXPECT_EQ(list.GetCapacity(), 30);
    for (int i = 0; i < 5; ++i) list.Add(i);
    list.RemoveAt(1);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list[1], 2);
    EXPECT_EQ(list[3], 4);
}

TEST(TList, AFailedGrowthKeepsTheList) {
    cLibraryPool pool(8192);
    TList<int> list;
    for (int i = 0; i < 8; ++i) ASSERT_NE(list.Add(i), nullptr);
    EXPECT_FALSE(list.Reserve(100000));
    EXPECT_EQ(list.GetCapacity(), 8);
    EXPECT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list[7], 7);
}
