#include "physics/Array.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> Capacities(Dyn::Array<int32_t>& array, int32_t pushes, bool doubling) {
    std::vector<uint32_t> seen;
    for (int32_t i = 0; i < pushes; ++i) {
        if (doubling)
            array.PushBackDoubling(i);
        else
            array.PushBack(i);
        if (seen.empty() || seen.back() != array.Capacity()) seen.push_back(array.Capacity());
    }
    return seen;
}

} // namespace

TEST(PhysicsArray, EachOperationGrowsByItsOwnRule) {
    Dyn::Array<int32_t> pushed;
    EXPECT_EQ(Capacities(pushed, 15, false), (std::vector<uint32_t>{2, 6, 14, 30}));
    Dyn::Array<int32_t> doubled;
    EXPECT_EQ(Capacities(doubled, 33, true), (std::vector<uint32_t>{16, 32, 64}));
    Dyn::Array<int32_t> inserted;
    std::vector<uint32_t> seen;
    for (int32_t i = 0; i < 8; ++i) {
        inserted.Insert(0, i);
        if (seen.empty() || seen.back() != inserted.Capacity()) seen.push_back(inserted.Capacity());
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 3, 7, 15}));
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(inserted[i], 7 - static_cast<int32_t>(i));
    // Mixed: filled to 2 by push back, then an insert grows to 2 x 2 + 1.
    Dyn::Array<int32_t> mixed;
    mixed.PushBack(1);
    mixed.PushBack(3);
    mixed.Insert(1, 2);
    EXPECT_EQ(mixed.Capacity(), 5u);
    EXPECT_EQ((std::vector<int32_t>(mixed.begin(), mixed.end())), (std::vector<int32_t>{1, 2, 3}));
}

TEST(PhysicsArray, CopiesAndResizesAreExact) {
    Dyn::Array<int32_t> source;
    source.Reserve(30);
    for (int32_t i = 0; i < 3; ++i)
        source.PushBack(i + 1);
    Dyn::Array<int32_t> copy(source);
    EXPECT_EQ(copy.Capacity(), 3u);
    EXPECT_EQ((std::vector<int32_t>(copy.begin(), copy.end())), (std::vector<int32_t>{1, 2, 3}));
    Dyn::Array<int32_t> empty;
    Dyn::Array<int32_t> emptyCopy(empty);
    EXPECT_EQ(emptyCopy.Data(), nullptr);

    copy.Resize(5);
    EXPECT_EQ(copy.Capacity(), 5u);
    EXPECT_EQ(copy[3], 0);
    EXPECT_EQ(copy[4], 0);
    const int32_t* storage = copy.Data();
    copy.Resize(2);
    copy.Clear();
    copy.PushBack(9);
    EXPECT_EQ(copy.Data(), storage);
    EXPECT_EQ(copy.Capacity(), 5u);
}

TEST(PhysicsArray, NestedArraysAreCopiedDeeply) {
    Dyn::Array<Dyn::Array<int32_t>> outer;
    Dyn::Array<int32_t> inner;
    inner.PushBack(7);
    outer.PushBack(inner);
    Dyn::Array<Dyn::Array<int32_t>> copy(outer);
    copy[0][0] = 8;
    EXPECT_EQ(outer[0][0], 7);
    EXPECT_NE(copy[0].Data(), outer[0].Data());
}

TEST(PhysicsArray, PushingAnElementOfAFullArrayIntoItselfKeepsItsValue) {
    Dyn::Array<int64_t> array;
    array.PushBack(41);
    array.PushBack(42);
    ASSERT_EQ(array.Count(), array.Capacity());
    array.PushBack(array[1]);
    array.Insert(0, array[2]);
    EXPECT_EQ(array[0], 42);
    EXPECT_EQ(array[3], 42);
}

TEST(PhysicsArray, RemovalsAndSearch) {
    Dyn::Array<uint16_t> array;
    for (uint16_t v : {5, 6, 7, 8})
        array.PushBack(v);
    array.RemoveUnordered(3);
    EXPECT_EQ(array.Count(), 3u);
    array.RemoveUnordered(0);
    EXPECT_EQ((std::vector<uint16_t>(array.begin(), array.end())), (std::vector<uint16_t>{7, 6}));
    array.PushBack(9);
    array.Erase(0);
    EXPECT_EQ((std::vector<uint16_t>(array.begin(), array.end())), (std::vector<uint16_t>{6, 9}));
    EXPECT_EQ(array.Find(0, 2, 9), 1u);
    EXPECT_EQ(array.Find(0, 2, 4), 2u);
    EXPECT_EQ(array.Find(1, 1, 9), 1u);
}
