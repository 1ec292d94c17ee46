#include "script/TextHelpers.h"
#include "core/StringArray.h"

#include <gtest/gtest.h>

TEST(TextHelpers, StringMatchesAt) {
    const struct {
        const char* s;
        const char* t;
        int32_t p;
        bool match;
    } rows[] = {
        {"abcdef", "cde", 2, true},  {"abcdef", "cde", 3, false},   {"abcdef", "cde", 7, false},
        {"abcdef", "", 6, true},     {"abcdef", "", 7, false},      {"", "", 0, false},
        {"abcdef", "efg", 4, false}, {"abcdef", "abcdef", 0, true}, {"abc", "a", -1, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(StringMatchesAt(row.s, row.t, row.p), row.match) << row.s << " " << row.t << " " << row.p;
}

TEST(TextHelpers, FormatTimeText) {
    const struct {
        float seconds;
        const char* text;
    } rows[] = {
        {75.0f, ".1|.:|.15"},
        {3725.0f, ".1|.:|.02|.:|.05"},
        {5.9f, ".0|.:|.05"},
        {3600.0f, ".1|.:|.00|.:|.00"},
        {59.0f, ".0|.:|.59"},
        {0.0f, ".0|.:|.00"},
        {36000.0f * 10, ".100|.:|.00|.:|.00"},
    };
    for (const auto& row : rows)
        EXPECT_STREQ(FormatTimeText(row.seconds).CStr(), row.text) << row.seconds;
}

TEST(TextHelpers, RemoveAtSwapMovesTheLastElementIntoTheGap) {
    cStringArray array;
    for (const char* s : {"a", "b", "c", "d"})
        array.Add(s);
    array.RemoveAtSwap(1);
    ASSERT_EQ(array.Count(), 3);
    EXPECT_STREQ(array[0].CStr(), "a");
    EXPECT_STREQ(array[1].CStr(), "d");
    EXPECT_STREQ(array[2].CStr(), "c");
    array.RemoveAtSwap(2); // the last one: just dropped
    array.RemoveAtSwap(5); // outside: nothing
    ASSERT_EQ(array.Count(), 2);
    EXPECT_STREQ(array[1].CStr(), "d");
}
