#include "core/WString.h"

#include "core/MemoryManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

cWString Wide(const std::u16string& units) {
    cWString s;
    s.Resize(static_cast<int32_t>(units.size()), false);
    for (size_t i = 0; i < units.size(); ++i)
        s.Data()[i] = units[i];
    return s;
}

std::u16string Units(const cWString& s) {
    return std::u16string(s.CStr(), static_cast<size_t>(s.Length()));
}

} // namespace

TEST(WString, ResizeKeepsTheLeadingCharacters) {
    cWString s = Wide(u"abcdef");
    ASSERT_TRUE(s.Resize(3, true));
    EXPECT_EQ(Units(s), u"abc");
    EXPECT_EQ(s.Data()[3], u'\0');

    ASSERT_TRUE(s.Resize(5, true));
    EXPECT_EQ(std::u16string(s.CStr(), 3), u"abc");
    EXPECT_EQ(s.Data()[5], u'\0');

    EXPECT_FALSE(s.Resize(-1, true));
    EXPECT_FALSE(s.Resize(INT32_MAX, true));
    EXPECT_EQ(s.Length(), 5);

    ASSERT_TRUE(s.Resize(0, true));
    EXPECT_EQ(s.Data(), nullptr);
    EXPECT_EQ(s.CStr()[0], u'\0');
}

TEST(WString, BufferGoesBackWithTwoBytesPerCharacterPlusTwo) {
    cWString s = Wide(u"\u00e9ab");
    char16_t* buffer = s.Data();
    s.Release();
    void* again = GetMemoryManager()->Alloc(8);
    EXPECT_EQ(again, buffer);
    GetMemoryManager()->Free(again, 8);
}

TEST(WString, CopiesAreIndependent) {
    cWString original = Wide(u"\u4e2dx");
    cWString copy(original);
    copy.Data()[1] = u'y';
    EXPECT_EQ(Units(original), u"\u4e2dx");
    EXPECT_EQ(Units(copy), u"\u4e2dy");

    cWString& self = copy;
    copy = self;
    EXPECT_EQ(Units(copy), u"\u4e2dy");

    cWString moved(std::move(copy));
    EXPECT_EQ(copy.Length(), 0);
    EXPECT_EQ(Units(moved), u"\u4e2dy");
    original = moved;
    EXPECT_EQ(Units(original), u"\u4e2dy");
}

TEST(WString, FromTextWidensEachByteWithoutSign) {
    EXPECT_EQ(Units(cWString::FromText("\xE9"
                                       "A")),
              std::u16string(u"\u00e9A"));
    EXPECT_EQ(Units(cWString::FromText("\xFF")), std::u16string(1, char16_t{0xFF}));
    EXPECT_EQ(cWString::FromText("").Length(), 0);
    EXPECT_EQ(cWString::FromText(nullptr).Data(), nullptr);
}

TEST(WString, AppendAndConcatJoinInOrder) {
    cWString a = Wide(u"ab\u4e2d");
    const cWString b = Wide(u"cd");
    const cWString joined = a.Concat(b);
    EXPECT_EQ(Units(joined), u"ab\u4e2dcd");
    EXPECT_EQ(joined.Length(), 5);
    EXPECT_EQ(joined.CStr()[5], u'\0');
    // Concat leaves both parts as they were.
    EXPECT_EQ(Units(a), u"ab\u4e2d");
    EXPECT_EQ(Units(b), u"cd");

    a.Append(b);
    EXPECT_EQ(Units(a), u"ab\u4e2dcd");
    a.Append(cWString());
    EXPECT_EQ(Units(a), u"ab\u4e2dcd");
    a.Append(a);
    EXPECT_EQ(Units(a), u"ab\u4e2dcdab\u4e2dcd");

    cWString empty;
    empty.Append(b);
    EXPECT_EQ(Units(empty), u"cd");
    EXPECT_EQ(Units(cWString().Concat(cWString())), u"");
}
