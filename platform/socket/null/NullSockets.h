#pragma once
// An in-process network of loopback addresses. Sockets bind to 127.x.y.z (or 0.0.0.0, which
// receives for every loopback address) and a port; a datagram is copied at once into the queue of
// the socket bound to its destination, or of every socket of that port with SO_BROADCAST when the
// destination is the broadcast address. Datagrams to other addresses vanish as on a wire. An
// unbound sender is bound to 127.0.0.1 and a port from 50,000 up. Nothing waits: an empty queue
// answers WSAEWOULDBLOCK whether or not the socket blocks, so runs are deterministic.
// Two sockets may share a port under distinct addresses (0.0.0.0 among them), only the discovery
// port under one address. Streams connect at once to a listening socket of the destination.
#include "platform/socket/Sockets.h"

#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

class cNullSocketBackend : public cSocketBackend {
public:
    const char* Name() const override { return "null"; }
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

    // Datagrams waiting in a socket's queue (tests).
    int32_t Pending(SOCKET socket);

private:
    struct sDatagram {
        sSockAddr from;
        std::vector<uint8_t> bytes;
    };
    struct sSocket {
        int32_t type = 0;
        bool bound = false;
        bool broadcast = false;
        bool listening = false;
        bool nonBlocking = false;
        bool peerClosed = false;
        uint32_t address = 0; // host order
        uint16_t port = 0;    // host order
        SOCKET peer = INVALID_SOCKET;
        sSockAddr peerAddress;
        std::deque<sDatagram> datagrams;
        std::deque<uint8_t> stream;
        std::deque<SOCKET> acceptQueue;
    };
    sSocket* Find(SOCKET socket);
    bool BindLocked(sSocket& socket, uint32_t address, uint16_t port);
    bool AutoBind(sSocket& socket);
    void Deliver(SOCKET target, const sSockAddr& from, const uint8_t* data, int32_t length);

    std::mutex mutex;
    std::map<SOCKET, sSocket> sockets;
    SOCKET nextHandle = 100;
    uint16_t nextPort = 50000;
};

} // namespace platform
