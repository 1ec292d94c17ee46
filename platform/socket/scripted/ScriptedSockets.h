#pragma once
// A backend for tests that wraps another (the null backend unless given one) and decides the fate
// of every datagram sent: delivered, dropped, duplicated or held back. Held datagrams go out after
// a number of later sends (reordering) or when the test releases them (delay). Calls can be made to
// answer an error (WSAEWOULDBLOCK, say) a number of times, and every datagram offered to SendTo is
// recorded with its fate, so tests read back what was sent.
#include "platform/socket/Sockets.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

enum class eDatagramFate { Deliver, Drop, Duplicate, Hold };

struct sScriptedDatagram {
    SOCKET socket = INVALID_SOCKET;
    sSockAddr to;
    std::vector<uint8_t> bytes;
    eDatagramFate fate = eDatagramFate::Deliver;
};

class cScriptedSocketBackend : public cSocketBackend {
public:
    // inner: the network underneath; null makes a cNullSocketBackend.
    explicit cScriptedSocketBackend(std::unique_ptr<cSocketBackend> inner = nullptr);

    // Decides each datagram's fate from the datagram and its number among all sends (from 0).
    // Without one every datagram is delivered.
    using FateFunction = std::function<eDatagramFate(const sScriptedDatagram&, uint64_t index)>;
    void SetFate(FateFunction fate);
    // A seeded random fate: of every datagram, `drop` is lost, `duplicate` sent twice and `hold`
    // held back for holdSends later sends (fractions of 1).
    void SetRandomFate(double drop, double duplicate, double hold, uint32_t seed);
    // Held datagrams go out after this many further sends (0: only when released).
    void SetHoldSends(int32_t sends);
    // Sends every held datagram now, oldest first.
    void ReleaseHeld();
    int32_t HeldCount();

    // The next `count` calls of SendTo (RecvFrom) answer SOCKET_ERROR with `error`; nothing is sent
    // (read).
    void FailSends(int32_t count, int32_t error);
    void FailReceives(int32_t count, int32_t error);

    // Every datagram offered to SendTo, in order, with its fate.
    std::vector<sScriptedDatagram> Sent();
    void ClearSent();
    cSocketBackend* Inner() { return inner.get(); }

    const char* Name() const override { return "scripted"; }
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

private:
    struct sHeld {
        sScriptedDatagram datagram;
        int32_t sendsLeft = 0;
    };
    void SendHeldDue();

    std::unique_ptr<cSocketBackend> inner;
    std::recursive_mutex mutex;
    FateFunction fate;
    std::vector<sScriptedDatagram> sent;
    std::vector<sHeld> held;
    uint64_t sendIndex = 0;
    int32_t holdSends = 3;
    int32_t failSends = 0;
    int32_t failSendError = 0;
    int32_t failReceives = 0;
    int32_t failReceiveError = 0;
};

} // namespace platform
