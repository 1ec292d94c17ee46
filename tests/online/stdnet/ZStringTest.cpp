#include "online/stdnet/String.h"

#include "tests/online/stdnet/LibraryPool.h"

#include <gtest/gtest.h>

#include <thread>

using namespace xqstdnet;

TEST(ZString, NullAndEmptyStringsCompareApart) {
    cLibraryPool pool;
    const ZString null;
    const ZString empty("");
    EXPECT_TRUE(ZString("abc").Equals(ZString("abc")));
    EXPECT_FALSE(null.Equals(empty));
    EXPECT_TRUE(null.Equals(ZString()));
    EXPECT_TRUE(null.Less(empty));
    EXPECT_FALSE(empty.Less(null));
    EXPECT_EQ(null.GetHash(), 0u);
    EXPECT_NE(empty.GetHash() & 0x80000000u, 0u);
    EXPECT_NE(ZString("x").GetHash() & 0x80000000u, 0u);
    EXPECT_TRUE(null.Equals(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(empty.Equals(static_cast<const char*>(nullptr)));
}

TEST(ZString, OrderIsByCodeUnitsWithPrefixesFirst) {
    cLibraryPool pool;
    EXPECT_TRUE(ZString("Zebra").Less(ZString("apple")));
    EXPECT_TRUE(ZString("9").Less(ZString("A")));
    EXPECT_TRUE(ZString("text").Less(ZString("texts")));
    EXPECT_FALSE(ZString("texts").Less(ZString("text")));
    EXPECT_TRUE(ZString("text").Less("texts"));
    EXPECT_TRUE(ZString(u"\u00E9").Less(u"\u4E2D"));
    // Equal text is not less, in all three forms; a longer operand is greater.
    EXPECT_FALSE(ZString("text").Less(ZString("text")));
    EXPECT_FALSE(ZString("text").Less("text"));
    EXPECT_FALSE(ZString("text").Less(u"text"));
    EXPECT_TRUE(ZString("text").Less(u"texts"));
    EXPECT_FALSE(ZString("texts").Less(u"text"));
}

TEST(ZString, EightBitTextIsWidenedAsSignedBytes) {
    cLibraryPool pool;
    const ZString widened("\xE9");
    EXPECT_EQ(widened.CharAt(0), 0xFFE9);
    EXPECT_EQ(widened.CharAt(1), -1);
    EXPECT_EQ(widened.CharAt(-1), -1);
    EXPECT_EQ(ZString("caf").Concat('\xE9').CharAt(3), 0xFFE9);
    // Comparisons take the byte as -23, so it matches neither the unit 0x00E9 nor its own widening,
    // and sorts before every ASCII unit.
    const ZString latin(u"\u00E9");
    EXPECT_FALSE(latin.Equals("\xE9"));
    EXPECT_FALSE(widened.Equals("\xE9"));
    EXPECT_FALSE(latin.StartsWith("\xE9"));
    EXPECT_FALSE(latin.EndsWith("\xE9"));
    EXPECT_FALSE(ZString("a").Less("\xE9"));
}

TEST(ZString, ToInt64ReadsAnOptionalMinusAndDigits) {
    cLibraryPool pool;
    struct Case {
        const char* text;
        int64_t value;
    } cases[] = {{"-12x", -12}, {"+5", 0}, {" 7", 0}, {"42", 42}, {"", 0},
                 {"18446744073709551617", 1}, {"-9223372036854775808", INT64_MIN}};
    for (const Case& c : cases) EXPECT_EQ(ZString(c.text).ToInt64(), c.value) << c.text;
    EXPECT_EQ(ZString().ToInt64(), 0);
}

TEST(ZString, SplitKeepsEmptyItemsButNoEmptyTail) {
    cLibraryPool pool;
    TList<ZString> items;
    ZString("a,,b,").Split(items, u',');
    ASSERT_EQ(items.GetCount(), 3);
    EXPECT_TRUE(items[0].Equals("a"));
    EXPECT_TRUE(items[1].Equals(""));
    EXPECT_TRUE(items[2].Equals("b"));
    ZString(",a").Split(items, u',');
    ASSERT_EQ(items.GetCount(), 2);
    EXPECT_TRUE(items[0].Equals(""));
    EXPECT_TRUE(items[1].Equals("a"));
    ZString("").Split(items, u',');
    EXPECT_EQ(items.GetCount(), 0);
    EXPECT_EQ(items.GetCapacity(), 0);
    ZString("abc").Split(items, u',');
    ASSERT_EQ(items.GetCount(), 1);
}

TEST(ZString, TrimAndLowerShareTheBufferWhenNothingChanges) {
    cLibraryPool pool;
    EXPECT_TRUE(ZString("word ").Trim().Equals("word"));
    EXPECT_TRUE(ZString("\t two words \n").Trim().Equals("two words"));
    const ZString blanks("   ");
    EXPECT_TRUE(blanks.Trim().Equals(""));
    const ZString plain("word");
    const ZString trimmed = plain.Trim();
    EXPECT_EQ(plain.GetShareCount(), 2);
    EXPECT_EQ(trimmed.GetText(), plain.GetText());
    const ZString lower = plain.ToLower();
    EXPECT_EQ(lower.GetText(), plain.GetText());
    EXPECT_TRUE(ZString("MiXed").ToLower().Equals("mixed"));
    EXPECT_EQ(plain.Concat("").GetText(), plain.GetText());
    EXPECT_EQ(plain.Substring(0).GetText(), plain.GetText());
}

TEST(ZString, ToAnsiCutsAndMarksWideUnits) {
    cLibraryPool pool;
    const ZString text(u"A\u4E2DB");
    char out[8];
    EXPECT_EQ(text.ToAnsi(out, 8), 4);
    EXPECT_STREQ(out, "A?B");
    // Units 0x80-0xFF keep their low byte; only units from 256 on become '?'.
    EXPECT_EQ(ZString(u"\u00E9\u00FF\u0100").ToAnsi(out, 8), 4);
    EXPECT_STREQ(out, "\xE9\xFF?");
    EXPECT_EQ(text.ToAnsi(out, 2), 2);
    EXPECT_STREQ(out, "A");
    EXPECT_EQ(text.ToAnsi(out, 0), 0);
    EXPECT_EQ(ZString().ToAnsi(out, 8), 1);
    EXPECT_STREQ(out, "");
}

TEST(ZString, SearchesAndAffixes) {
    cLibraryPool pool;
    const ZString text("a/b/c");
    EXPECT_EQ(text.IndexOf(u'/'), 1);
    EXPECT_EQ(text.IndexOf(u'/', 2), 3);
    EXPECT_EQ(text.LastIndexOf(u'/'), 3);
    EXPECT_EQ(text.LastIndexOf(0), 5);
    EXPECT_EQ(text.Find(ZString("b/c")), 2);
    EXPECT_EQ(text.Find(ZString()), 0);
    EXPECT_EQ(ZString().Find(ZString("a")), -1);
    EXPECT_TRUE(text.StartsWith("a/"));
    EXPECT_TRUE(text.EndsWith(u"/c"));
    EXPECT_FALSE(text.EndsWith("xa/b/c"));
    EXPECT_TRUE(ZString().StartsWith(""));
    EXPECT_TRUE(ConcatPrefix("x:", text).Equals("x:a/b/c"));
    EXPECT_TRUE(ZString(-5).Equals("-5"));
    EXPECT_TRUE(ZString(uint64_t{18446744073709551615ull}).Equals("18446744073709551615"));
    EXPECT_TRUE(ZString().Concat(12).Equals("12"));
}

TEST(ZString, BuffersSharedByTwoThreadsEndWithOneReference) {
    cLibraryPool pool;
    const ZString shared("shared text");
    auto churn = [&shared] {
        for (int i = 0; i < 100000; ++i) {
            ZString copy(shared);
            ZString other;
            other = copy;
        }
    };
    std::thread a(churn), b(churn);
    a.join();
    b.join();
    EXPECT_EQ(shared.GetShareCount(), 1);
}

TEST(ZString, AFullAllocatorLeavesTheNullStringOrACopy) {
    cLibraryPool pool(8192);
    const ZString kept("kept");
    // Fill the pool so that no buffer can be made.
    while (xqstdnet::GetAllocator()->Allocate(32)) {}
    while (xqstdnet::GetAllocator()->Allocate(200)) {}
    EXPECT_TRUE(ZString("more text than fits").IsNull());
    const ZString joined = kept.Concat("tail");
    EXPECT_EQ(joined.GetText(), kept.GetText());
}
