#pragma once
// One datagram socket of the local online service: the system-link socket that answers session
// search queries and quality-of-service pings, or the socket a search or a probe sends from and
// hears its answers on. Non-blocking, through the process's socket backend; failures leave it
// closed with the socket error kept.
#include "platform/socket/Sockets.h"

#include <cstdint>

namespace platform {

// The online service's system-link port before the port base moves it (with the play port on the
// base, it lies 2074 above the base).
constexpr uint16_t kSystemLinkPort = 3074;
// The system-link port under the current port base, and the one that goes with a play port.
uint16_t SystemLinkPort();
uint16_t SystemLinkPortFor(uint16_t playPort);

class cServiceSocket {
public:
    cServiceSocket() = default;
    ~cServiceSocket() { Close(); }
    cServiceSocket(const cServiceSocket&) = delete;
    cServiceSocket& operator=(const cServiceSocket&) = delete;

    // Binds to the host-order address and port (0: any address, an ephemeral port). shared binds
    // with address reuse, so that every instance on the machine hears the broadcast queries.
    bool Open(uint32_t hostAddress, uint16_t hostPort, bool shared);
    void Close();
    bool IsOpen() const { return socket != INVALID_SOCKET; }

    bool SendTo(const void* data, int32_t length, const sSockAddr& to);
    // The next waiting datagram: its length (cut to size), or -1 when none waits.
    int32_t Receive(void* buffer, int32_t size, sSockAddr* from);

    int32_t LastError() const { return lastError; }

private:
    SOCKET socket = INVALID_SOCKET;
    int32_t lastError = 0;
};

} // namespace platform
