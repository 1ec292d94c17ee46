#include "platform/socket/null/NullSockets.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

int32_t Fail(int32_t error) {
    SetLastSocketError(error);
    return SOCKET_ERROR;
}

} // namespace

cNullSocketBackend::sSocket* cNullSocketBackend::Find(SOCKET socket) {
    auto found = sockets.find(socket);
    return found == sockets.end() ? nullptr : &found->second;
}

SOCKET cNullSocketBackend::Socket(int32_t family, int32_t type, int32_t protocol) {
    if (family != AF_INET_WSA) return Fail(WSAEAFNOSUPPORT);
    const bool datagram =
        type == SOCK_DGRAM_WSA && (protocol == 0 || protocol == IPPROTO_UDP_WSA || protocol == IPPROTO_VDP);
    const bool stream = type == SOCK_STREAM_WSA && (protocol == 0 || protocol == IPPROTO_TCP_WSA);
    if (!datagram && !stream) return Fail(WSAEPROTONOSUPPORT);
    std::lock_guard<std::mutex> guard(mutex);
    const SOCKET handle = nextHandle++;
    sockets[handle].type = type;
    return handle;
}

bool cNullSocketBackend::BindLocked(sSocket& socket, uint32_t address, uint16_t port) {
    if (address != 0 && !IsLoopbackAddress(address)) {
        SetLastSocketError(WSAEADDRNOTAVAIL);
        return false;
    }
    if (port == 0) {
        // An ephemeral port nobody of this type holds.
        for (int32_t tries = 0; tries < 15000 && port == 0; ++tries) {
            const uint16_t candidate = nextPort;
            nextPort = nextPort >= 64999 ? 50000 : uint16_t(nextPort + 1);
            bool taken = false;
            for (auto& [handle, other] : sockets)
                if (other.bound && other.type == socket.type && other.port == candidate) taken = true;
            if (!taken) port = candidate;
        }
        if (port == 0) {
            SetLastSocketError(WSAEADDRINUSE);
            return false;
        }
    } else if (port != MapPort(kDiscoveryPort)) {
        // The discovery port is shared, as the real backend binds it with address reuse. Distinct
        // addresses of one port bind side by side; a datagram goes to the exact one first.
        for (auto& [handle, other] : sockets) {
            if (!other.bound || other.type != socket.type || other.port != port) continue;
            if (other.address == address) {
                SetLastSocketError(WSAEADDRINUSE);
                return false;
            }
        }
    }
    socket.bound = true;
    socket.address = address;
    socket.port = port;
    return true;
}

bool cNullSocketBackend::AutoBind(sSocket& socket) {
    if (socket.bound) return true;
    return BindLocked(socket, 0x7F000001u, 0);
}

int32_t cNullSocketBackend::Bind(SOCKET handle, const sSockAddr& address) {
    std::lock_guard<std::mutex> guard(mutex);
    sSocket* socket = Find(handle);
    if (!socket) return Fail(WSAENOTSOCK);
    if (address.family != AF_INET_WSA) return Fail(WSAEAFNOSUPPORT);
    if (socket->bound) return Fail(WSAEINVAL);
    if (!BindLocked(*socket, SockAddrHost(address), SockAddrPort(address))) return SOCKET_ERROR;
    return 0;
}

int32_t cNullSocketBackend::IoctlSocket(SOCKET handle, uint32_t command, uint32_t* argument) {
    std::lock_guard<std::mutex> guard(mutex);
    sSocket* socket = Find(handle);
    if (!socket) return Fail(WSAENOTSOCK);
    if (command != FIONBIO || !argument) return Fail(WSAEINVAL);
    socket->nonBlocking = *argument != 0;
    return 0;
}

int32_t cNullSocketBackend::SetSockOpt(SOCKET handle, int32_t level, int32_t name, const void* value, int32_t length) {
    std::lock_guard<std::mutex> guard(mutex);
    sSocket* socket = Find(handle);
    if (!socket) return Fail(WSAENOTSOCK);
    if (level != SOL_SOCKET_WSA || (name != SO_BROADCAST_WSA && name != SO_REUSEADDR_WSA) || !value || length < 1)
        return Fail(WSAENOPROTOOPT);
    bool on = false;
    for (int32_t i = 0; i < length && i < 4; ++i)
        if (static_cast<const uint8_t*>(value)[i]) on = true;
    if (name == SO_BROADCAST_WSA) socket->broadcast = on;
    return 0;
}

void cNullSocketBackend::Deliver(SOCKET target, const sSockAddr& from, const uint8_t* data, int32_t length) {
    sSocket* socket = Find(target);
    if (!socket) return;
    sDatagram datagram;
    datagram.from = from;
    datagram.bytes.assign(data, data + length);
    socket->datagrams.push_back(std::move(datagram));
}

int32_t cNullSocketBackend::SendTo(SOCKET handle, const void* data, int32_t length, const sSockAddr& to) {
    std::lock_guard<std::mutex> guard(mutex);
    sSocket* socket = Find(handle);
    if (!socket) return Fail(WSAENOTSOCK);
    if (socket->type != SOCK_DGRAM_WSA) return Fail(WSAEOPNOTSUPP);
    if (to.family != AF_INET_WSA) return Fail(WSAEAFNOSUPPORT);
    if (length < 0 || (length > 0 && !data)) return Fail(WSAEFAULT);
    if (length > 65507) return Fail(WSAEMSGSIZE);
    if (!AutoBind(*socket)) return SOCKET_ERROR;
    const uint32_t destination = SockAddrHost(to);
    const uint16_t port = SockAddrPort(to);
    const bool broadcast = destination == GetBroadcastAddress() || destination == 0xFFFFFFFFu;
    if (broadcast && !socket->broadcast) return Fail(WSAEACCES);
    const sSockAddr from = MakeSockAddr(socket->address ? socket->address : 0x7F000001u, socket->port);
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (broadcast) {
        for (auto& [target, other] : sockets)
            if (other.bound && other.type == SOCK_DGRAM_WSA && other.port == port) Deliver(target, from, bytes, length);
        return length;
    }
    if (!IsLoopbackAddress(destination)) return length;
    // An exact binding wins over one to every address.
    SOCKET exact = INVALID_SOCKET;
    SOCKET any = INVALID_SOCKET;
    for (auto& [target, other] : sockets) {
        if (!other.bound || other.type != SOCK_DGRAM_WSA || other.port != port) continue;
        if (other.address == destination && exact == INVALID_SOCKET) exact = target;
        if (other.address == 0 && any == INVALID_SOCKET) any = target;
    }
    const SOCKET target = exact != INVALID_SOCKET ? exact : any;
    if (target != INVALID_SOCKET) Deliver(target, from, bytes, length);
    return length;
}

int32_t cNullSocketBackend::RecvFrom(SOCKET handle, void* buffer, int32_t size, sSockAddr* from) {
    std::lock_guard<std::mutex> guard(mutex);
    sSocket* socket = Find(handle);
    if (!socket) return Fail(WSAENOTSOCK);
    if (size < 0 || (size > 0 && !buffer)) return Fail(WSAEFAULT);
    if (socket->type != SOCK_DGRAM_WSA) return Fail(WSAEOPNOTSUPP);
    if (!socket->bound) return Fail(WSAEINVAL);
    if (socket->datagrams.empty()) return Fail(WSAEWOULDBLOCK);
    sDatagram datagram = std::move(socket->datagrams.front());
    socket->datagrams.pop_front();
    if (from) *from = datagram.from;
    const int32_t length = int32_t(datagram.bytes.size());
    const int32_t copied = std::min(length, size);
    if (copied > 0) std::memcpy(buffer, datagram.bytes.data(), size_t(copied));
    if (length > size) return Fail(WSAEMSGSIZE);
    return length;
}

int32_t cNullSocketBackend::CloseSocket(SOCKET handle) {
    std::lock_guard<std::mutex> guard(mutex);
    sSocket* socket = Find(handle);
    if (!socket) return Fail(WSAENOTSOCK);
    if (sSocket* peer = Find(socket->peer)) {
        peer->peerClosed = true;
        peer->peer = INVALID_SOCKET;
    }
    for (SOCKET waiting : socket->acceptQueue)
        sockets.erase(waiting);
    sockets.erase(handle);
    return 0;
}

int32_t cNullSocketBackend::GetSockName(SOCKET handle, sSockAddr* address) {
    std::lock_guard<std::mutex> guard(mutex);
    sSocket* socket = Find(handle);
    if (!socket) return Fail(WSAENOTSOCK);
    if (!socket->bound) return Fail(WSAEINVAL);
    if (address) *address = MakeSockAddr(socket->address, socket->port);
    return 0;
}

int32_t cNullSocketBackend::Pending(SOCKET handle) {
    std::lock_guard<std::mutex> guard(mutex);
    sSocket* socket = Find(handle);
    return socket ? int32_t(socket->datagrams.size()) : 0;
}

int32_t cNullSocketBackend::Listen(SOCKET handle, int32_t) {
    std::lock_guard<std::mutex> guard(mutex);
    sSocket* socket = Find(handle);
    if (!socket) return Fail(WSAENOTSOCK);
    if (socket->type != SOCK_STREAM_WSA) return Fail(WSAEOPNOTSUPP);
    if (!socket->bound) return Fail(WSAEINVAL);
    socket->listening = true;
    return 0;
}

SOCKET cNullSocketBackend::Accept(SOCKET handle, sSockAddr* from) {
    std::lock_guard<std::mutex> guard(mutex);
    sSocket* socket = Find(handle);
    if (!socket) return Fail(WSAENOTSOCK);
    if (!socket->listening) return Fail(WSAEINVAL);
    if (socket->acceptQueue.empty()) return Fail(WSAEWOULDBLOCK);
    const SOCKET accepted = socket->acceptQueue.front();
    socket->acceptQueue.pop_front();
    if (sSocket* made = Find(accepted); made && from) *from = made->peerAddress;
    return accepted;
}

int32_t cNullSocketBackend::Connect(SOCKET handle, const sSockAddr& to) {
    std::lock_guard<std::mutex> guard(mutex);
    sSocket* socket = Find(handle);
    if (!socket) return Fail(WSAENOTSOCK);
    if (to.family != AF_INET_WSA) return Fail(WSAEAFNOSUPPORT);
    if (socket->type != SOCK_STREAM_WSA) return Fail(WSAEOPNOTSUPP);
    if (socket->peer != INVALID_SOCKET) return Fail(WSAEISCONN);
    const uint32_t destination = SockAddrHost(to);
    const uint16_t port = SockAddrPort(to);
    SOCKET listener = INVALID_SOCKET;
    for (auto& [target, other] : sockets)
        if (other.listening && other.port == port && (other.address == destination || other.address == 0))
            listener = target;
    if (listener == INVALID_SOCKET || !IsLoopbackAddress(destination)) return Fail(WSAECONNREFUSED);
    if (!AutoBind(*socket)) return SOCKET_ERROR;
    const SOCKET made = nextHandle++;
    sSocket& accepted = sockets[made];
    accepted.type = SOCK_STREAM_WSA;
    accepted.bound = true;
    accepted.address = destination;
    accepted.port = port;
    accepted.peer = handle;
    accepted.peerAddress = MakeSockAddr(socket->address ? socket->address : 0x7F000001u, socket->port);
    socket->peer = made;
    socket->peerAddress = to;
    sockets[listener].acceptQueue.push_back(made);
    return 0;
}

int32_t cNullSocketBackend::Send(SOCKET handle, const void* data, int32_t length) {
    std::lock_guard<std::mutex> guard(mutex);
    sSocket* socket = Find(handle);
    if (!socket) return Fail(WSAENOTSOCK);
    if (length < 0 || (length > 0 && !data)) return Fail(WSAEFAULT);
    if (socket->peerClosed) return Fail(WSAECONNRESET);
    sSocket* peer = Find(socket->peer);
    if (!peer) return Fail(WSAENOTCONN);
    const auto* bytes = static_cast<const uint8_t*>(data);
    peer->stream.insert(peer->stream.end(), bytes, bytes + length);
    return length;
}

int32_t cNullSocketBackend::Recv(SOCKET handle, void* buffer, int32_t size) {
    std::lock_guard<std::mutex> guard(mutex);
    sSocket* socket = Find(handle);
    if (!socket) return Fail(WSAENOTSOCK);
    if (size < 0 || (size > 0 && !buffer)) return Fail(WSAEFAULT);
    if (socket->stream.empty()) {
        if (socket->peerClosed) return 0;
        if (socket->peer == INVALID_SOCKET) return Fail(WSAENOTCONN);
        return Fail(WSAEWOULDBLOCK);
    }
    const int32_t count = std::min<int32_t>(size, int32_t(socket->stream.size()));
    std::copy_n(socket->stream.begin(), count, static_cast<uint8_t*>(buffer));
    socket->stream.erase(socket->stream.begin(), socket->stream.begin() + count);
    return count;
}

} // namespace platform
