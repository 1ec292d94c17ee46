#include "platform/online/ServiceSocket.h"

namespace platform {

uint16_t SystemLinkPort() {
    return SystemLinkPortFor(MapPort(kPlayPort));
}

uint16_t SystemLinkPortFor(uint16_t playPort) {
    const uint32_t port = static_cast<uint32_t>(playPort) + (kSystemLinkPort - kPlayPort);
    return port <= 65535 ? static_cast<uint16_t>(port) : kSystemLinkPort;
}

bool cServiceSocket::Open(uint32_t hostAddress, uint16_t hostPort, bool shared) {
    Close();
    cSocketBackend* sockets = GetSocketBackend();
    socket = sockets->Socket(AF_INET_WSA, SOCK_DGRAM_WSA, IPPROTO_UDP_WSA);
    if (socket == INVALID_SOCKET) {
        lastError = GetLastSocketError();
        return false;
    }
    const uint32_t on = 1;
    uint32_t nonBlocking = 1;
    const bool reuseSet =
        !shared || sockets->SetSockOpt(socket, SOL_SOCKET_WSA, SO_REUSEADDR_WSA, &on, sizeof(on)) == 0;
    if (!reuseSet || sockets->Bind(socket, MakeSockAddr(hostAddress, hostPort)) != 0 ||
        sockets->IoctlSocket(socket, FIONBIO, &nonBlocking) != 0 ||
        sockets->SetSockOpt(socket, SOL_SOCKET_WSA, SO_BROADCAST_WSA, &on, sizeof(on)) != 0) {
        lastError = GetLastSocketError();
        Close();
        return false;
    }
    return true;
}

void cServiceSocket::Close() {
    if (socket == INVALID_SOCKET) return;
    GetSocketBackend()->CloseSocket(socket);
    socket = INVALID_SOCKET;
}

bool cServiceSocket::SendTo(const void* data, int32_t length, const sSockAddr& to) {
    if (socket == INVALID_SOCKET) return false;
    if (GetSocketBackend()->SendTo(socket, data, length, to) == length) return true;
    lastError = GetLastSocketError();
    return false;
}

int32_t cServiceSocket::Receive(void* buffer, int32_t size, sSockAddr* from) {
    if (socket == INVALID_SOCKET) return -1;
    const int32_t received = GetSocketBackend()->RecvFrom(socket, buffer, size, from);
    if (received >= 0) return received;
    const int32_t error = GetLastSocketError();
    // A datagram longer than the buffer arrives cut; the reader's checks refuse it.
    if (error == WSAEMSGSIZE) return size;
    if (error != WSAEWOULDBLOCK) lastError = error;
    return -1;
}

} // namespace platform
