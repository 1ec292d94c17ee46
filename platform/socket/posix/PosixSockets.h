#pragma once
// Real sockets over the POSIX calls. Handles are the file descriptors; FIONBIO becomes O_NONBLOCK
// through fcntl; SO_BROADCAST and SO_REUSEADDR at level 65,535 become their POSIX options;
// protocol 254 opens a UDP socket. A socket bound to the discovery port (MapPort(kDiscoveryPort))
// binds with address reuse, so several instances on one machine share it.
#include "platform/socket/Sockets.h"

namespace platform {

// errno as the WSA number (EAGAIN is 10035); unknown values become WSAEINVAL.
int32_t WsaErrorFromErrno(int32_t error);

class cPosixSocketBackend : public cSocketBackend {
public:
    const char* Name() const override { return "posix"; }
    SOCKET Socket(int32_t family, int32_t type, int32_t protocol) override;
    int32_t Bind(SOCKET socket, const sSockAddr& address) override;
    int32_t IoctlSocket(SOCKET socket, uint32_t command, uint32_t* argument) override;
    int32_t SetSockOpt(SOCKET socket, int32_t level, int32_t name, const void* value, int32_t length) override;
    int32_t SendTo(SOCKET socket, const void* data, int32_t length, const sSockAddr& to) override;
    int32_t RecvFrom(SOCKET socket, void* buffer, int32_t size, sSockAddr* from) override;
    int32_t CloseSocket(SOCKET socket) override;
    int32_t GetSockName(SOCKET socket, sSockAddr* address) override;
    int32_t Listen(SOCKET socket, int32_t backlog) override;
    SOCKET Accept(SOCKET socket, sSockAddr* from) override;
    int32_t Connect(SOCKET socket, const sSockAddr& to) override;
    int32_t Send(SOCKET socket, const void* data, int32_t length) override;
    int32_t Recv(SOCKET socket, void* buffer, int32_t size) override;

    // Streams only, for the telemetry's socket layer, which holds a backend of this kind.
    // Ends a stream in one (0 receive, 1 send) or both (2) directions; a call blocked on it returns.
    int32_t Shutdown(SOCKET socket, int32_t how);
    // Waits until sockets can be read (or written): ready[i] tells for sockets[i]. A negative time-out
    // waits without limit. Answers the number ready, 0 when the time ran out, or SOCKET_ERROR.
    int32_t Select(const SOCKET* sockets, int32_t count, bool write, int32_t timeoutMs, bool* ready);
};

// The IPv4 name lookup (getaddrinfo, AF_INET) on the calling thread: 0 with the first address
// (host order), 11001 (host not found) when the name has no IPv4 address, another WSA number for
// other failures.
constexpr int32_t WSAHOST_NOT_FOUND = 11001;
int32_t LookupHostIpv4(const char* name, uint32_t& hostAddress);

} // namespace platform
