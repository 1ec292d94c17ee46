#include "online/stdnet/StringBuilder.h"
#include "online/stdnet/TextDecoder.h"

#include "tests/online/stdnet/LibraryPool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace xqstdnet;

namespace {

std::vector<int32_t> FeedAll(ZTextDecoder& decoder, std::initializer_list<int> bytes) {
    std::vector<int32_t> out;
    for (int b : bytes) out.push_back(decoder.Feed(static_cast<uint8_t>(b)));
    return out;
}

} // namespace

TEST(ZTextDecoder, NamesAreLowerCasedAndMatchedExactly) {
    cLibraryPool pool;
    EXPECT_TRUE(ZTextDecoder(ZString("UTF-8")).HasFeeder());
    EXPECT_TRUE(ZTextDecoder(ZString("Utf-16LE")).HasFeeder());
    EXPECT_TRUE(ZTextDecoder(ZString("Windows-1252")).HasFeeder());
    EXPECT_FALSE(ZTextDecoder(ZString("utf8")).HasFeeder());
    EXPECT_FALSE(ZTextDecoder(ZString(" utf-8")).HasFeeder());
    ZTextDecoder unknown(ZString("latin-9"));
    EXPECT_EQ(unknown.GetChar(), -1);
    EXPECT_EQ(unknown.Feed('A'), -1);
}

TEST(ZTextDecoder, Utf8SequencesCompleteOnTheirLastByte) {
    cLibraryPool pool;
    ZTextDecoder decoder(ZString("utf-8"));
    EXPECT_EQ(decoder.GetChar(), -1);
    EXPECT_EQ(FeedAll(decoder, {0xC3, 0xA9}), (std::vector<int32_t>{-1, 0xE9}));
    EXPECT_EQ(FeedAll(decoder, {0xE2, 0x82, 0xAC}), (std::vector<int32_t>{-1, -1, 0x20AC}));
    EXPECT_EQ(decoder.GetChar(), 0x20AC);
    // A four-byte sequence vanishes: its lead is dropped and its continuations are stray.
    EXPECT_EQ(FeedAll(decoder, {0xF0, 0x9F, 0x98, 0x80}), (std::vector<int32_t>{-1, -1, -1, -1}));
    EXPECT_EQ(FeedAll(decoder, {0xA9, 0x41}), (std::vector<int32_t>{-1, 0x41}));
}

TEST(ZTextDecoder, Utf16PairsInBothByteOrders) {
    cLibraryPool pool;
    ZTextDecoder big(ZString("utf-16"));
    EXPECT_EQ(FeedAll(big, {0x00, 0x41, 0xFE, 0xFF}), (std::vector<int32_t>{-1, 0x41, -1, 0xFEFF}));
    ZTextDecoder little(ZString("utf-16le"));
    EXPECT_EQ(FeedAll(little, {0x41, 0x00, 0xFF, 0xFE}), (std::vector<int32_t>{-1, 0x41, -1, 0xFEFF}));
}

TEST(ZTextDecoder, CodePagesMatchPythonsCodecs) {
    // Each table against what python3 makes of every byte (undefined bytes give the space).
    const char* script =
        "import codecs\n"
        "names=[('iso-8859-%d'%n,'iso8859_%d'%n) for n in (1,2,3,4,5,6,7,8,9,10,11,13,14,15,16)]\n"
        "names+=[('windows-%d'%n,'cp%d'%n) for n in range(1250,1258)]\n"
        "for name,codec in names:\n"
        "  row=[]\n"
        "  for b in range(256):\n"
        "    try: t=codecs.decode(bytes([b]),codec)\n"
        "    except UnicodeDecodeError: t=''\n"
        "    row.append(ord(t) if len(t)==1 else 32)\n"
        "  print(name,' '.join(map(str,row)))\n";
    std::FILE* python = ::popen(("python3 -c \"" + std::string(script) + "\"").c_str(), "r");
    ASSERT_NE(python, nullptr);
    cLibraryPool pool;
    char name[32];
    int pages = 0;
    while (std::fscanf(python, "%31s", name) == 1) {
        ZTextDecoder decoder{ZString(name)};
        ASSERT_TRUE(decoder.HasFeeder()) << name;
        for (int b = 0; b < 256; ++b) {
            int expected = -2;
            ASSERT_EQ(std::fscanf(python, "%d", &expected), 1);
            ASSERT_EQ(decoder.Feed(static_cast<uint8_t>(b)), expected) << name << " byte " << b;
        }
        ++pages;
    }
    ::pclose(python);
    EXPECT_EQ(pages, 23);
    ZTextDecoder cp1252(ZString("windows-1252"));
    EXPECT_EQ(cp1252.Feed(0x80), 0x20AC);
    EXPECT_EQ(cp1252.Feed(0x81), 32);
    ZTextDecoder arabic(ZString("iso-8859-6"));
    EXPECT_EQ(arabic.Feed(0xA1), 32);
}

TEST(ZStringBuilder, AppendsDecodedAndWidenedText) {
    cLibraryPool pool;
    ZStringBuilder builder(4);
    builder.AppendUtf8("\xE2\x82\xAC");
    builder.AppendAscii("\xE9");
    builder.AppendInteger(-7);
    builder.AppendChar(u'!');
    const ZString text = builder.ToString();
    ASSERT_EQ(text.GetLength(), 5);
    EXPECT_EQ(text.CharAt(0), 0x20AC);
    EXPECT_EQ(text.CharAt(1), 0xFFE9);
    EXPECT_TRUE(text.EndsWith("-7!"));
    EXPECT_TRUE(ZString::FromUtf8("caf\xC3\xA9").Equals(u"caf\u00E9"));
}
