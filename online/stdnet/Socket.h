#pragma once
// A blocking stream connection over the socket layer: name resolution, connection attempts
// repeated until a time limit, and whole sends and byte-wise reads for the HTTP client.
#include "online/stdnet/MemoryPooledObject.h"
#include "online/stdnet/NetSocket.h"
#include "online/stdnet/String.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace xqstdnet {

class ZSocket : public ZMemoryPooledObject {
public:
    ZSocket() = default;
    ~ZSocket() override { Close(); }
    ZSocket(const ZSocket&) = delete;
    ZSocket& operator=(const ZSocket&) = delete;

    bool IsOpen() const { return socket != nullptr; }
    // Attempts one second apart until timeoutSeconds have passed; an attempt in progress is not
    // cut short.
    bool Connect(const ZString& host, uint16_t port, bool secure, int32_t timeoutSeconds);
    bool CheckHostName(const ZString& host);
    bool SendAll(const void* data, int32_t length);
    bool SendText(const char* text);
    bool SendInteger(int32_t value);
    // One receive; a null buffer drops up to length bytes and answers length.
    int32_t Receive(void* buffer, int32_t length);
    int32_t ReceiveAll(void* buffer, int32_t length);
    int32_t ReadByte();
    // Carriage returns dropped, a line feed kept and ending the line, at most size - 1 bytes.
    // Null when no byte was stored because none could be read.
    char* ReadLine(char* buffer, int32_t size);
    // Ends a transfer blocked on another thread; the socket stays open until Close. It also ends a
    // Connect in progress at its next attempt or pause: a shut-down socket never connects again.
    void Shutdown();
    bool IsShutDown() const { return shutDown.load(); }
    void Close();
    NetSocket* GetRecord() const { return socket; }

private:
    // Shutdown may come from another thread: the guard keeps Close from freeing the record under it.
    std::atomic<NetSocket*> socket{nullptr};
    std::mutex guard;
    std::atomic<bool> shutDown{false};
    int32_t timeoutSeconds = 0;
};

} // namespace xqstdnet
