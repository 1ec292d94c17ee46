#include "online/stdnet/NetSocket.h"

#include "online/TitleServers.h"
#include "platform/socket/posix/PosixSockets.h"

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace xqstdnet {

namespace {

using namespace platform;

// The layer's process-wide settings.
struct LayerSettings {
    AllocateCallback allocate = nullptr;
    FreeCallback free = nullptr;
    ReallocateCallback reallocate = nullptr;
    bool startedNetwork = false;
    bool initialised = false;
};
LayerSettings settings;
HostLookup hostLookup = nullptr;

void* RuntimeAllocate(uint32_t size) {
    return std::malloc(size);
}
void RuntimeFree(void* block) {
    std::free(block);
}
void* RuntimeReallocate(void* block, uint32_t size) {
    return std::realloc(block, size);
}

cPosixSocketBackend& Backend() {
    static cPosixSocketBackend backend;
    return backend;
}

int64_t ClockMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

sSockAddr ToSockAddr(const uint8_t address[4], uint16_t port) {
    uint8_t raw[16];
    MakeSocketAddress(raw, address, port);
    sSockAddr out;
    std::memcpy(&out, raw, sizeof out);
    return out;
}

void FromSockAddr(const sSockAddr& in, uint8_t address[4], uint16_t* port) {
    uint8_t raw[16];
    std::memcpy(raw, &in, sizeof raw);
    SplitSocketAddress(raw, address, port);
}

// One step of the connection machine; false when the step failed (its error set).
bool ConnectStep(NetSocket* socket, const NetAddress& address, uint16_t port) {
    switch (socket->state) {
    case kNetCreated:
        if (address.secure) {
            socket->secureConnect = 1;
            std::memcpy(&socket->secureAddress, address.bytes, 4);
            socket->state = kNetSecureStarting;
        } else {
            socket->state = kNetReadyToConnect;
        }
        return true;
    case kNetSecureStarting: {
        const int32_t status = cTitleServers::Get().SecureStatus(socket->secureAddress);
        if (status == cTitleServers::kSecureConnected) {
            socket->state = kNetReadyToConnect;
            return true;
        }
        if ((status == cTitleServers::kSecureNone || status == cTitleServers::kSecureLost) &&
            cTitleServers::Get().StartSecureConnection(socket->secureAddress) != 0) {
            socket->lastError = kNetErrorFailed;
            return false;
        }
        socket->state = kNetSecureWaiting;
        return true;
    }
    case kNetSecureWaiting:
        switch (cTitleServers::Get().SecureStatus(socket->secureAddress)) {
        case cTitleServers::kSecureNone:
        case cTitleServers::kSecureConnecting:
            return true;
        case cTitleServers::kSecureConnected:
            socket->state = kNetReadyToConnect;
            return true;
        case cTitleServers::kSecureLost:
            socket->state = kNetClosed;
            socket->lastError = kNetErrorClosed;
            return false;
        default:
            socket->lastError = kNetErrorFailed;
            return false;
        }
    case kNetReadyToConnect: {
        if (Backend().Connect(socket->handle, ToSockAddr(address.bytes, port)) >= 0) {
            socket->state = kNetConnected;
            return true;
        }
        const int32_t error = GetLastSocketError();
        if (socket->nonBlocking) {
            if (error == WSAEINVAL || error == WSAEWOULDBLOCK || error == WSAEINPROGRESS || error == WSAEALREADY) {
                socket->lastError = kNetErrorTryAgain;
                return true;
            }
            if (error == WSAEISCONN) {
                socket->state = kNetConnected;
                return true;
            }
        }
        socket->lastError = kNetErrorFailed;
        return false;
    }
    case kNetConnected:
        return true;
    case kNetBound:
        socket->lastError = kNetErrorFailed;
        return false;
    default:
        socket->lastError = kNetErrorClosed;
        return false;
    }
}

int32_t Select(NetSelectList* out, const NetSelectList* in, bool block, bool write) {
    if (!out || !in || in->count < 0 || in->count > 64) return 1;
    int32_t handles[64];
    bool ready[64] = {};
    for (int32_t i = 0; i < in->count; ++i)
        handles[i] = in->entries[i].socket ? in->entries[i].socket->handle : -1;
    const int32_t got = Backend().Select(handles, in->count, write, block ? -1 : 0, ready);
    if (got == SOCKET_ERROR) return 1;
    out->count = 0;
    for (int32_t i = 0; i < in->count; ++i)
        if (ready[i]) out->entries[out->count++] = in->entries[i];
    return out->count == 0 ? 3 : 0;
}

} // namespace

bool NetStartup(AllocateCallback allocate, FreeCallback free, ReallocateCallback reallocate, bool startNetwork) {
    if (allocate && free && reallocate) {
        settings.allocate = allocate;
        settings.free = free;
        settings.reallocate = reallocate;
    } else {
        settings.allocate = RuntimeAllocate;
        settings.free = RuntimeFree;
        settings.reallocate = RuntimeReallocate;
    }
    // The network of POSIX needs no start-up call.
    settings.startedNetwork = startNetwork;
    settings.initialised = true;
    return true;
}

void NetCleanup() {
    if (!settings.initialised) return;
    settings.startedNetwork = false;
    settings.initialised = false;
}

bool IsNetStarted() {
    return settings.initialised;
}
bool NetIsReady() {
    return true;
}

NetSocket* NetSocketCreate(int32_t kind, bool nonBlocking, bool secure) {
    if (secure) return nullptr;
    int32_t type = 0;
    int32_t protocol = 0;
    switch (kind) {
    case kNetDatagram:
        type = SOCK_DGRAM_WSA;
        break;
    case kNetServiceDatagram:
        type = SOCK_DGRAM_WSA, protocol = IPPROTO_VDP;
        break;
    case kNetStream:
        type = SOCK_STREAM_WSA;
        break;
    default:
        return nullptr;
    }
    const SOCKET handle = Backend().Socket(AF_INET_WSA, type, protocol);
    if (handle == INVALID_SOCKET) return nullptr;
    if (nonBlocking && !NetSocketSetNonBlocking(handle, true)) {
        Backend().CloseSocket(handle);
        return nullptr;
    }
    AllocateCallback allocate = settings.allocate ? settings.allocate : RuntimeAllocate;
    auto* socket = static_cast<NetSocket*>(allocate(sizeof(NetSocket)));
    if (!socket) {
        Backend().CloseSocket(handle);
        return nullptr;
    }
    std::memset(socket, 0, sizeof *socket);
    socket->handle = handle;
    socket->kind = kind;
    socket->nonBlocking = nonBlocking ? 1 : 0;
    return socket;
}

bool NetSocketClose(NetSocket* socket) {
    if (!socket) return false;
    const bool closed = Backend().CloseSocket(socket->handle) == 0;
    (settings.free ? settings.free : RuntimeFree)(socket);
    return closed;
}

void NetSocketShutdown(NetSocket* socket) {
    if (socket) NetShutdownHandle(socket->handle);
}

void NetShutdownHandle(int32_t handle) {
    Backend().Shutdown(handle, 2);
}

bool NetSocketConnect(NetSocket* socket, const NetAddress& address, uint16_t port) {
    if (!socket) return false;
    if (socket->state == kNetClosed) {
        socket->lastError = kNetErrorClosed;
        return false;
    }
    if (socket->nonBlocking) {
        socket->lastError = kNetErrorNone;
        if (!ConnectStep(socket, address, port)) return false;
        if (socket->state == kNetConnected) {
            socket->lastError = kNetErrorNone;
            return true;
        }
        socket->lastError = kNetErrorTryAgain;
        return false;
    }
    const int64_t start = ClockMilliseconds();
    while (ClockMilliseconds() - start < 30000) {
        if (!ConnectStep(socket, address, port)) break;
        if (socket->state == kNetConnected) {
            socket->lastError = kNetErrorNone;
            return true;
        }
    }
    socket->lastError = kNetErrorFailed;
    return false;
}

int32_t NetSocketSend(NetSocket* socket, const void* data, int32_t length) {
    if (socket->state == kNetClosed) {
        socket->lastError = kNetErrorClosed;
        return 0;
    }
    const int32_t sent = Backend().Send(socket->handle, data, length);
    if (sent != SOCKET_ERROR) {
        socket->lastError = kNetErrorNone;
        return sent;
    }
    const int32_t error = GetLastSocketError();
    socket->lastError = error == WSAEWOULDBLOCK  ? kNetErrorTryAgain
                        : error == WSAEMSGSIZE   ? kNetErrorTooLong
                        : error == WSAECONNRESET ? kNetErrorClosed
                                                 : kNetErrorFailed;
    return 0;
}

int32_t NetSocketReceive(NetSocket* socket, void* buffer, int32_t length) {
    if (socket->state == kNetClosed) {
        socket->lastError = kNetErrorClosed;
        return 0;
    }
    const int32_t got = Backend().Recv(socket->handle, buffer, length);
    if (got > 0) {
        socket->lastError = kNetErrorNone;
        return got;
    }
    if (got == 0) {
        socket->lastError = kNetErrorClosed;
        socket->state = kNetClosed;
        return 0;
    }
    const int32_t error = GetLastSocketError();
    if (error == WSAEWOULDBLOCK) {
        socket->lastError = kNetErrorTryAgain;
        return 0;
    }
    if (error == WSAEMSGSIZE) {
        socket->lastError = kNetErrorNone;
        return length;
    }
    if (error == WSAECONNABORTED || error == WSAECONNRESET) {
        socket->lastError = kNetErrorClosed;
        socket->state = kNetClosed;
        return 0;
    }
    socket->lastError = kNetErrorFailed;
    return 0;
}

int32_t NetSocketSendTo(NetSocket* socket, const void* data, int32_t length, const uint8_t address[4], uint16_t port) {
    const int32_t sent = Backend().SendTo(socket->handle, data, length, ToSockAddr(address, port));
    if (sent == SOCKET_ERROR) {
        socket->lastError = kNetErrorFailed;
        return 0;
    }
    if (sent == 0) {
        socket->lastError = kNetErrorClosed;
        return 0;
    }
    return sent;
}

int32_t NetSocketReceiveFrom(NetSocket* socket, void* buffer, int32_t length, uint8_t address[4], uint16_t* port) {
    sSockAddr from;
    const int32_t got = Backend().RecvFrom(socket->handle, buffer, length, &from);
    if (got == SOCKET_ERROR) {
        socket->lastError = GetLastSocketError() == WSAEMSGSIZE ? kNetErrorTooLong : kNetErrorFailed;
        return 0;
    }
    if (got == 0) {
        socket->lastError = kNetErrorClosed;
        return 0;
    }
    FromSockAddr(from, address, port);
    return got;
}

uint16_t NetSocketBind(NetSocket* socket, const uint8_t address[4], uint16_t port) {
    sSockAddr bound;
    const bool ok = Backend().Bind(socket->handle, ToSockAddr(address, port)) == 0 &&
                    (socket->kind == kNetDatagram || Backend().Listen(socket->handle, 0x7FFFFFFF) == 0) &&
                    Backend().GetSockName(socket->handle, &bound) == 0;
    if (!ok) {
        Backend().CloseSocket(socket->handle);
        socket->lastError = kNetErrorClosed;
        return 0;
    }
    socket->lastError = kNetErrorNone;
    socket->state = kNetBound;
    return NetToHostShort(bound.port);
}

NetSocket* NetSocketAccept(NetSocket* listener, uint8_t address[4], uint16_t* port) {
    sSockAddr from;
    const SOCKET handle = Backend().Accept(listener->handle, &from);
    if (handle == INVALID_SOCKET) {
        const int32_t error = GetLastSocketError();
        listener->lastError = error == WSAEWOULDBLOCK || error == WSAEINPROGRESS ? kNetErrorTryAgain : kNetErrorFailed;
        return nullptr;
    }
    FromSockAddr(from, address, port);
    if (listener->nonBlocking && !NetSocketSetNonBlocking(handle, true)) {
        Backend().CloseSocket(handle);
        return nullptr;
    }
    auto* socket =
        static_cast<NetSocket*>((settings.allocate ? settings.allocate : RuntimeAllocate)(sizeof(NetSocket)));
    if (!socket) {
        Backend().CloseSocket(handle);
        return nullptr;
    }
    std::memset(socket, 0, sizeof *socket);
    socket->handle = handle;
    socket->kind = listener->kind;
    socket->nonBlocking = listener->nonBlocking;
    return socket;
}

bool NetSocketGetLocalAddress(NetSocket* socket, uint8_t address[4], uint16_t* port) {
    sSockAddr local;
    if (Backend().GetSockName(socket->handle, &local) != 0) return false;
    FromSockAddr(local, address, port);
    return true;
}

int32_t NetSelectReadable(NetSelectList* out, const NetSelectList* in, bool block) {
    return Select(out, in, block, false);
}
int32_t NetSelectWritable(NetSelectList* out, const NetSelectList* in, bool block) {
    return Select(out, in, block, true);
}

int32_t NetSocketGetError(const NetSocket* socket) {
    return socket->lastError;
}

bool NetSocketSetNonBlocking(int32_t handle, bool on) {
    uint32_t argument = on ? 1 : 0;
    return Backend().IoctlSocket(handle, FIONBIO, &argument) == 0;
}

bool NetVerifyCertificateHost(NetSocket*, const char*) {
    return true;
}

void MakeSocketAddress(uint8_t out[16], const uint8_t address[4], uint16_t port) {
    std::memset(out, 0, 16);
    out[0] = AF_INET_WSA & 0xFF; // family 2 as a little-endian 16-bit value
    out[1] = 0;
    out[2] = uint8_t(port >> 8);
    out[3] = uint8_t(port & 0xFF);
    std::memcpy(out + 4, address, 4);
}

void SplitSocketAddress(const uint8_t in[16], uint8_t address[4], uint16_t* port) {
    if (address) std::memcpy(address, in + 4, 4);
    if (port) *port = uint16_t((in[2] << 8) | in[3]);
}

namespace {

// Four decimal parts separated by "." (an empty part counts 0); text after the fourth is ignored.
bool ParseDottedQuad(const char* name, uint8_t bytes[4]) {
    const char* at = name;
    for (int part = 0; part < 4; ++part) {
        int value = 0;
        while (*at >= '0' && *at <= '9') {
            value = value * 10 + (*at - '0');
            if (value > 255) return false;
            ++at;
        }
        bytes[part] = uint8_t(value);
        if (part == 3) break;
        if (*at != '.') return false;
        ++at;
    }
    return true;
}

// The title servers as the service listed them, loaded once for the process and never again.
struct TitleServerList {
    cTitleServers::tAddress servers[cTitleServers::kMaxServers] = {};
    uint32_t count = 0;
    uint32_t next = 0;
    bool loaded = false;
};
TitleServerList titleServers;

bool LoadTitleServers() {
    if (titleServers.loaded) return true;
    titleServers = TitleServerList{};
    std::vector<cTitleServers::tAddress> listed;
    const uint32_t result = cTitleServers::Get().Enumerate(0, cTitleServers::kMaxServers, listed);
    if ((result != 0 && result != cTitleServers::kNoMoreItems) || listed.empty()) return false;
    titleServers.count = static_cast<uint32_t>(std::min<size_t>(listed.size(), cTitleServers::kMaxServers));
    for (uint32_t i = 0; i < titleServers.count; ++i)
        titleServers.servers[i] = listed[i];
    titleServers.loaded = true;
    return true;
}

} // namespace

bool ResolveHostName(NetAddress* out, const char* name) {
    if (!out || !name) return false;
    const size_t length = std::strlen(name);
    if (length >= 5 && std::strcmp(name + length - 5, ".xlsp") == 0) {
        // A title-server name: its prefix (at most 63 characters) is the service id in hex, and
        // the servers of the list take turns.
        if (!LoadTitleServers() || length - 5 > 63) return false;
        char prefix[64];
        std::memcpy(prefix, name, length - 5);
        prefix[length - 5] = 0;
        const char* digits = std::strncmp(prefix, "0x", 2) == 0 ? prefix + 2 : prefix;
        unsigned int serviceId = 0;
        if (std::sscanf(digits, "%x", &serviceId) != 1) serviceId = 0;
        const cTitleServers::tAddress server = titleServers.servers[titleServers.next];
        titleServers.next = (titleServers.next + 1) % titleServers.count;
        if (serviceId == 0) return false;
        cTitleServers::tAddress secureAddress{};
        if (cTitleServers::Get().SecureAddressOf(server, serviceId, secureAddress) != 0) return false;
        std::memcpy(out->bytes, secureAddress.data(), 4);
        out->secure = 1;
        return true;
    }
    uint32_t host = 0;
    const int32_t status = (hostLookup ? hostLookup : LookupHostIpv4)(name, host);
    if (status == 0) {
        out->bytes[0] = uint8_t(host >> 24);
        out->bytes[1] = uint8_t(host >> 16);
        out->bytes[2] = uint8_t(host >> 8);
        out->bytes[3] = uint8_t(host);
        out->secure = 0;
        return true;
    }
    if (status != WSAHOST_NOT_FOUND) return false;
    uint8_t bytes[4];
    if (!ParseDottedQuad(name, bytes)) return false;
    std::memcpy(out->bytes, bytes, 4);
    out->secure = 0;
    return true;
}

bool ResolveHostNameWide(NetAddress* out, const char16_t* name) {
    if (!out || !name) return false;
    char narrow[256];
    int32_t length = 0;
    while (length < 255 && name[length]) {
        narrow[length] = char(name[length] & 0xFF);
        ++length;
    }
    narrow[length] = 0;
    return ResolveHostName(out, narrow);
}

void SetHostLookup(HostLookup lookup) {
    hostLookup = lookup;
}

} // namespace xqstdnet
