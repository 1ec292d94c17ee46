#include "core/String.h"

#include "core/MemoryManager.h"
#include "core/StringNoCaseMap.h"

#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <string>
#include <vector>

namespace {

std::string Str(const cString& s) {
    return std::string(s.CStr(), static_cast<size_t>(s.Length()));
}

// Releases s and checks, through the memory manager's last-in-first-out reuse, that its buffer
// went back with exactly length + 1 bytes.
void ExpectReleasedWithExactSize(cString& s) {
    const int32_t size = s.Length() + 1;
    char* buffer = s.Data();
    ASSERT_NE(buffer, nullptr);
    s.Release();
    void* again = GetMemoryManager()->Alloc(size);
    EXPECT_EQ(again, buffer);
    GetMemoryManager()->Free(again, size);
}

} // namespace

TEST(String, ConstructionAndConversions) {
    cString empty("");
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.Data(), nullptr);
    EXPECT_STREQ(empty.CStr(), "");
    EXPECT_EQ(cString(static_cast<const char*>(nullptr)).Length(), 0);

    EXPECT_EQ(Str(cString('q')), "q");
    EXPECT_EQ(Str(cString::FromInt(-42)), "-42");
    EXPECT_EQ(Str(cString::FromInt(INT32_MIN)), "-2147483648");
    // The unsigned form reads the full 32 bits: no sign, no wrap to a negative number.
    EXPECT_EQ(Str(cString::FromUnsigned(0)), "0");
    EXPECT_EQ(Str(cString::FromUnsigned(3000000000u)), "3000000000");
    EXPECT_EQ(Str(cString::FromUnsigned(UINT32_MAX)), "4294967295");

    // Each wide character keeps its low byte only.
    EXPECT_EQ(Str(cString::FromWide(u"a\u0142\u00e9")), "aB\xe9");
    EXPECT_EQ(cString::FromWide(nullptr).Length(), 0);

    cString text("abc");
    EXPECT_EQ(text.Length(), 3);
    EXPECT_EQ(text.Data()[3], '\0');
}

TEST(String, ValueSemanticsInContainers) {
    cString original("alpha");
    cString copy(original);
    copy.Data()[0] = 'A';
    EXPECT_EQ(Str(original), "alpha");
    EXPECT_EQ(Str(copy), "Alpha");

    cString moved(std::move(copy));
    EXPECT_EQ(copy.Length(), 0);
    EXPECT_EQ(copy.Data(), nullptr);
    EXPECT_EQ(Str(moved), "Alpha");

    cString& self = original;
    original = self;
    EXPECT_EQ(Str(original), "alpha");
    original = std::move(self);
    EXPECT_EQ(Str(original), "alpha");

    std::vector<cString> many;
    for (int32_t i = 0; i < 200; ++i)
        many.push_back(cString::FromInt(i));
    std::vector<cString> copies = many;
    for (int32_t i = 0; i < 200; ++i)
        EXPECT_EQ(Str(copies[static_cast<size_t>(i)]), std::to_string(i));
}

TEST(String, ResizeKeepsTheLeadingCharacters) {
    cString s("abc");
    ASSERT_TRUE(s.Resize(5, true));
    EXPECT_EQ(s.Length(), 5);
    EXPECT_EQ(std::string(s.CStr(), 3), "abc");
    EXPECT_EQ(s.Data()[5], '\0');

    char* before = s.Data();
    ASSERT_TRUE(s.Resize(5, false)); // same length: the buffer is not touched
    EXPECT_EQ(s.Data(), before);

    ASSERT_TRUE(s.Resize(2, true));
    EXPECT_EQ(Str(s), "ab");

    EXPECT_FALSE(s.Resize(-1, true));
    EXPECT_EQ(Str(s), "ab");

    ASSERT_TRUE(s.Resize(0, true));
    EXPECT_EQ(s.Data(), nullptr);
    EXPECT_STREQ(s.CStr(), "");
}

TEST(String, BuffersGoBackWithTheirExactSize) {
    cString built("ab");
    built.Append(cString("cde"));
    ExpectReleasedWithExactSize(built);

    cString resized("abc");
    resized.Resize(7, true);
    ExpectReleasedWithExactSize(resized);

    cString replaced("a.b.c");
    replaced.Replace(".", "--", 0);
    ExpectReleasedWithExactSize(replaced);

    cString trimmed("  x  ");
    trimmed.TrimRight(" ");
    ExpectReleasedWithExactSize(trimmed);

    cString large;
    large.Resize(300, false); // C heap size: ASan checks that it is freed, not pooled
    large.Erase(0, 100);
    EXPECT_EQ(large.Length(), 200);
}

TEST(String, AssignAndAppendCopeWithTheirOwnText) {
    cString s("abcdef");
    s.AssignText(s.CStr() + 2);
    EXPECT_EQ(Str(s), "cdef");
    s.AssignText(s.CStr()); // same length: copied in place
    EXPECT_EQ(Str(s), "cdef");
    s.AssignText(nullptr);
    EXPECT_EQ(s.Data(), nullptr);

    cString t("ab");
    t.Append(t);
    EXPECT_EQ(Str(t), "abab");
    char* before = t.Data();
    t.Append(cString());
    EXPECT_EQ(t.Data(), before);
    t.AppendInt(-7);
    EXPECT_EQ(Str(t), "abab-7");

    cString other("xy");
    t.Assign(other);
    EXPECT_EQ(Str(t), "xy");
    t.Assign(t);
    EXPECT_EQ(Str(t), "xy");

    EXPECT_EQ(Str(t.Concat(cString("z"))), "xyz");
    EXPECT_EQ(Str(t.ConcatInt(12)), "xy12");
    EXPECT_EQ(Str(cString().Concat(cString())), "");
    EXPECT_EQ(Str(t), "xy");
}

TEST(String, ComparisonsWithoutCase) {
    struct cCase {
        const char* a;
        const char* b;
        bool equal;
    };
    const cCase cases[] = {{"ABC", "abc", true}, {"", "", true},       {"", "a", false},
                           {"ab", "abc", false}, {"a_Z", "A_z", true}, {"abd", "abc", false}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(cString(c.a).EqualsNoCaseStr(cString(c.b)), c.equal);
        EXPECT_EQ(cString(c.a).CompareNoCase(cString(c.b)), !c.equal);
        EXPECT_EQ(cString(c.a).EqualsNoCase(c.b), c.equal);
    }
    EXPECT_TRUE(cString().EqualsNoCase(nullptr));
    EXPECT_FALSE(cString("a").EqualsNoCase(nullptr));
}

TEST(String, ToLowerChangesOnlyCapitals) {
    cString s("AbZ[@`z1\xc4");
    s.ToLower();
    EXPECT_EQ(Str(s), "abz[@`z1\xc4");
}

TEST(String, MidClampsToTheText) {
    struct cCase {
        int32_t start;
        int32_t count;
        const char* expected;
    };
    const cCase cases[] = {
        {-2, 5, "abc"},
        {4, 10, "ef"},
        {6, 1, ""},
        {10, 1, ""},
        {0, INT32_MAX, "abcdef"},
        {2, 0, ""},
        {2, -1, ""},
        {-2, 2, ""},
        {-10, 5, ""}, // start's magnitude beyond count
        {1, 2, "bc"},
        {INT32_MIN, 5, ""},
        {-1, INT32_MIN, ""},
        {INT32_MIN, INT32_MAX, ""},
        {-1, INT32_MAX, "abcdef"},
    };
    const cString s("abcdef");
    for (const cCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ", " + std::to_string(c.count));
        EXPECT_EQ(Str(s.Mid(c.start, c.count)), c.expected);
    }
    EXPECT_EQ(cString().Mid(0, 3).Length(), 0);
}

TEST(String, EraseRemovesWithinTheText) {
    struct cCase {
        int32_t start;
        int32_t count;
        const char* expected;
    };
    const cCase cases[] = {{2, 2, "abef"},    {4, 100, "abcd"}, {6, 1, "abcdef"},   {0, 6, ""},
                           {-1, 2, "abcdef"}, {1, 0, "abcdef"}, {0, INT32_MAX, ""}, {5, 1, "abcde"}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ", " + std::to_string(c.count));
        cString s("abcdef");
        s.Erase(c.start, c.count);
        EXPECT_EQ(Str(s), c.expected);
    }
}

TEST(String, TrimKeepsTheFirstCharacterOnTheRight) {
    struct cCase {
        const char* text;
        const char* set;
        const char* left;
        const char* right;
    };
    const cCase cases[] = {
        {"a   ", " ", "a   ", "a"},
        {"   ", " ", "", " "},
        {"xxabx", "x", "abx", "xxab"},
        {" \t a \n", " \t\n", "a \n", " \t a"},
        {"abc", "", "abc", "abc"},
        {"abc", nullptr, "abc", "abc"},
        {"", " ", "", ""},
        {"b", "b", "", "b"},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + (c.set ? c.set : "null"));
        cString left(c.text);
        left.TrimLeft(c.set);
        EXPECT_EQ(Str(left), c.left);
        cString right(c.text);
        right.TrimRight(c.set);
        EXPECT_EQ(Str(right), c.right);
    }
    // A zero character inside the text is never taken for the set's terminator.
    cString zero = cString::FromWide(u"a\u0100");
    zero.TrimRight(" ");
    EXPECT_EQ(zero.Length(), 2);
}

TEST(String, MatchesAtAndFindLastOf) {
    const cString s("ab/c\\d");
    EXPECT_TRUE(s.MatchesAt("ab", 0));
    EXPECT_TRUE(s.MatchesAt("c\\", 3));
    EXPECT_FALSE(s.MatchesAt("c\\dx", 3));
    EXPECT_TRUE(s.MatchesAt("", 6));
    EXPECT_FALSE(s.MatchesAt("", 7));
    EXPECT_FALSE(s.MatchesAt("a", -1));
    EXPECT_FALSE(s.MatchesAt(nullptr, 0));
    EXPECT_FALSE(cString().MatchesAt("", 0));

    EXPECT_EQ(s.FindLastOf("/\\", 100), 4);
    EXPECT_EQ(s.FindLastOf("/\\", 3), 2);
    EXPECT_EQ(s.FindLastOf("/\\", 1), -1);
    EXPECT_EQ(s.FindLastOf("/\\", -1), -1);
    EXPECT_EQ(s.FindLastOf(nullptr, 5), -1);
    EXPECT_EQ(s.FindLastOf("", 5), -1);
    EXPECT_EQ(cString().FindLastOf("/", 0), -1);
}

TEST(String, FindLastEndsAtTheLimit) {
    struct cCase {
        const char* text;
        const char* sub;
        int32_t limit;
        int32_t expected;
    };
    const cCase cases[] = {
        {"ship_W_2", "_W_", INT32_MAX, 4},
        {"a_W_b_W_c", "_W_", INT32_MAX, 5},
        {"a_W_b_W_c", "_W_", 7, 1}, // the later occurrence ends past the limit
        {"a_W_b_W_c", "_W_", 8, 5},
        {"_W_ship", "_W_", 100, 0}, // an occurrence at the very start counts
        {"_W_ship", "_W_", 2, -1},
        {"scene.a.b", ".", INT32_MAX, 7},
        {"abc", "abcd", INT32_MAX, -1},
        {"abc", "x", INT32_MAX, -1},
        {"abc", "", INT32_MAX, -1},
        {"", "a", INT32_MAX, -1},
        {"abc", "a", -1, -1},
        {"abc", "a", INT32_MIN, -1},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.sub + " / " + std::to_string(c.limit));
        EXPECT_EQ(cString(c.text).FindLast(c.sub, c.limit), c.expected);
    }
    EXPECT_EQ(cString("abc").FindLast(nullptr, 3), -1);
}

TEST(String, ReplaceNeverSearchesTheInsertedText) {
    struct cCase {
        const char* text;
        const char* from;
        const char* to;
        int32_t n;
        const char* expected;
        int32_t result;
    };
    const cCase cases[] = {
        {"aba", "a", "aa", 0, "aabaa", -1},
        {"a\\b\\c", "\\", "/", INT32_MAX, "a/b/c", -1},
        {"aaaa", "aa", "a", 0, "aa", -1},
        {"a.b.c", ".", "-", 1, "a-b.c", 3}, // stops with the next occurrence
        {"a.b.c", ".", "-", -5, "a-b-c", -1},
        {"a.b", ".", "", 0, "ab", -1},
        {"a.b", ".", nullptr, 0, "ab", -1},
        {"aaa", "a", "", 0, "", -1},
        {"x", "x", "xyx", 0, "xyx", -1},
        {"abc", "", "z", 0, "abc", -1},
        {"abc", nullptr, "z", 0, "abc", -1},
        {"abc", "d", "z", 0, "abc", -1},
        {"", "a", "z", 0, "", -1},
        {"tex.mshd.mshd", ".mshd", ".shfx", 2, "tex.shfx.shfx", -1},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + (c.from ? c.from : "null"));
        cString s(c.text);
        EXPECT_EQ(s.Replace(c.from, c.to, c.n), c.result);
        EXPECT_EQ(Str(s), c.expected);
    }

    // Texts that point into the string itself survive the buffer changes.
    cString own("ab");
    own.Replace(own.CStr() + 1, own.CStr(), 0);
    EXPECT_EQ(Str(own), "aab");
}

TEST(String, RemoveNoCaseErasesEveryMatch) {
    std::list<cString> list{"Abc", "abc", "ab", "", "ABC", ""};
    RemoveNoCase(list, cString("aBc"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Str(list.front()), "ab");
    RemoveNoCase(list, cString());
    ASSERT_EQ(list.size(), 1u);
    RemoveNoCase(list, list.front()); // the key may be one of the entries
    EXPECT_TRUE(list.empty());
}

TEST(String, MapsKeyedWithoutCaseHoldOneEntryPerName) {
    cStringNoCaseMap<int> map;
    map["Bravo"] = 1;
    map["alpha"] = 2;
    map["BRAVO"] = 3; // the same key as "Bravo", which keeps its spelling
    map[""] = 4;
    std::vector<std::string> order;
    for (const auto& [key, value] : map)
        order.push_back(std::string(key.CStr()) + "=" + std::to_string(value));
    EXPECT_EQ(order, (std::vector<std::string>{"=4", "alpha=2", "Bravo=3"}));
}
