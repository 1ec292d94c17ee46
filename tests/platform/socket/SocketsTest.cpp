// The socket layer: address helpers and the port base, the real backend over loopback (non-blocking
// reads answering 10035, broadcast on the loopback network, the shared discovery port, streams),
// the in-process null network and the scripted backend's fates.
#include "platform/socket/Sockets.h"
#include "platform/socket/null/NullSockets.h"
#include "platform/socket/posix/PosixSockets.h"
#include "platform/socket/scripted/ScriptedSockets.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

constexpr uint32_t kLocal1 = 0x7F000001u; // 127.0.0.1
constexpr uint32_t kLocal2 = 0x7F000002u; // 127.0.0.2

SOCKET Udp(cSocketBackend& backend, uint32_t address, uint16_t port, bool nonBlocking = true) {
    const SOCKET socket = backend.Socket(AF_INET_WSA, SOCK_DGRAM_WSA, IPPROTO_VDP);
    EXPECT_NE(socket, INVALID_SOCKET);
    uint32_t on = nonBlocking ? 1 : 0;
    EXPECT_EQ(backend.IoctlSocket(socket, FIONBIO, &on), 0);
    EXPECT_EQ(backend.Bind(socket, MakeSockAddr(address, port)), 0);
    return socket;
}

uint16_t BoundPort(cSocketBackend& backend, SOCKET socket) {
    sSockAddr name;
    EXPECT_EQ(backend.GetSockName(socket, &name), 0);
    return SockAddrPort(name);
}

// Reads one datagram, waiting a little for the kernel's loopback to hand it over.
int32_t ReadSoon(cSocketBackend& backend, SOCKET socket, void* buffer, int32_t size, sSockAddr* from) {
    for (int i = 0; i < 200; ++i) {
        const int32_t got = backend.RecvFrom(socket, buffer, size, from);
        if (got >= 0 || GetLastSocketError() != WSAEWOULDBLOCK) return got;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return SOCKET_ERROR;
}

// A port base of this process, so parallel test runs do not meet on one port.
uint16_t PrivatePortBase() {
    return uint16_t(20000 + (getpid() % 2000) * 8);
}

} // namespace

TEST(SocketAddressTest, ConvertsAddressesPortsAndText) {
    const sSockAddr address = MakeSockAddr(0x7F000102u, 1000);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&address);
    // Family 2, port 1000 big-endian (3, 232), address 127.0.1.2 in network order.
    const uint8_t expected[16] = {2, 0, 3, 232, 127, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, 16), 0);
    EXPECT_EQ(SockAddrHost(address), 0x7F000102u);
    EXPECT_EQ(SockAddrPort(address), 1000);

    struct sCase {
        const char* text;
        bool valid;
        uint32_t address;
    };
    const sCase cases[] = {{"127.0.0.2", true, kLocal2},
                           {"255.255.255.255", true, 0xFFFFFFFFu},
                           {"10.1.2.3", true, 0x0A010203u},
                           {"256.0.0.1", false, 0},
                           {"1.2.3", false, 0},
                           {"1.2.3.4.5", false, 0},
                           {"1..2.3", false, 0},
                           {"", false, 0},
                           {"1.2.3.4 ", false, 0},
                           {"0001.2.3.4", false, 0}};
    for (const sCase& c : cases) {
        uint32_t parsed = 0;
        EXPECT_EQ(ParseIpv4(c.text, parsed), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(parsed, c.address) << c.text;
            EXPECT_EQ(Ipv4Text(parsed), c.text);
        }
    }
    EXPECT_TRUE(IsLoopbackAddress(0x7F123456u));
    EXPECT_FALSE(IsLoopbackAddress(0x80000001u));
}

TEST(SocketAddressTest, PortBaseMovesPlayAndDiscoveryTogether) {
    unsetenv("VARDECK_PORT_BASE");
    SetPortBase(0);
    EXPECT_EQ(MapPort(kPlayPort), 1000);
    EXPECT_EQ(MapPort(kDiscoveryPort), 1003);
    setenv("VARDECK_PORT_BASE", "31000", 1);
    EXPECT_EQ(MapPort(kPlayPort), 31000);
    EXPECT_EQ(MapPort(kDiscoveryPort), 31003);
    // The switch wins over the environment; other ports stay as they are.
    SetPortBase(42000);
    EXPECT_EQ(MapPort(kPlayPort), 42000);
    EXPECT_EQ(MapPort(kDiscoveryPort), 42003);
    EXPECT_EQ(MapPort(1001), 1001);
    SetPortBase(0);
    setenv("VARDECK_PORT_BASE", "65534", 1); // no room for discovery above it
    EXPECT_EQ(MapPort(kPlayPort), 1000);
    unsetenv("VARDECK_PORT_BASE");

    EXPECT_EQ(GetBroadcastAddress(), 0xFFFFFFFFu);
    setenv("VARDECK_BROADCAST_ADDRESS", "127.255.255.255", 1);
    EXPECT_EQ(GetBroadcastAddress(), 0x7FFFFFFFu);
    unsetenv("VARDECK_BROADCAST_ADDRESS");
}

TEST(PosixSocketsTest, MapsErrnoToWsaNumbers) {
    const std::pair<int, int32_t> cases[] = {
        {EAGAIN, WSAEWOULDBLOCK},          {EWOULDBLOCK, WSAEWOULDBLOCK}, {EADDRINUSE, WSAEADDRINUSE},
        {ECONNREFUSED, WSAECONNREFUSED},   {ECONNRESET, WSAECONNRESET},   {EMSGSIZE, WSAEMSGSIZE},
        {ENOTSOCK, WSAENOTSOCK},           {EBADF, WSAENOTSOCK},          {EACCES, WSAEACCES},
        {EADDRNOTAVAIL, WSAEADDRNOTAVAIL}, {ENETUNREACH, WSAENETUNREACH}, {ENOTCONN, WSAENOTCONN},
        {EINPROGRESS, WSAEINPROGRESS},     {ENOBUFS, WSAENOBUFS},         {EINVAL, WSAEINVAL}};
    for (const auto& [error, wsa] : cases)
        EXPECT_EQ(WsaErrorFromErrno(error), wsa) << error;
}

TEST(PosixSocketsTest, DatagramsOverLoopbackWithNonBlockingReads) {
    cPosixSocketBackend backend;
    const SOCKET a = Udp(backend, kLocal1, 0);
    const SOCKET b = Udp(backend, kLocal2, 0);
    uint8_t buffer[64];
    sSockAddr from;
    // Nothing waits: the non-blocking read answers 10035.
    EXPECT_EQ(backend.RecvFrom(b, buffer, sizeof buffer, &from), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAEWOULDBLOCK);

    const char text[] = "hello";
    EXPECT_EQ(backend.SendTo(a, text, 5, MakeSockAddr(kLocal2, BoundPort(backend, b))), 5);
    ASSERT_EQ(ReadSoon(backend, b, buffer, sizeof buffer, &from), 5);
    EXPECT_EQ(std::memcmp(buffer, text, 5), 0);
    EXPECT_EQ(SockAddrHost(from), kLocal1);
    EXPECT_EQ(SockAddrPort(from), BoundPort(backend, a));

    // A datagram longer than the buffer is cut and reported as Windows does.
    uint8_t big[100] = {};
    EXPECT_EQ(backend.SendTo(a, big, 100, MakeSockAddr(kLocal2, BoundPort(backend, b))), 100);
    EXPECT_EQ(ReadSoon(backend, b, buffer, 10, &from), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAEMSGSIZE);

    // Bad calls answer their WSA numbers.
    EXPECT_EQ(backend.Socket(AF_INET_WSA, SOCK_DGRAM_WSA, 99), INVALID_SOCKET);
    EXPECT_EQ(GetLastSocketError(), WSAEPROTONOSUPPORT);
    uint32_t on = 1;
    EXPECT_EQ(backend.IoctlSocket(a, 0x1234, &on), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAEINVAL);
    const SOCKET taken = backend.Socket(AF_INET_WSA, SOCK_DGRAM_WSA, IPPROTO_UDP_WSA);
    EXPECT_EQ(backend.Bind(taken, MakeSockAddr(kLocal2, BoundPort(backend, b))), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAEADDRINUSE);
    EXPECT_EQ(backend.CloseSocket(taken), 0);
    EXPECT_EQ(backend.CloseSocket(a), 0);
    EXPECT_EQ(backend.CloseSocket(b), 0);
}

TEST(PosixSocketsTest, DiscoveryPortIsSharedAndBroadcastNeedsTheOption) {
    cPosixSocketBackend backend;
    SetPortBase(PrivatePortBase());
    const uint16_t discovery = MapPort(kDiscoveryPort);
    const SOCKET first = Udp(backend, 0, discovery);
    const SOCKET second = Udp(backend, 0, discovery);
    const SOCKET prober = Udp(backend, kLocal1, 0);
    const sSockAddr everyone = MakeSockAddr(0x7FFFFFFFu, discovery);
    const uint8_t probe[9] = {170, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(backend.SendTo(prober, probe, 9, everyone), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAEACCES);
    const uint8_t yes = 1; // Windows accepts a one-byte BOOL
    ASSERT_EQ(backend.SetSockOpt(prober, SOL_SOCKET_WSA, SO_BROADCAST_WSA, &yes, 1), 0);
    EXPECT_EQ(backend.SendTo(prober, probe, 9, everyone), 9);
    uint8_t buffer[16];
    sSockAddr from;
    EXPECT_EQ(ReadSoon(backend, first, buffer, sizeof buffer, &from), 9);
    EXPECT_EQ(ReadSoon(backend, second, buffer, sizeof buffer, &from), 9);
    EXPECT_EQ(buffer[0], 170);
    // The play port is not shared.
    const SOCKET play = Udp(backend, kLocal1, MapPort(kPlayPort));
    const SOCKET again = backend.Socket(AF_INET_WSA, SOCK_DGRAM_WSA, IPPROTO_VDP);
    EXPECT_EQ(backend.Bind(again, MakeSockAddr(kLocal1, MapPort(kPlayPort))), SOCKET_ERROR);
    for (SOCKET socket : {first, second, prober, play, again})
        backend.CloseSocket(socket);
    SetPortBase(0);
}

TEST(PosixSocketsTest, StreamCarriesBytesAndReportsTheClose) {
    cPosixSocketBackend backend;
    const SOCKET listener = backend.Socket(AF_INET_WSA, SOCK_STREAM_WSA, IPPROTO_TCP_WSA);
    ASSERT_EQ(backend.Bind(listener, MakeSockAddr(kLocal1, 0)), 0);
    ASSERT_EQ(backend.Listen(listener, 4), 0);
    const SOCKET client = backend.Socket(AF_INET_WSA, SOCK_STREAM_WSA, 0);
    ASSERT_EQ(backend.Connect(client, MakeSockAddr(kLocal1, BoundPort(backend, listener))), 0);
    sSockAddr from;
    const SOCKET served = backend.Accept(listener, &from);
    ASSERT_NE(served, INVALID_SOCKET);
    EXPECT_EQ(SockAddrPort(from), BoundPort(backend, client));
    EXPECT_EQ(backend.Send(client, "telemetry", 9), 9);
    char buffer[16] = {};
    EXPECT_EQ(backend.Recv(served, buffer, sizeof buffer), 9);
    EXPECT_STREQ(buffer, "telemetry");
    backend.CloseSocket(client);
    EXPECT_EQ(backend.Recv(served, buffer, sizeof buffer), 0);
    backend.CloseSocket(served);
    backend.CloseSocket(listener);
}

TEST(NullSocketsTest, DeliversOnLoopbackOnlyExactBindingFirst) {
    cNullSocketBackend backend;
    const SOCKET any = Udp(backend, 0, 1000);
    const SOCKET exact = Udp(backend, kLocal2, 1000);
    const SOCKET sender = backend.Socket(AF_INET_WSA, SOCK_DGRAM_WSA, IPPROTO_UDP_WSA);
    uint8_t buffer[8];
    sSockAddr from;
    EXPECT_EQ(backend.SendTo(sender, "ab", 2, MakeSockAddr(kLocal2, 1000)), 2);
    EXPECT_EQ(backend.SendTo(sender, "cd", 2, MakeSockAddr(0x7F000009u, 1000)), 2);
    EXPECT_EQ(backend.SendTo(sender, "ef", 2, MakeSockAddr(0x0A000001u, 1000)), 2); // leaves the machine
    EXPECT_EQ(backend.Pending(exact), 1);
    EXPECT_EQ(backend.Pending(any), 1);
    EXPECT_EQ(backend.RecvFrom(any, buffer, 8, &from), 2);
    EXPECT_EQ(buffer[0], 'c');
    // The unbound sender was bound to 127.0.0.1 and an ephemeral port.
    EXPECT_EQ(SockAddrHost(from), kLocal1);
    EXPECT_GE(SockAddrPort(from), 50000);
    EXPECT_EQ(backend.RecvFrom(any, buffer, 8, &from), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAEWOULDBLOCK);
    // Taken ports, foreign addresses and broadcasts without the option are refused.
    const SOCKET clash = backend.Socket(AF_INET_WSA, SOCK_DGRAM_WSA, 0);
    EXPECT_EQ(backend.Bind(clash, MakeSockAddr(kLocal2, 1000)), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAEADDRINUSE);
    EXPECT_EQ(backend.Bind(clash, MakeSockAddr(0x0A000001u, 1000)), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAEADDRNOTAVAIL);
    EXPECT_EQ(backend.SendTo(sender, "x", 1, MakeSockAddr(0xFFFFFFFFu, 1000)), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAEACCES);
    uint32_t yes = 1;
    ASSERT_EQ(backend.SetSockOpt(sender, SOL_SOCKET_WSA, SO_BROADCAST_WSA, &yes, 4), 0);
    EXPECT_EQ(backend.SendTo(sender, "x", 1, MakeSockAddr(0xFFFFFFFFu, 1000)), 1);
    EXPECT_EQ(backend.Pending(any), 1);
    EXPECT_EQ(backend.Pending(exact), 2);
    // A datagram longer than the buffer is cut.
    EXPECT_EQ(backend.SendTo(sender, "12345678901", 11, MakeSockAddr(kLocal2, 1000)), 11);
    backend.RecvFrom(exact, buffer, 8, &from);
    backend.RecvFrom(exact, buffer, 8, &from);
    EXPECT_EQ(backend.RecvFrom(exact, buffer, 8, &from), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAEMSGSIZE);
    EXPECT_EQ(buffer[7], '8');
    EXPECT_EQ(backend.RecvFrom(12345, buffer, 8, &from), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAENOTSOCK);
}

TEST(NullSocketsTest, StreamsConnectToAListener) {
    cNullSocketBackend backend;
    const SOCKET client = backend.Socket(AF_INET_WSA, SOCK_STREAM_WSA, 0);
    EXPECT_EQ(backend.Connect(client, MakeSockAddr(kLocal1, 7000)), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAECONNREFUSED);
    const SOCKET listener = backend.Socket(AF_INET_WSA, SOCK_STREAM_WSA, 0);
    ASSERT_EQ(backend.Bind(listener, MakeSockAddr(kLocal1, 7000)), 0);
    ASSERT_EQ(backend.Listen(listener, 1), 0);
    EXPECT_EQ(backend.Accept(listener, nullptr), INVALID_SOCKET);
    EXPECT_EQ(GetLastSocketError(), WSAEWOULDBLOCK);
    ASSERT_EQ(backend.Connect(client, MakeSockAddr(kLocal1, 7000)), 0);
    const SOCKET served = backend.Accept(listener, nullptr);
    ASSERT_NE(served, INVALID_SOCKET);
    EXPECT_EQ(backend.Send(client, "abcdef", 6), 6);
    char buffer[8] = {};
    EXPECT_EQ(backend.Recv(served, buffer, 4), 4);
    EXPECT_EQ(backend.Recv(served, buffer + 4, 4), 2);
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_EQ(backend.Recv(served, buffer, 4), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAEWOULDBLOCK);
    backend.CloseSocket(client);
    EXPECT_EQ(backend.Recv(served, buffer, 4), 0);
}

TEST(ScriptedSocketsTest, FatesDecideWhatArrivesAndEverySendIsRecorded) {
    cScriptedSocketBackend backend;
    const SOCKET receiver = Udp(backend, kLocal2, 1000);
    const SOCKET sender = Udp(backend, kLocal1, 1000);
    // Datagram n: 0 delivered, 1 dropped, 2 duplicated, 3 held for two later sends, 4-6 delivered.
    backend.SetFate([](const sScriptedDatagram&, uint64_t index) {
        switch (index) {
        case 1:
            return eDatagramFate::Drop;
        case 2:
            return eDatagramFate::Duplicate;
        case 3:
            return eDatagramFate::Hold;
        default:
            return eDatagramFate::Deliver;
        }
    });
    backend.SetHoldSends(2);
    for (uint8_t n = 0; n < 7; ++n)
        EXPECT_EQ(backend.SendTo(sender, &n, 1, MakeSockAddr(kLocal2, 1000)), 1);
    std::string order;
    uint8_t byte = 0;
    while (backend.RecvFrom(receiver, &byte, 1, nullptr) == 1)
        order += char('0' + byte);
    EXPECT_EQ(order, "0224536");
    const std::vector<sScriptedDatagram> sent = backend.Sent();
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[1].fate, eDatagramFate::Drop);
    EXPECT_EQ(sent[3].fate, eDatagramFate::Hold);
    EXPECT_EQ(SockAddrHost(sent[4].to), kLocal2);

    // Held until released.
    backend.SetHoldSends(0);
    backend.SetFate([](const sScriptedDatagram&, uint64_t) { return eDatagramFate::Hold; });
    backend.SendTo(sender, "h", 1, MakeSockAddr(kLocal2, 1000));
    EXPECT_EQ(backend.HeldCount(), 1);
    EXPECT_EQ(backend.RecvFrom(receiver, &byte, 1, nullptr), SOCKET_ERROR);
    backend.ReleaseHeld();
    EXPECT_EQ(backend.RecvFrom(receiver, &byte, 1, nullptr), 1);
    EXPECT_EQ(byte, 'h');

    // Forced errors, then normal service again.
    backend.SetFate(nullptr);
    backend.FailSends(1, WSAEWOULDBLOCK);
    EXPECT_EQ(backend.SendTo(sender, "a", 1, MakeSockAddr(kLocal2, 1000)), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAEWOULDBLOCK);
    EXPECT_EQ(backend.SendTo(sender, "b", 1, MakeSockAddr(kLocal2, 1000)), 1);
    backend.FailReceives(1, WSAECONNRESET);
    EXPECT_EQ(backend.RecvFrom(receiver, &byte, 1, nullptr), SOCKET_ERROR);
    EXPECT_EQ(GetLastSocketError(), WSAECONNRESET);
    EXPECT_EQ(backend.RecvFrom(receiver, &byte, 1, nullptr), 1);
    EXPECT_EQ(byte, 'b');
}
