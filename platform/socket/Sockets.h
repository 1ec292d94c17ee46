#pragma once
// The socket layer in place of Windows sockets and the online service's datagram sockets: the same
// calls, constants and result codes the network code stores and compares (FIONBIO, SO_BROADCAST,
// protocol 254, WSAEWOULDBLOCK 10035 ...), served by one backend per process:
//
// - posix (PosixSockets.h): real UDP and TCP sockets; errno becomes the WSA number.
// - null (NullSockets.h): an in-process network that reaches only the loopback addresses; every
//   datagram is delivered at once and in order, so runs are deterministic.
// - scripted (ScriptedSockets.h): wraps another backend; tests drop, duplicate, reorder or hold
//   datagrams, make calls answer an error, and read back what was sent.
//
// GetSocketBackend chooses at first use from the environment: VARDECK_SOCKETS=null or posix; unset,
// the headless test run (VARDECK_HEADLESS) gets null and the program gets posix. Tests install
// their own with InstallSocketBackend.
//
// The ports of play (1000) and discovery (1003) are privileged on Linux, so both move with a port
// base: play on the base, discovery three above it. The base comes from VARDECK_PORT_BASE or
// SetPortBase (the "localport:" switch). The broadcast address of discovery is configurable too
// (VARDECK_BROADCAST_ADDRESS, SetBroadcastAddress); tests use the loopback network's.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

using SOCKET = int32_t;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int32_t SOCKET_ERROR = -1;

// Address family, socket types and protocols with their Windows values.
constexpr int32_t AF_INET_WSA = 2;
constexpr int32_t SOCK_STREAM_WSA = 1;
constexpr int32_t SOCK_DGRAM_WSA = 2;
constexpr int32_t IPPROTO_TCP_WSA = 6;
constexpr int32_t IPPROTO_UDP_WSA = 17;
// The online service's secure datagram protocol; here a plain UDP socket.
constexpr int32_t IPPROTO_VDP = 254;

// Socket control and options.
constexpr uint32_t FIONBIO = 0x8004667Eu;
constexpr int32_t SOL_SOCKET_WSA = 0xFFFF;
constexpr int32_t SO_REUSEADDR_WSA = 0x0004;
constexpr int32_t SO_BROADCAST_WSA = 0x0020;

// The error numbers of the last-error call.
constexpr int32_t WSAEINTR = 10004;
constexpr int32_t WSAEBADF = 10009;
constexpr int32_t WSAEACCES = 10013;
constexpr int32_t WSAEFAULT = 10014;
constexpr int32_t WSAEINVAL = 10022;
constexpr int32_t WSAEMFILE = 10024;
constexpr int32_t WSAEWOULDBLOCK = 10035;
constexpr int32_t WSAEINPROGRESS = 10036;
constexpr int32_t WSAEALREADY = 10037;
constexpr int32_t WSAENOTSOCK = 10038;
constexpr int32_t WSAEDESTADDRREQ = 10039;
constexpr int32_t WSAEMSGSIZE = 10040;
constexpr int32_t WSAEPROTOTYPE = 10041;
constexpr int32_t WSAENOPROTOOPT = 10042;
constexpr int32_t WSAEPROTONOSUPPORT = 10043;
constexpr int32_t WSAEOPNOTSUPP = 10045;
constexpr int32_t WSAEAFNOSUPPORT = 10047;
constexpr int32_t WSAEADDRINUSE = 10048;
constexpr int32_t WSAEADDRNOTAVAIL = 10049;
constexpr int32_t WSAENETDOWN = 10050;
constexpr int32_t WSAENETUNREACH = 10051;
constexpr int32_t WSAENETRESET = 10052;
constexpr int32_t WSAECONNABORTED = 10053;
constexpr int32_t WSAECONNRESET = 10054;
constexpr int32_t WSAENOBUFS = 10055;
constexpr int32_t WSAEISCONN = 10056;
constexpr int32_t WSAENOTCONN = 10057;
constexpr int32_t WSAETIMEDOUT = 10060;
constexpr int32_t WSAECONNREFUSED = 10061;
constexpr int32_t WSAEHOSTUNREACH = 10065;

// The 16-byte IPv4 socket address of the Windows layout: family, port and address in network
// byte order, eight zero bytes.
struct sSockAddr {
    uint16_t family = 0;
    uint16_t port = 0;
    uint32_t address = 0;
    uint8_t zero[8] = {};
};
static_assert(sizeof(sSockAddr) == 16);

uint16_t HostToNetShort(uint16_t value);
uint16_t NetToHostShort(uint16_t value);
uint32_t HostToNetLong(uint32_t value);
uint32_t NetToHostLong(uint32_t value);

// An AF_INET address from a host-order IPv4 address (127.0.0.1 is 0x7F000001) and a host-order port.
sSockAddr MakeSockAddr(uint32_t hostAddress, uint16_t hostPort);
// The host-order IPv4 address and port of a socket address.
uint32_t SockAddrHost(const sSockAddr& address);
uint16_t SockAddrPort(const sSockAddr& address);
// Dotted text ("127.0.0.2") to a host-order address; false for anything else.
bool ParseIpv4(const std::string& text, uint32_t& hostAddress);
std::string Ipv4Text(uint32_t hostAddress);
bool IsLoopbackAddress(uint32_t hostAddress);

// The play and discovery ports before the base moves them.
constexpr uint16_t kPlayPort = 1000;
constexpr uint16_t kDiscoveryPort = 1003;
// The port that stands for `port` (kPlayPort or kDiscoveryPort) under the current base.
uint16_t MapPort(uint16_t port);
uint16_t GetPortBase();
// 0 restores the default (VARDECK_PORT_BASE, else 1000).
void SetPortBase(uint16_t base);
// Host order; default VARDECK_BROADCAST_ADDRESS, else 255.255.255.255.
uint32_t GetBroadcastAddress();
void SetBroadcastAddress(uint32_t hostAddress);

// The last error of a socket call on the calling thread (a WSA number), as WSAGetLastError.
int32_t GetLastSocketError();
void SetLastSocketError(int32_t error);

// One backend serves the process. Calls answer as Windows sockets do: a handle or INVALID_SOCKET,
// 0 or SOCKET_ERROR, byte counts or SOCKET_ERROR, with the reason in the last error.
class cSocketBackend {
public:
    virtual ~cSocketBackend() = default;
    virtual const char* Name() const = 0;

    virtual SOCKET Socket(int32_t family, int32_t type, int32_t protocol) = 0;
    virtual int32_t Bind(SOCKET socket, const sSockAddr& address) = 0;
    // FIONBIO with *argument non-zero makes the socket non-blocking.
    virtual int32_t IoctlSocket(SOCKET socket, uint32_t command, uint32_t* argument) = 0;
    virtual int32_t SetSockOpt(SOCKET socket, int32_t level, int32_t name, const void* value, int32_t length) = 0;
    virtual int32_t SendTo(SOCKET socket, const void* data, int32_t length, const sSockAddr& to) = 0;
    // A datagram longer than size is cut to size and answers SOCKET_ERROR with WSAEMSGSIZE.
    virtual int32_t RecvFrom(SOCKET socket, void* buffer, int32_t size, sSockAddr* from) = 0;
    virtual int32_t CloseSocket(SOCKET socket) = 0;
    virtual int32_t GetSockName(SOCKET socket, sSockAddr* address) = 0;

    // Streams (the telemetry socket).
    virtual int32_t Listen(SOCKET socket, int32_t backlog) = 0;
    virtual SOCKET Accept(SOCKET socket, sSockAddr* from) = 0;
    virtual int32_t Connect(SOCKET socket, const sSockAddr& to) = 0;
    virtual int32_t Send(SOCKET socket, const void* data, int32_t length) = 0;
    // 0 when the other end has closed.
    virtual int32_t Recv(SOCKET socket, void* buffer, int32_t size) = 0;
};

cSocketBackend* GetSocketBackend();
// Replaces the process's backend; sockets made by the old one are gone with it.
void InstallSocketBackend(std::unique_ptr<cSocketBackend> backend);
void ShutdownSocketBackend();

} // namespace platform
