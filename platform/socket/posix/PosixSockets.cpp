#include "platform/socket/posix/PosixSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <vector>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

int32_t WsaErrorFromErrno(int32_t error) {
    switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
        return WSAEWOULDBLOCK;
    case EINTR:
        return WSAEINTR;
    case EBADF:
        return WSAENOTSOCK;
    case ENOTSOCK:
        return WSAENOTSOCK;
    case EACCES:
    case EPERM:
        return WSAEACCES;
    case EFAULT:
        return WSAEFAULT;
    case EINVAL:
        return WSAEINVAL;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    case EINPROGRESS:
        return WSAEINPROGRESS;
    case EALREADY:
        return WSAEALREADY;
    case EDESTADDRREQ:
        return WSAEDESTADDRREQ;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case EPROTOTYPE:
        return WSAEPROTOTYPE;
    case ENOPROTOOPT:
        return WSAENOPROTOOPT;
    case EPROTONOSUPPORT:
        return WSAEPROTONOSUPPORT;
    case EOPNOTSUPP:
        return WSAEOPNOTSUPP;
    case EAFNOSUPPORT:
        return WSAEAFNOSUPPORT;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ENETRESET:
        return WSAENETRESET;
    case ECONNABORTED:
        return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE:
        return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
        return WSAENOBUFS;
    case EISCONN:
        return WSAEISCONN;
    case ENOTCONN:
        return WSAENOTCONN;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    default:
        return WSAEINVAL;
    }
}

namespace {

int32_t Fail() {
    SetLastSocketError(WsaErrorFromErrno(errno));
    return SOCKET_ERROR;
}

sockaddr_in ToNative(const sSockAddr& address) {
    sockaddr_in native{};
    native.sin_family = AF_INET;
    native.sin_port = address.port;
    native.sin_addr.s_addr = address.address;
    return native;
}

sSockAddr FromNative(const sockaddr_in& native) {
    sSockAddr address;
    address.family = AF_INET_WSA;
    address.port = native.sin_port;
    address.address = native.sin_addr.s_addr;
    return address;
}

bool IsInet(const sSockAddr& address) {
    if (address.family == AF_INET_WSA) return true;
    SetLastSocketError(WSAEAFNOSUPPORT);
    return false;
}

} // namespace

SOCKET cPosixSocketBackend::Socket(int32_t family, int32_t type, int32_t protocol) {
    if (family != AF_INET_WSA) {
        SetLastSocketError(WSAEAFNOSUPPORT);
        return INVALID_SOCKET;
    }
    int nativeType = 0;
    int nativeProtocol = 0;
    if (type == SOCK_DGRAM_WSA && (protocol == 0 || protocol == IPPROTO_UDP_WSA || protocol == IPPROTO_VDP)) {
        nativeType = SOCK_DGRAM;
        nativeProtocol = IPPROTO_UDP;
    } else if (type == SOCK_STREAM_WSA && (protocol == 0 || protocol == IPPROTO_TCP_WSA)) {
        nativeType = SOCK_STREAM;
        nativeProtocol = IPPROTO_TCP;
    } else {
        SetLastSocketError(WSAEPROTONOSUPPORT);
        return INVALID_SOCKET;
    }
    const int fd = ::socket(AF_INET, nativeType | SOCK_CLOEXEC, nativeProtocol);
    if (fd < 0) return Fail();
    return fd;
}

int32_t cPosixSocketBackend::Bind(SOCKET socket, const sSockAddr& address) {
    if (!IsInet(address)) return SOCKET_ERROR;
    if (SockAddrPort(address) == MapPort(kDiscoveryPort)) {
        // Every instance on the machine listens for discovery on the one port.
        const int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    const sockaddr_in native = ToNative(address);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&native), sizeof native) != 0) return Fail();
    return 0;
}

int32_t cPosixSocketBackend::IoctlSocket(SOCKET socket, uint32_t command, uint32_t* argument) {
    if (command != FIONBIO || !argument) {
        SetLastSocketError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0) return Fail();
    const int wanted = *argument ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (::fcntl(socket, F_SETFL, wanted) != 0) return Fail();
    return 0;
}

int32_t cPosixSocketBackend::SetSockOpt(SOCKET socket, int32_t level, int32_t name, const void* value, int32_t length) {
    if (level != SOL_SOCKET_WSA || (name != SO_BROADCAST_WSA && name != SO_REUSEADDR_WSA) || !value || length < 1) {
        SetLastSocketError(WSAENOPROTOOPT);
        return SOCKET_ERROR;
    }
    // Windows takes a BOOL or a single byte; any non-zero byte turns the option on.
    int on = 0;
    for (int32_t i = 0; i < length && i < 4; ++i)
        if (static_cast<const uint8_t*>(value)[i]) on = 1;
    const int option = name == SO_BROADCAST_WSA ? SO_BROADCAST : SO_REUSEADDR;
    if (::setsockopt(socket, SOL_SOCKET, option, &on, sizeof on) != 0) return Fail();
    return 0;
}

int32_t cPosixSocketBackend::SendTo(SOCKET socket, const void* data, int32_t length, const sSockAddr& to) {
    if (!IsInet(to)) return SOCKET_ERROR;
    if (length < 0 || (length > 0 && !data)) {
        SetLastSocketError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    const sockaddr_in native = ToNative(to);
    const ssize_t sent =
        ::sendto(socket, data, size_t(length), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&native), sizeof native);
    if (sent < 0) return Fail();
    return int32_t(sent);
}

int32_t cPosixSocketBackend::RecvFrom(SOCKET socket, void* buffer, int32_t size, sSockAddr* from) {
    if (size < 0 || (size > 0 && !buffer)) {
        SetLastSocketError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    sockaddr_in native{};
    socklen_t nativeLength = sizeof native;
    // MSG_TRUNC answers the datagram's whole length, so a cut datagram is seen as Windows reports it.
    const ssize_t got =
        ::recvfrom(socket, buffer, size_t(size), MSG_TRUNC, reinterpret_cast<sockaddr*>(&native), &nativeLength);
    if (got < 0) return Fail();
    if (from) *from = FromNative(native);
    if (got > size) {
        SetLastSocketError(WSAEMSGSIZE);
        return SOCKET_ERROR;
    }
    return int32_t(got);
}

int32_t cPosixSocketBackend::CloseSocket(SOCKET socket) {
    if (::close(socket) != 0) return Fail();
    return 0;
}

int32_t cPosixSocketBackend::GetSockName(SOCKET socket, sSockAddr* address) {
    sockaddr_in native{};
    socklen_t nativeLength = sizeof native;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&native), &nativeLength) != 0) return Fail();
    if (address) *address = FromNative(native);
    return 0;
}

int32_t cPosixSocketBackend::Listen(SOCKET socket, int32_t backlog) {
    if (::listen(socket, backlog) != 0) return Fail();
    return 0;
}

SOCKET cPosixSocketBackend::Accept(SOCKET socket, sSockAddr* from) {
    sockaddr_in native{};
    socklen_t nativeLength = sizeof native;
    const int fd = ::accept4(socket, reinterpret_cast<sockaddr*>(&native), &nativeLength, SOCK_CLOEXEC);
    if (fd < 0) return Fail();
    if (from) *from = FromNative(native);
    return fd;
}

int32_t cPosixSocketBackend::Connect(SOCKET socket, const sSockAddr& to) {
    if (!IsInet(to)) return SOCKET_ERROR;
    const sockaddr_in native = ToNative(to);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&native), sizeof native) != 0) {
        // A non-blocking connect in progress answers as Windows does.
        if (errno == EINPROGRESS) {
            SetLastSocketError(WSAEWOULDBLOCK);
            return SOCKET_ERROR;
        }
        return Fail();
    }
    return 0;
}

int32_t cPosixSocketBackend::Send(SOCKET socket, const void* data, int32_t length) {
    if (length < 0 || (length > 0 && !data)) {
        SetLastSocketError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    const ssize_t sent = ::send(socket, data, size_t(length), MSG_NOSIGNAL);
    if (sent < 0) return Fail();
    return int32_t(sent);
}

int32_t cPosixSocketBackend::Recv(SOCKET socket, void* buffer, int32_t size) {
    if (size < 0 || (size > 0 && !buffer)) {
        SetLastSocketError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    const ssize_t got = ::recv(socket, buffer, size_t(size), 0);
    if (got < 0) return Fail();
    return int32_t(got);
}

int32_t cPosixSocketBackend::Shutdown(SOCKET socket, int32_t how) {
    const int native = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
    if (::shutdown(socket, native) != 0) return Fail();
    return 0;
}

int32_t cPosixSocketBackend::Select(const SOCKET* sockets, int32_t count, bool write, int32_t timeoutMs, bool* ready) {
    if (count < 0 || (count > 0 && (!sockets || !ready))) {
        SetLastSocketError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    std::vector<pollfd> fds(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) fds[size_t(i)] = pollfd{sockets[i], short(write ? POLLOUT : POLLIN), 0};
    int got;
    do got = ::poll(fds.data(), nfds_t(count), timeoutMs < 0 ? -1 : timeoutMs);
    while (got < 0 && errno == EINTR);
    if (got < 0) return Fail();
    for (int32_t i = 0; i < count; ++i) ready[i] = fds[size_t(i)].revents != 0;
    return got;
}

int32_t LookupHostIpv4(const char* name, uint32_t& hostAddress) {
    if (!name) return WSAEFAULT;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int result = ::getaddrinfo(name, nullptr, &hints, &found);
    if (result == EAI_NONAME || result == EAI_NODATA || result == EAI_ADDRFAMILY || result == EAI_FAIL) {
        if (found) ::freeaddrinfo(found);
        return WSAHOST_NOT_FOUND;
    }
    if (result != 0 || !found) {
        if (found) ::freeaddrinfo(found);
        return WSAENETDOWN;
    }
    hostAddress = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return 0;
}

} // namespace platform
