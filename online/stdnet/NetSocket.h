#pragma once
// The library's procedural socket layer: socket records with a state and a last error, the
// stream connection machine, datagrams, binding, accepting, waiting and the host-name resolver.
// It always speaks real TCP/UDP (the posix backend of platform/socket/), whatever backend the
// game's own network uses, since the telemetry peer is an outside HTTP server. Windows socket
// error numbers arrive through that backend; name lookup is the IPv4 getaddrinfo of the calling
// thread. A ".xlsp" name is one of the online service's title servers (online/TitleServers.h): its
// address is secure, and a connection to it first waits for the service's secure connection.
#include <cstdint>

namespace xqstdnet {

using AllocateCallback = void* (*)(uint32_t);
using FreeCallback = void (*)(void*);
using ReallocateCallback = void* (*)(void*, uint32_t);

// An IPv4 address in network order and whether it came from a title-server conversion.
struct NetAddress {
    uint8_t bytes[4] = {};
    int32_t secure = 0;
};

// Socket kinds.
constexpr int32_t kNetDatagram = 0;
constexpr int32_t kNetServiceDatagram = 1;
constexpr int32_t kNetStream = 2;

// Socket states.
constexpr int32_t kNetCreated = 0;
constexpr int32_t kNetSecureStarting = 1;
constexpr int32_t kNetSecureWaiting = 2;
constexpr int32_t kNetReadyToConnect = 3;
constexpr int32_t kNetConnected = 4;
constexpr int32_t kNetBound = 5;
constexpr int32_t kNetClosed = 6;

// Last errors.
constexpr int32_t kNetErrorNone = 0;
constexpr int32_t kNetErrorFailed = 1;
constexpr int32_t kNetErrorTryAgain = 3;
constexpr int32_t kNetErrorClosed = 4;
constexpr int32_t kNetErrorTooLong = 5;

struct NetSocket {
    int32_t handle;
    int32_t kind;
    uint8_t nonBlocking;
    int32_t state;
    int32_t lastError;
    uint8_t secureConnect;
    uint32_t secureAddress;
};

// One {record, user value} pair of a wait list.
struct NetSelectEntry {
    NetSocket* socket;
    void* user;
};
// A count followed by at most 64 pairs.
struct NetSelectList {
    int32_t count;
    NetSelectEntry entries[64];
};

bool NetStartup(AllocateCallback allocate, FreeCallback free, ReallocateCallback reallocate, bool startNetwork);
void NetCleanup();
// Whether NetStartup has run without a NetCleanup since.
bool IsNetStarted();
bool NetIsReady();

NetSocket* NetSocketCreate(int32_t kind, bool nonBlocking, bool secure);
bool NetSocketClose(NetSocket* socket);
void NetSocketShutdown(NetSocket* socket);
void NetShutdownHandle(int32_t handle);
bool NetSocketConnect(NetSocket* socket, const NetAddress& address, uint16_t port);
int32_t NetSocketSend(NetSocket* socket, const void* data, int32_t length);
int32_t NetSocketReceive(NetSocket* socket, void* buffer, int32_t length);
int32_t NetSocketSendTo(NetSocket* socket, const void* data, int32_t length, const uint8_t address[4], uint16_t port);
int32_t NetSocketReceiveFrom(NetSocket* socket, void* buffer, int32_t length, uint8_t address[4], uint16_t* port);
// The bound port (host order), or 0 with the handle closed.
uint16_t NetSocketBind(NetSocket* socket, const uint8_t address[4], uint16_t port);
NetSocket* NetSocketAccept(NetSocket* listener, uint8_t address[4], uint16_t* port);
bool NetSocketGetLocalAddress(NetSocket* socket, uint8_t address[4], uint16_t* port);
// 0 with the ready pairs in out, 3 when none is ready, 1 on failure.
int32_t NetSelectReadable(NetSelectList* out, const NetSelectList* in, bool block);
int32_t NetSelectWritable(NetSelectList* out, const NetSelectList* in, bool block);
int32_t NetSocketGetError(const NetSocket* socket);
bool NetSocketSetNonBlocking(int32_t handle, bool on);
bool NetVerifyCertificateHost(NetSocket* socket, const char* host);

// The 16-byte socket address {family 2, port (network order), address bytes, eight zeros}.
void MakeSocketAddress(uint8_t out[16], const uint8_t address[4], uint16_t port);
void SplitSocketAddress(const uint8_t in[16], uint8_t address[4], uint16_t* port);

bool ResolveHostName(NetAddress* out, const char* name);
bool ResolveHostNameWide(NetAddress* out, const char16_t* name);

// The name lookup in place of the online service's: 0 with the address (host order), 11001 when
// the name is not found, another number on failure. Tests install their own; null restores
// getaddrinfo.
using HostLookup = int32_t (*)(const char* name, uint32_t& hostAddress);
void SetHostLookup(HostLookup lookup);

} // namespace xqstdnet
