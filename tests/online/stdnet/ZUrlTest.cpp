#include "online/stdnet/Url.h"

#include "tests/online/stdnet/LibraryPool.h"

#include <gtest/gtest.h>

#include <string>

using namespace xqstdnet;

namespace {

std::string Narrow(const ZString& text) {
    std::string out;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        out += char(text.CharAt(i));
    return out;
}

TEST(ZUrlTest, ParsesTheParts) {
    cLibraryPool pool;
    struct Case {
        const char* text;
        const char* scheme;
        const char* virtualHost;
        const char* host;
        int32_t port;
        const char* pathAndQuery;
        bool valid;
    };
    const Case cases[] = {
        {"http://example.test:8080/a/b?x=1&y=2", "http", "", "example.test", 8080, "/a/b?x=1&y=2", true},
        {"example.test", "http", "", "example.test", 80, "/", true},
        {"HTTPS://secure.test/p", "https", "", "secure.test", 443, "/p", true},
        {"front!2a.xlsp:1000/m", "http", "front", "2a.xlsp", 1000, "/m", true},
        {"a!b!c/x", "http", "a", "b!c", 80, "/x", true},
        {"ftp://files.test/f", "ftp", "", "files.test", -1, "/f", false},
        {"http://h.test?q", "http", "", "h.test", 80, "?q=", false}, // empty path
        {"http://h.test/p?b=2&a&&c=3", "http", "", "h.test", 80, "/p?=&a=&b=2&c=3", true},
        // Ports that are not all digits or do not fit 16 bits leave the address invalid.
        {"http://h.test:8a0/p", "http", "", "h.test", -1, "/p", false},
        {"http://h.test:65535/p", "http", "", "h.test", 65535, "/p", true},
        {"http://h.test:65536/p", "http", "", "h.test", -1, "/p", false},
        {"http://h.test:99999999999999999999/p", "http", "", "h.test", -1, "/p", false},
        {"http://h.test:/p", "http", "", "h.test", -1, "/p", false},
    };
    for (const Case& c : cases) {
        const ZUrl url(c.text);
        EXPECT_EQ(Narrow(url.GetScheme()), c.scheme) << c.text;
        EXPECT_EQ(Narrow(url.GetVirtualHost()), c.virtualHost) << c.text;
        EXPECT_EQ(Narrow(url.GetHost()), c.host) << c.text;
        EXPECT_EQ(url.GetPort(), c.port) << c.text;
        EXPECT_EQ(Narrow(url.GetPathAndQuery()), c.pathAndQuery) << c.text;
        EXPECT_EQ(url.IsValid(), c.valid) << c.text;
    }
}

TEST(ZUrlTest, WritesTheAddressBackWithItsPort) {
    cLibraryPool pool;
    EXPECT_EQ(Narrow(ZUrl("http://example.test:8080/a/b?x=1&y=2").ToString(true)),
              "http://example.test:8080/a/b?x=1&y=2");
    EXPECT_EQ(Narrow(ZUrl("example.test").ToString(true)), "http://example.test:80/");
    const ZUrl hosted("front!2a.xlsp:1000/m");
    EXPECT_EQ(Narrow(hosted.ToString(true)), "http://front!2a.xlsp:1000/m");
    EXPECT_EQ(Narrow(hosted.ToString(false)), "http://2a.xlsp:1000/m");
    EXPECT_EQ(Narrow(ZUrl("ftp://files.test/f").ToString(true)), "");
}

TEST(ZUrlTest, ResolvesReferencesAgainstTheBase) {
    cLibraryPool pool;
    const ZUrl deep("http://h.test:81/x/y?k=v");
    const ZUrl root("http://h.test/");
    struct Case {
        const ZUrl* base;
        const char* reference;
        const char* result;
    };
    const Case cases[] = {
        {&deep, "b/c", "http://h.test:81/x/b/c"},
        {&root, "b/c", "http://h.test:80/b/c"},
        {&deep, "/z", "http://h.test:81/z"},
        {&deep, "/z?a=1", "http://h.test:81/z?a=1"},
        {&deep, "https://other.test/o", "https://other.test:443/o"},
        {&deep, "HTTP://other.test/o", "http://h.test:81/x/HTTP://other.test/o"}, // case-sensitive test
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(ZUrl(*c.base, ZString(c.reference)).ToString(true)), c.result) << c.reference;
}

TEST(ZUrlTest, EncodesAllButTheUnreservedMarks) {
    cLibraryPool pool;
    const char16_t text[] = {u'a', u'Z', u'0', u'-', u'_', u'.', u'!', u'~', u'*',   u'\'', u'(',
                             u'|', u')', u' ', u'/', u'&', u'=', u'+', 0xE9, 0x1F41, 0};
    EXPECT_EQ(Narrow(UrlEncode(ZString(text))), "aZ0-_.!~*'(|)%20%2F%26%3D%2B%E9%41");
}

TEST(ZUrlTest, EqualityHashAndParents) {
    cLibraryPool pool;
    ZUrl a("http://h.test/p/q?x=1");
    const ZUrl b("http://h.test/p/q?x=1");
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetHash(), b.GetHash());
    EXPECT_NE(a.GetHash() & 0x80000000u, 0u);
    ZUrl c(b);
    c.SetParameter(ZString("y"), ZString("a b"));
    EXPECT_EQ(Narrow(c.GetPathAndQuery()), "/p/q?x=1&y=a%20b");
    ZUrl fresh(c.ToString(true));
    EXPECT_FALSE(a == fresh);
    EXPECT_FALSE(ZUrl("http://h.test:81/p/q?x=1") == a);
    // Every part goes into the hash, the port too.
    EXPECT_NE(ZUrl("http://h.test:81/p/q?x=1").GetHash(), a.GetHash());
    EXPECT_NE(ZUrl("http://h.test/p/q?x=2").GetHash(), a.GetHash());
    EXPECT_FALSE(ZUrl("http://v!h.test/p/q?x=1") == a);
    EXPECT_TRUE(ZUrl("http://h.test/p").IsParentOf(a));
    EXPECT_FALSE(ZUrl("http://h.test:81/p").IsParentOf(a));
    EXPECT_FALSE(ZUrl("http://h.test/r").IsParentOf(a));
}

} // namespace
