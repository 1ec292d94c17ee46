#include "core/StringArray.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Items(const cStringArray& array) {
    std::vector<std::string> items;
    for (int32_t i = 0; i < array.Count(); ++i)
        items.emplace_back(array[i].CStr());
    return items;
}

} // namespace

TEST(StringArray, AddDoublesTheCapacity) {
    cStringArray array;
    std::vector<int32_t> capacities;
    for (int32_t i = 0; i < 5; ++i) {
        array.Add(cString::FromInt(i));
        capacities.push_back(array.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 4, 4, 8}));
    EXPECT_EQ(Items(array), (std::vector<std::string>{"0", "1", "2", "3", "4"}));

    // Adding one of the array's own strings while it grows.
    cStringArray full;
    full.Add(cString("first"));
    full.Add(full[0]);
    EXPECT_EQ(Items(full), (std::vector<std::string>{"first", "first"}));
}

TEST(StringArray, ReserveAndResize) {
    cStringArray array;
    array.Reserve(0);
    EXPECT_EQ(array.Capacity(), 1);
    array.Reserve(3);
    array.Reserve(2);
    EXPECT_EQ(array.Capacity(), 3);

    array.Add(cString("a"));
    array.Resize(4);
    EXPECT_EQ(array.Capacity(), 4);
    EXPECT_EQ(Items(array), (std::vector<std::string>{"a", "", "", ""}));
    array[3].AssignText("d");
    array.Resize(1);
    EXPECT_EQ(Items(array), (std::vector<std::string>{"a"}));
    array.Resize(2);
    EXPECT_EQ(array[1].Length(), 0);
    array.Resize(-1);
    EXPECT_EQ(array.Count(), 0);
}

TEST(StringArray, DestroyFreesTheSlotsAndTheArrayGrowsAgain) {
    cStringArray array;
    array.Add("a");
    array.Add("b");
    array.Destroy();
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Capacity(), 0);
    array.Add("c");
    EXPECT_EQ(array.Capacity(), 1);
    EXPECT_EQ(Items(array), (std::vector<std::string>{"c"}));
}

TEST(StringArray, AssignCopiesAndMovesHandOver) {
    cStringArray source;
    source.Add(cString("x"));
    source.Add(cString("y"));
    source.Add(cString("z"));

    cStringArray target;
    target.Add(cString("old"));
    target.Assign(source);
    EXPECT_EQ(Items(target), (std::vector<std::string>{"x", "y", "z"}));
    target[0].AssignText("changed");
    EXPECT_EQ(Items(source), (std::vector<std::string>{"x", "y", "z"}));

    target.Assign(target);
    EXPECT_EQ(target.Count(), 3);

    cStringArray copy(source);
    cStringArray moved(std::move(copy));
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(Items(moved), Items(source));
    target = std::move(moved);
    EXPECT_EQ(Items(target), (std::vector<std::string>{"x", "y", "z"}));
}

TEST(StringArray, SplitDropsEmptyRuns) {
    struct cCase {
        const char* text;
        std::vector<std::string> expected;
    };
    const cCase cases[] = {
        {",,a,,b,", {"a", "b"}}, {"", {}}, {",,,", {}}, {"abc", {"abc"}}, {"a,bc,d", {"a", "bc", "d"}},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.text);
        cStringArray out;
        Split(cString(c.text), ',', out);
        EXPECT_EQ(Items(out), c.expected);
    }

    // Split appends, also when it splits one of the array's own strings.
    cStringArray out;
    out.Add(cString("p,q"));
    Split(out[0], ',', out);
    EXPECT_EQ(Items(out), (std::vector<std::string>{"p,q", "p", "q"}));
}

TEST(StringArray, InsertClampsTheIndex) {
    cStringArray array;
    EXPECT_EQ(array.AddText("b"), 1);
    EXPECT_EQ(array.AddText(nullptr), 2);
    EXPECT_EQ(array.Insert(cString("a"), -5), 0);
    EXPECT_EQ(array.Insert(cString("z"), 99), 3);
    EXPECT_EQ(array.Insert(array[0], 2), 2) << "one of the array's own strings";
    EXPECT_EQ(Items(array), (std::vector<std::string>{"a", "b", "a", "", "z"}));
    for (int32_t i = 0; i < 60; ++i)
        array.AddText("x");
    EXPECT_EQ(array.Count(), 65);
    EXPECT_EQ(array.Capacity(), 128);
}

TEST(StringArray, FindSortJoinAndLines) {
    cStringArray array;
    array.SetFromText("pear\nApple\n\nbanana\nabc");
    EXPECT_EQ(Items(array), (std::vector<std::string>{"pear", "Apple", "", "banana", "abc"}));
    EXPECT_EQ(array.Find("ABC", true), 4);
    EXPECT_EQ(array.Find("ABC", false), -1);
    EXPECT_EQ(array.Find(nullptr, false), 2) << "null finds the empty string";

    array.Sort(true);
    EXPECT_EQ(Items(array), (std::vector<std::string>{"", "Apple", "abc", "banana", "pear"}));
    array.Sort(false);
    EXPECT_EQ(Items(array), (std::vector<std::string>{"", "abc", "Apple", "banana", "pear"}));
    EXPECT_STREQ(array.Join().CStr(), "\nabc\nApple\nbanana\npear");

    // Lines of any length; a final line end adds no empty line.
    const std::string longLine(5000, 'w');
    array.SetFromText((longLine + "\nend\n").c_str());
    EXPECT_EQ(Items(array), (std::vector<std::string>{longLine, "end"}));
    array.SetFromText(nullptr);
    EXPECT_EQ(array.Count(), 0);
    EXPECT_STREQ(array.Join().CStr(), "");
    array.AddText("kept");
    const int32_t capacity = array.Capacity();
    array.Clear();
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Capacity(), capacity);
}
