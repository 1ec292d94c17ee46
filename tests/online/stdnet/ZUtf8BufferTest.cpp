#include "online/stdnet/String.h"
#include "online/stdnet/Utf8Buffer.h"
#include "online/stdnet/XmlEscape.h"

#include "tests/online/stdnet/LibraryPool.h"

#include <gtest/gtest.h>

#include <string>

using namespace xqstdnet;

namespace {

std::string Bytes(const ZUtf8Buffer& buffer) { return std::string(buffer.GetData(), static_cast<size_t>(buffer.GetLength())); }

} // namespace

TEST(ZUtf8Buffer, CharactersTakeOneToThreeBytes) {
    cLibraryPool pool;
    struct Case {
        char16_t code;
        std::string bytes;
    } cases[] = {{0x7F, "\x7F"}, {0x80, "\xC2\x80"}, {0x7FF, "\xDF\xBF"}, {0x800, "\xE0\xA0\x80"},
                 {0xFFFF, "\xEF\xBF\xBF"}, {0xD83D, "\xED\xA0\xBD"}};
    for (const Case& c : cases) {
        ZUtf8Buffer buffer;
        buffer.AppendChar(c.code);
        EXPECT_EQ(Bytes(buffer), c.bytes) << static_cast<int>(c.code);
    }
    ZUtf8Buffer narrow;
    narrow.AppendText("\xE9");
    EXPECT_EQ(Bytes(narrow), "\xEF\xBF\xA9");
    ZUtf8Buffer number;
    number.AppendInteger(INT32_MIN);
    EXPECT_EQ(Bytes(number), "-2147483648");
}

TEST(ZUtf8Buffer, GrowsByHalfAgainFromItsCapacity) {
    cLibraryPool pool;
    ZUtf8Buffer empty(0);
    EXPECT_EQ(empty.GetCapacity(), 0);
    empty.AppendBytes("x", 1);
    EXPECT_EQ(empty.GetCapacity(), 8);
    ZUtf8Buffer eight(8);
    eight.AppendBytes("12345678", 8);
    EXPECT_EQ(eight.GetCapacity(), 8);
    eight.AppendBytes("9", 1);
    EXPECT_EQ(eight.GetCapacity(), 13);
    EXPECT_EQ(Bytes(eight), "123456789");
}

TEST(XmlEscape, EntitiesAndNumericReferences) {
    cLibraryPool pool;
    EXPECT_TRUE(XmlEscapeText(ZString("a<b&c\nd\"'> \x1f")).Equals("a&lt;b&amp;c&#10;d&quot;&apos;&gt; &#31;"));
    EXPECT_TRUE(XmlEscape(u'z').Equals(""));
    EXPECT_TRUE(XmlEscape(u'\t').Equals("&#9;"));
    struct Case {
        const char* in;
        const char16_t* out;
    } cases[] = {{"&#x41;", u"A"}, {"&#65;", u"A"}, {"&#X41;", u")"}, {"&lt;&gt;&amp;&apos;&quot;", u"<>&'\""},
                 {"&unknown;x", u"unknown;x"}, {"tail&", u"tail"}, {"&#xFFFFFFFFF;", u"\uFFFF"}, {"&#12", u"\u000C"}};
    for (const Case& c : cases) EXPECT_TRUE(XmlUnescape(ZString(c.in)).Equals(c.out)) << c.in;
    EXPECT_TRUE(XmlUnescape(ZString("")).Equals(""));
}
