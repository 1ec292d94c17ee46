#include "online/stdnet/HttpConnection.h"
#include "online/stdnet/Log.h"
#include "online/TitleServers.h"

#include "tests/online/stdnet/LibraryPool.h"
#include "tests/online/stdnet/ScriptedHttpServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace xqstdnet;

namespace {

const char kFixedLines[] = "Accept:*/*\r\n"
                           "Connection:close\r\n"
                           "Cache-Control:no-transform\r\n"
                           "Accept-Charset:UTF-8\r\n"
                           "Accept-Encoding:identity;q=1.0, gzip;q=0\r\n";

std::string Narrow(const ZString& text) {
    std::string out;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        out += char(text.CharAt(i));
    return out;
}

class ZHttpConnectionTest : public testing::Test {
protected:
    cLibraryPool pool;
};

TEST_F(ZHttpConnectionTest, PostSendsTheExactRequest) {
    // The Host line leaves the port out only for 80, and a virtual host replaces the host. Ports 80
    // and 8080 are used when this machine lets the test bind them.
    struct Case {
        uint16_t port;
        const char* prefix;
        const char* path;
        const char* host;
    };
    const Case cases[] = {
        {80, "http://127.0.0.1", "/m", "127.0.0.1"},
        {8080, "http://127.0.0.1", "/m", "127.0.0.1:8080"},
        {0, "http://stats.test!127.0.0.1", "/m?a=1", "stats.test:"},
    };
    for (const Case& c : cases) {
        cScriptedHttpServer server({std::string("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")}, c.port);
        if (!server.Bound()) {
            std::printf("port %d is taken here: its case is left out\n", c.port);
            continue;
        }
        const std::string url = std::string(c.prefix) + ":" + std::to_string(server.Port()) + c.path;
        const std::string host = c.port == 0 ? c.host + std::to_string(server.Port()) : std::string(c.host);
        ZHttpConnection connection;
        ASSERT_TRUE(connection.Connect(ZUrl(url.c_str()), 5)) << url;
        ASSERT_TRUE(connection.Post(10, "text/plain;charset=UTF-8", nullptr));
        connection.WriteBody("0123456789", 10);
        EXPECT_EQ(connection.GetStatusCode(), 200);
        ASSERT_TRUE(server.WaitForRequests(1, 2000));
        EXPECT_EQ(server.Requests()[0], std::string("POST ") + c.path + " HTTP/1.1\r\n" + kFixedLines + "Host:" + host +
                                            "\r\nContent-Type:text/plain;charset=UTF-8\r\nContent-Length:10\r\n\r\n"
                                            "0123456789")
            << url;
    }
}

// The telemetry's road to a title server: the ".xlsp" host is the service's server on loopback,
// reached after the service's secure connection; the Host line keeps the name.
TEST_F(ZHttpConnectionTest, ATitleServerNameIsReachedThroughTheServicesSecureConnection) {
    cScriptedHttpServer server({std::string("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")});
    cTitleServers::Get().SetServers({{127, 0, 0, 1}});
    const std::string url = "http://5f3.xlsp:" + std::to_string(server.Port()) + "/m";
    ZHttpConnection connection;
    ASSERT_TRUE(connection.Connect(ZUrl(url.c_str()), 5));
    EXPECT_EQ(cTitleServers::Get().secureStarts, 1);
    ASSERT_TRUE(connection.Post(2, "text/plain;charset=UTF-8", nullptr));
    connection.WriteBody("ok", 2);
    EXPECT_EQ(connection.GetStatusCode(), 200);
    ASSERT_TRUE(server.WaitForRequests(1, 2000));
    EXPECT_NE(server.Requests()[0].find("Host:5f3.xlsp:" + std::to_string(server.Port())), std::string::npos);
}

TEST_F(ZHttpConnectionTest, GetSendsTheCallersHeaderPairs) {
    cScriptedHttpServer server({std::string("HTTP/1.1 204 No Content\r\n\r\n")});
    ZHttpConnection connection;
    ASSERT_TRUE(connection.Connect(ZUrl(server.Url("/m").c_str()), 5));
    TList<ZString> headers;
    headers.Add(ZString("X-Probe"));
    headers.Add(ZString("1"));
    EXPECT_TRUE(connection.Get(&headers));
    ASSERT_TRUE(server.WaitForRequests(1, 2000));
    EXPECT_EQ(server.Requests()[0], std::string("GET /m HTTP/1.1\r\n") + kFixedLines +
                                        "Host:127.0.0.1:" + std::to_string(server.Port()) + "\r\nX-Probe:1\r\n\r\n");
}

TEST_F(ZHttpConnectionTest, FollowsInterimRepliesAndRelativeRedirects) {
    cScriptedHttpServer server(
        {std::string("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 302 Found\r\nLocation: next?x=1\r\n\r\n"),
         std::string("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello")});
    ZHttpConnection connection;
    ASSERT_TRUE(connection.Connect(ZUrl(server.Url("/a/first").c_str()), 5));
    ASSERT_TRUE(connection.Post(2, "text/plain", nullptr));
    connection.WriteBody("hi", 2);
    EXPECT_EQ(connection.GetStatusCode(), 200);
    EXPECT_FALSE(connection.ServerVersionAtLeast(1, 1));
    EXPECT_TRUE(connection.ServerVersionAtLeast(1, 0));
    EXPECT_EQ(Narrow(connection.GetUrl().GetPathAndQuery()), "/a/next?x=1");
    ASSERT_TRUE(server.WaitForRequests(2, 2000));
    // The redirect is followed with GET and without the first request's body.
    EXPECT_EQ(server.Requests()[1].rfind("GET /a/next?x=1 HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(server.Requests()[1].find("Content-Length"), std::string::npos);
    // Content length 5: a read of 6 takes nothing, five bytes come one by one, the sixth is -1.
    char buffer[8];
    EXPECT_EQ(connection.Read(buffer, 6), 0);
    for (char expected : std::string("hello"))
        EXPECT_EQ(connection.ReadByte(), expected);
    EXPECT_EQ(connection.ReadByte(), -1);
    EXPECT_TRUE(connection.AtEnd());
}

TEST_F(ZHttpConnectionTest, StatusRules) {
    struct Case {
        const char* reply;
        bool ok;
        int32_t status;
    };
    const Case cases[] = {
        {"HTTP/1.1 304 Not Modified\r\n\r\n", true, 304},
        {"HTTP/1.1 301 Moved\r\n\r\n", false, 301},
        {"HTTP/1.1 303 See Other\r\nLocation: /x\r\n\r\n", false, 303},
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno", false, 404},
        {"http/1.1 200 OK\r\n\r\n", false, 0},
    };
    for (const Case& c : cases) {
        cScriptedHttpServer server({std::string(c.reply)});
        ZHttpConnection connection;
        ASSERT_TRUE(connection.Connect(ZUrl(server.Url("/").c_str()), 5));
        EXPECT_EQ(connection.Get(nullptr), c.ok) << c.reply;
        EXPECT_EQ(connection.GetStatusCode(), c.status) << c.reply;
    }
}

TEST_F(ZHttpConnectionTest, ReadsChunkedBodies) {
    cScriptedHttpServer server({std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"
                                            "4;ext=1\r\nabcd\r\n 1a\r\nefghijklmnopqrstuvwxyz0123\r\n0\r\n\r\n")});
    ZHttpConnection connection;
    ASSERT_TRUE(connection.Connect(ZUrl(server.Url("/").c_str()), 5));
    ASSERT_TRUE(connection.Get(nullptr));
    EXPECT_TRUE(connection.IsChunked());
    // Sizes are hexadecimal: 0x1a is 26.
    char buffer[32] = {};
    EXPECT_EQ(connection.Read(buffer, 30), 30);
    EXPECT_EQ(std::string(buffer, 30), "abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(connection.Read(buffer, 4), 0); // the final size line
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_EQ(connection.Read(buffer, 4), 0); // past the last chunk
    EXPECT_FALSE(connection.IsConnected());
}

TEST_F(ZHttpConnectionTest, HeadersAndCharsets) {
    cScriptedHttpServer server({std::string("HTTP/1.1 200 OK\r\n"
                                            "content-length: 3\r\n"
                                            "Content-Type:  text/html; q=1; charset=\"ISO-8859-5\"\r\n"
                                            "Cache-Control: max-age=\"60\" , no-cache, private=\"a,b\"\r\n"
                                            "Content-Range: bytes 200-299/1000\r\n"
                                            "no colon here\r\n"
                                            "\r\n"
                                            "\xE9\xE8z"),
                                std::string("HTTP/1.1 200 OK\r\nContent-Type: image/png; charset=utf-8\r\n"
                                            "Content-Range: bytes 5-9/*\r\n\r\n\xC3\xA9")});
    ZHttpConnection text;
    ASSERT_TRUE(text.Connect(ZUrl(server.Url("/").c_str()), 5));
    ASSERT_TRUE(text.Get(nullptr));
    EXPECT_EQ(Narrow(text.GetHeader(ZString("CONTENT-LENGTH"))), "3");
    EXPECT_EQ(text.GetContentLength(), 3);
    EXPECT_TRUE(text.IsText());
    EXPECT_EQ(Narrow(text.GetCacheControl(ZString("max-age"))), "60");
    EXPECT_EQ(Narrow(text.GetCacheControl(ZString("no-cache"))), "no-cache");
    EXPECT_EQ(Narrow(text.GetCacheControl(ZString("private"))), "a,b");
    int32_t first = 0, total = 0;
    EXPECT_TRUE(text.GetContentRange(&first, &total));
    EXPECT_EQ(first, 200);
    EXPECT_EQ(total, 1000);
    EXPECT_EQ(text.ReadChar(), 0x0449); // through the table, not the raw byte
    EXPECT_EQ(text.ReadChar(), 0x0448);
    EXPECT_EQ(text.ReadChar(), 'z');
    EXPECT_EQ(text.ReadChar(), -1);

    ZHttpConnection image;
    ASSERT_TRUE(image.Connect(ZUrl(server.Url("/").c_str()), 5));
    ASSERT_TRUE(image.Get(nullptr));
    EXPECT_FALSE(image.IsText());
    EXPECT_TRUE(image.GetContentRange(&first, &total));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(total, 10);              // "*": the last byte plus one
    EXPECT_EQ(image.ReadChar(), 0xC3); // no decoder: bytes as they are
}

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST_F(ZHttpConnectionTest, HostileRepliesAreMalformed) {
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> replies;
        bool ok;
    };
    const std::string ok = "HTTP/1.1 200 OK\r\n\r\n";
    const Case cases[] = {
        {"no status line", {std::string("")}, false},
        {"garbage status", {std::string("SMTP ready\r\n\r\n")}, false},
        {"endless headers", {"HTTP/1.1 200 OK\r\n" + Repeat("X-A: 1\r\n", 101) + "\r\n"}, false},
        {"a hundred headers", {"HTTP/1.1 200 OK\r\n" + Repeat("X-A: 1\r\n", 100) + "\r\n"}, true},
        {"huge headers",
         {"HTTP/1.1 200 OK\r\n" + Repeat("X-B: " + std::string(240, 'b') + "\r\n", 70) + "\r\n"},
         false},
        {"content length 2^40", {std::string("HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\n")}, false},
        {"negative content length", {std::string("HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n")}, false},
        {"redirect loop", {std::string("HTTP/1.1 302 Found\r\nLocation: /loop\r\n\r\n")}, false},
        {"five redirects",
         {std::string("HTTP/1.1 302 Found\r\nLocation: /1\r\n\r\n"),
          std::string("HTTP/1.1 302 Found\r\nLocation: /2\r\n\r\n"),
          std::string("HTTP/1.1 302 Found\r\nLocation: /3\r\n\r\n"),
          std::string("HTTP/1.1 302 Found\r\nLocation: /4\r\n\r\n"),
          std::string("HTTP/1.1 302 Found\r\nLocation: /5\r\n\r\n"), ok},
         true},
        {"endless 100s", {Repeat("HTTP/1.1 100 Continue\r\n\r\n", 6) + ok}, false},
        {"five 100s", {Repeat("HTTP/1.1 100 Continue\r\n\r\n", 5) + ok}, true},
    };
    for (const Case& c : cases) {
        cScriptedHttpServer server(c.replies);
        ZHttpConnection connection;
        ASSERT_TRUE(connection.Connect(ZUrl(server.Url("/").c_str()), 5)) << c.name;
        EXPECT_EQ(connection.Get(nullptr), c.ok) << c.name;
        if (!c.ok && connection.GetStatusCode() != 0) {
            EXPECT_FALSE(connection.IsConnected()) << c.name;
        }
    }
}

TEST_F(ZHttpConnectionTest, OverflowingChunkSizeClosesTheConnection) {
    cScriptedHttpServer server({std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffff\r\nabc")});
    ZHttpConnection connection;
    ASSERT_TRUE(connection.Connect(ZUrl(server.Url("/").c_str()), 5));
    ASSERT_TRUE(connection.Get(nullptr));
    char buffer[8];
    EXPECT_EQ(connection.Read(buffer, 3), 0);
    EXPECT_FALSE(connection.IsConnected());
}

} // namespace

// With the log on, a failed connect names the address, and a reply outside 1xx-3xx is written out
// as its status, its headers in name order, "<END>" and then its body as it came.
TEST_F(ZHttpConnectionTest, FailuresAreWrittenToTheLogWhenItIsOn) {
    cTempFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    EnableLog(true);
    {
        ZHttpConnection refused;
        EXPECT_FALSE(refused.Connect(ZUrl("http://127.0.0.1:9/x?a=1"), 0));
        cScriptedHttpServer server(
            {std::string("HTTP/1.1 404 Not Found\r\nX-Why:  gone \r\nno colon is no header\r\nContent-Length: 8\r\n\r\nno\r\nsuch")});
        ZHttpConnection connection;
        ASSERT_TRUE(connection.Connect(ZUrl(server.Url("/").c_str()), 5));
        EXPECT_FALSE(connection.Get(nullptr));
        // A 304 is a success and logs nothing.
        cScriptedHttpServer unchanged({std::string("HTTP/1.1 304 Not Modified\r\nX-Quiet: 1\r\n\r\n")});
        ZHttpConnection quiet;
        ASSERT_TRUE(quiet.Connect(ZUrl(unchanged.Url("/").c_str()), 5));
        EXPECT_TRUE(quiet.Get(nullptr));
    }
    EnableLog(false);
    const std::string text = folder.Read("log.txt");
    std::filesystem::current_path(previous);
    EXPECT_NE(text.find("Connect to http://127.0.0.1:9/x?a=1 failed\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Got HTTP error 404, headers follow\r\ncontent-length:8\r\nx-why:gone\r\n<END>\r\nno\r\nsuch"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("X-Quiet"), std::string::npos);
    EXPECT_EQ(text.find("x-quiet"), std::string::npos);
}
