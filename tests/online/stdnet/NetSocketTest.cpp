#include "online/stdnet/NetSocket.h"
#include "online/stdnet/Socket.h"
#include "online/TitleServers.h"

#include "tests/online/stdnet/LibraryPool.h"
#include "tests/online/stdnet/ScriptedHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

using namespace xqstdnet;

namespace {

// The service's lookup in the tests: "localhost" is found, every other name is not (11001), and
// "broken" fails outright, so no test asks a real name server.
int32_t TestLookup(const char* name, uint32_t& host) {
    if (std::strcmp(name, "localhost") == 0) {
        host = 0x7F000001u;
        return 0;
    }
    return std::strcmp(name, "broken") == 0 ? 10050 : 11001;
}

class NetSocketTest : public testing::Test {
protected:
    void SetUp() override {
        SetHostLookup(TestLookup);
        NetStartup(nullptr, nullptr, nullptr, true);
    }
    void TearDown() override {
        NetCleanup();
        SetHostLookup(nullptr);
    }
    cLibraryPool pool;
};

std::string Quad(const NetAddress& address) {
    return std::to_string(address.bytes[0]) + "." + std::to_string(address.bytes[1]) + "." +
           std::to_string(address.bytes[2]) + "." + std::to_string(address.bytes[3]);
}

TEST_F(NetSocketTest, ResolveHostNameFallsBackToDottedQuadsOnlyForNamesNotFound) {
    struct Case {
        const char* name;
        bool resolves;
        const char* quad;
    };
    const Case cases[] = {
        {"localhost", true, "127.0.0.1"},
        {"10.0.0.1", true, "10.0.0.1"},
        {"10.0.0", false, ""},
        {"10.0.0.256", false, ""},
        {"10.0.0.255", true, "10.0.0.255"},
        {".1..3", true, "0.1.0.3"},      // empty parts count 0
        {"1.2.3.4:80", true, "1.2.3.4"}, // text after the fourth part is ignored
        {"1.2.x.4", false, ""},
        {"broken", false, ""},             // a failed lookup is no "not found"
        {"2a.xlsp", false, ""},            // no title servers on the local service
        {"1.2.3.4.XLSP", true, "1.2.3.4"}, // the upper-case suffix is an ordinary name
    };
    for (const Case& c : cases) {
        NetAddress address;
        address.secure = 7;
        EXPECT_EQ(ResolveHostName(&address, c.name), c.resolves) << c.name;
        if (c.resolves) {
            EXPECT_EQ(Quad(address), c.quad) << c.name;
            EXPECT_EQ(address.secure, 0) << c.name;
        }
    }
    const std::string longPrefix(64, 'a');
    NetAddress address;
    EXPECT_FALSE(ResolveHostName(&address, (longPrefix + ".xlsp").c_str()));
    EXPECT_FALSE(ResolveHostNameWide(nullptr, u"localhost"));
    EXPECT_TRUE(ResolveHostNameWide(&address, u"10.0.0.9"));
    EXPECT_EQ(Quad(address), "10.0.0.9");
}

// The title servers take turns; the service id is the hex prefix, with or without "0x", and an id
// of 0 fails after taking its turn.
TEST_F(NetSocketTest, TitleServerNamesTakeTheServersInTurnAsSecureAddresses) {
    cTitleServers::Get().SetServers(cTitleServers::ParseServerList("127.0.0.1,127.0.0.2,bad,1.2.3,127.0.0.3"));
    struct Case {
        const char* name;
        bool resolves;
        const char* quad;
    };
    const Case cases[] = {
        {"1a2b.xlsp", true, "127.0.0.1"}, {"1a2b.xlsp", true, "127.0.0.2"}, {"0x1a2b.xlsp", true, "127.0.0.3"},
        {"1A2B.xlsp", true, "127.0.0.1"}, {"0.xlsp", false, ""},            {"zz.xlsp", false, ""},
        {"7.xlsp", true, "127.0.0.1"},    {"1a2b.XLSP", false, ""},
    };
    for (const Case& c : cases) {
        NetAddress address;
        EXPECT_EQ(ResolveHostName(&address, c.name), c.resolves) << c.name;
        if (!c.resolves) continue;
        EXPECT_EQ(Quad(address), c.quad) << c.name;
        EXPECT_EQ(address.secure, 1) << c.name;
    }
}

// A connection to a secure address first starts the service's secure connection and waits for it;
// a lost one closes the record, and an address that is no title server's cannot be secured.
TEST_F(NetSocketTest, ASecureAddressConnectsOnlyAfterTheServicesSecureConnection) {
    NetSocket* listener = NetSocketCreate(kNetStream, false, false);
    const uint8_t loopback[4] = {127, 0, 0, 1};
    const uint16_t port = NetSocketBind(listener, loopback, 0);
    ASSERT_NE(port, 0);
    cTitleServers& servers = cTitleServers::Get();
    servers.SetServers({{127, 0, 0, 1}});
    NetAddress address;
    ASSERT_TRUE(ResolveHostName(&address, "2a.xlsp"));
    NetSocket* client = NetSocketCreate(kNetStream, true, false);
    ASSERT_NE(client, nullptr);
    // created -> starting -> waiting (the start) -> waiting (connecting) -> ready.
    const int32_t states[] = {kNetSecureStarting, kNetSecureWaiting, kNetSecureWaiting, kNetReadyToConnect};
    for (const int32_t state : states) {
        EXPECT_FALSE(NetSocketConnect(client, address, port));
        EXPECT_EQ(client->state, state);
        EXPECT_EQ(client->lastError, kNetErrorTryAgain);
    }
    EXPECT_EQ(servers.secureStarts, 1);
    EXPECT_EQ(client->secureConnect, 1);
    for (int32_t step = 0; step < 100 && client->state != kNetConnected; ++step)
        NetSocketConnect(client, address, port);
    EXPECT_EQ(client->state, kNetConnected);
    NetSocketClose(client);
    // A second record finds the secure connection standing and goes straight on to the connect.
    client = NetSocketCreate(kNetStream, true, false);
    NetSocketConnect(client, address, port);
    NetSocketConnect(client, address, port);
    EXPECT_EQ(client->state, kNetReadyToConnect);
    EXPECT_EQ(servers.secureStarts, 1);
    NetSocketClose(client);

    // The connection is lost while the record waits for it.
    servers.SetServers({{127, 0, 0, 1}});
    client = NetSocketCreate(kNetStream, true, false);
    NetSocketConnect(client, address, port);
    NetSocketConnect(client, address, port);
    ASSERT_EQ(client->state, kNetSecureWaiting);
    uint32_t word = 0;
    std::memcpy(&word, address.bytes, 4);
    servers.DropSecureConnection(word);
    EXPECT_FALSE(NetSocketConnect(client, address, port));
    EXPECT_EQ(client->state, kNetClosed);
    EXPECT_EQ(client->lastError, kNetErrorClosed);
    NetSocketClose(client);

    // A blocking record runs the whole machine in one call; an address no server has fails.
    client = NetSocketCreate(kNetStream, false, false);
    EXPECT_TRUE(NetSocketConnect(client, address, port));
    NetSocketClose(client);
    NetAddress stranger;
    stranger.bytes[0] = 10;
    stranger.secure = 1;
    client = NetSocketCreate(kNetStream, true, false);
    NetSocketConnect(client, stranger, port);
    EXPECT_FALSE(NetSocketConnect(client, stranger, port));
    EXPECT_EQ(client->lastError, kNetErrorFailed);
    EXPECT_EQ(client->state, kNetSecureStarting);
    NetSocketClose(client);
    NetSocketClose(listener);
}

// A failed enumeration leaves the list unloaded: a later one that works loads it.
TEST_F(NetSocketTest, ATitleServerListThatCannotBeReadResolvesNothing) {
    cTitleServers& servers = cTitleServers::Get();
    servers.SetServers({{127, 0, 0, 5}});
    servers.enumerateAnswer = 1627;
    NetAddress address;
    EXPECT_FALSE(ResolveHostName(&address, "2a.xlsp"));
    servers.enumerateAnswer = 0;
    EXPECT_TRUE(ResolveHostName(&address, "2a.xlsp"));
    EXPECT_EQ(Quad(address), "127.0.0.5");
}

TEST_F(NetSocketTest, SocketAddressesHaveTheWindowsLayout) {
    const uint8_t ip[4] = {127, 0, 0, 1};
    uint8_t raw[16];
    std::memset(raw, 0xAA, sizeof raw);
    MakeSocketAddress(raw, ip, 8931);
    const uint8_t expected[16] = {2, 0, 0x22, 0xE3, 127, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(raw, expected, 16), 0);
    uint8_t back[4] = {};
    uint16_t port = 0;
    SplitSocketAddress(raw, back, &port);
    EXPECT_EQ(port, 8931);
    EXPECT_EQ(std::memcmp(back, ip, 4), 0);
}

TEST_F(NetSocketTest, CreateRefusesSecureSocketsAndUnknownKinds) {
    EXPECT_EQ(NetSocketCreate(kNetStream, false, true), nullptr);
    EXPECT_EQ(NetSocketCreate(3, false, false), nullptr);
    NetSocket* socket = NetSocketCreate(kNetStream, false, false);
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->state, kNetCreated);
    EXPECT_EQ(socket->lastError, kNetErrorNone);
    EXPECT_TRUE(NetSocketClose(socket));
}

TEST_F(NetSocketTest, StreamConnectsSendsAndSeesTheOrderlyClose) {
    NetSocket* listener = NetSocketCreate(kNetStream, false, false);
    const uint8_t loopback[4] = {127, 0, 0, 1};
    const uint16_t port = NetSocketBind(listener, loopback, 0);
    ASSERT_NE(port, 0);
    EXPECT_EQ(listener->state, kNetBound);

    NetSocket* client = NetSocketCreate(kNetStream, false, false);
    NetAddress address;
    ASSERT_TRUE(ResolveHostName(&address, "127.0.0.1"));
    ASSERT_TRUE(NetSocketConnect(client, address, port));
    EXPECT_EQ(client->state, kNetConnected);
    uint8_t peer[4];
    uint16_t peerPort = 0;
    NetSocket* accepted = NetSocketAccept(listener, peer, &peerPort);
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(std::memcmp(peer, loopback, 4), 0);
    EXPECT_EQ(accepted->state, kNetCreated);

    EXPECT_EQ(NetSocketSend(client, "hello", 5), 5);
    NetSelectList in{1, {{accepted, reinterpret_cast<void*>(42)}}};
    NetSelectList out{};
    EXPECT_EQ(NetSelectReadable(&out, &in, true), 0);
    ASSERT_EQ(out.count, 1);
    EXPECT_EQ(out.entries[0].user, reinterpret_cast<void*>(42));
    char buffer[8] = {};
    EXPECT_EQ(NetSocketReceive(accepted, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(NetSelectReadable(&out, &in, false), 3);

    NetSocketClose(client);
    EXPECT_EQ(NetSocketReceive(accepted, buffer, sizeof buffer), 0);
    EXPECT_EQ(NetSocketGetError(accepted), kNetErrorClosed);
    EXPECT_EQ(accepted->state, kNetClosed);
    // A closed record answers at once, without a call.
    EXPECT_EQ(NetSocketSend(accepted, "x", 1), 0);
    EXPECT_EQ(NetSocketGetError(accepted), kNetErrorClosed);
    NetSocketClose(accepted);
    NetSocketClose(listener);
}

TEST_F(NetSocketTest, RefusedBlockingConnectFailsWithErrorOne) {
    // A port bound but not listening refuses at once.
    NetSocket* holder = NetSocketCreate(kNetDatagram, false, false);
    const uint8_t loopback[4] = {127, 0, 0, 1};
    const uint16_t port = NetSocketBind(holder, loopback, 0);
    NetSocket* client = NetSocketCreate(kNetStream, false, false);
    NetAddress address;
    ResolveHostName(&address, "127.0.0.1");
    EXPECT_FALSE(NetSocketConnect(client, address, port));
    EXPECT_EQ(NetSocketGetError(client), kNetErrorFailed);
    NetSocketClose(client);
    NetSocketClose(holder);
}

TEST_F(NetSocketTest, ZSocketReadsLinesBytesAndWholeSends) {
    cScriptedHttpServer server({std::string("HTTP/1.1 200 OK\r\nresting")});
    ZSocket socket;
    ASSERT_TRUE(socket.Connect(ZString("127.0.0.1"), server.Port(), false, 5));
    std::string payload(3000, 'p');
    payload = "POST / HTTP/1.1\r\nContent-Length:3000\r\n\r\n" + payload;
    ASSERT_TRUE(socket.SendAll(payload.data(), int32_t(payload.size())));
    char line[64];
    ASSERT_NE(socket.ReadLine(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "HTTP/1.1 200 OK\n"); // 15 bytes and the kept line feed
    // A 5-byte buffer takes 4 bytes and leaves the rest for the next read.
    char small[5];
    ASSERT_NE(socket.ReadLine(small, sizeof small), nullptr);
    EXPECT_STREQ(small, "rest");
    EXPECT_EQ(socket.ReadLine(line, 0), nullptr);
    ASSERT_NE(socket.ReadLine(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "ing"); // the server closed after it: the text so far
    EXPECT_EQ(socket.ReadLine(line, sizeof line), nullptr);
    EXPECT_EQ(socket.ReadByte(), -1);
    ASSERT_TRUE(server.WaitForRequests(1, 2000));
    EXPECT_EQ(server.Requests()[0], payload);
    socket.Close();
    EXPECT_EQ(socket.ReadByte(), -1);
    EXPECT_FALSE(socket.SendAll("x", 1));
}

TEST_F(NetSocketTest, ZSocketConnectRetriesUntilTheTimeLimitAndStopsOnShutdown) {
    ZSocket socket;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(socket.Connect(ZString("nowhere"), 80, false, 2));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(1900));
    EXPECT_LT(took, std::chrono::milliseconds(3500));
    EXPECT_FALSE(socket.IsOpen());

    ZSocket cancelled;
    cancelled.Shutdown();
    const auto again = std::chrono::steady_clock::now();
    EXPECT_FALSE(cancelled.Connect(ZString("nowhere"), 80, false, 10));
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(500));
}

} // namespace
