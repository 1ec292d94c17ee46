#include "online/stdnet/Socket.h"

#include "online/stdnet/Runtime.h"

#include <chrono>
#include <cstdio>

namespace xqstdnet {

namespace {

int64_t SocketClockMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool ZSocket::Connect(const ZString& host, uint16_t port, bool secure, int32_t timeout) {
    timeoutSeconds = timeout;
    const int64_t start = SocketClockMilliseconds();
    while (SocketClockMilliseconds() < start + int64_t(timeout) * 1000 && !shutDown.load()) {
        NetAddress address;
        if (NetIsReady() && ResolveHostNameWide(&address, host.GetText())) {
            NetSocket* attempt = NetSocketCreate(kNetStream, false, secure);
            if (attempt) {
                // Published before the connect so that a Shutdown from another thread reaches it.
                {
                    std::lock_guard<std::mutex> lock(guard);
                    socket.store(attempt);
                }
                if (NetSocketConnect(attempt, address, port) && !shutDown.load()) return true;
                Close();
            }
        }
        // One second between attempts, in steps, so that a shut-down is seen at once.
        for (int step = 0; step < 20 && !shutDown.load(); ++step)
            SleepMicroseconds(50000);
    }
    Close();
    return false;
}

bool ZSocket::CheckHostName(const ZString& host) {
    char narrow[256];
    host.ToAnsi(narrow, sizeof narrow);
    return NetVerifyCertificateHost(socket.load(), narrow);
}

bool ZSocket::SendAll(const void* data, int32_t length) {
    NetSocket* record = socket.load();
    if (!record) return false;
    const char* at = static_cast<const char*>(data);
    while (length > 0) {
        const int32_t piece = length < 1024 ? length : 1024;
        const int32_t sent = NetSocketSend(record, at, piece);
        if (sent > 0) {
            at += sent;
            length -= sent;
        } else {
            if (NetSocketGetError(record) != kNetErrorTryAgain) return false;
            SleepMicroseconds(100000);
        }
        if (length > 0) SleepMicroseconds(0);
    }
    return true;
}

bool ZSocket::SendText(const char* text) {
    int32_t length = 0;
    while (text[length])
        ++length;
    return SendAll(text, length);
}

bool ZSocket::SendInteger(int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    return SendText(text);
}

int32_t ZSocket::Receive(void* buffer, int32_t length) {
    NetSocket* record = socket.load();
    if (!record) return 0;
    if (buffer) return NetSocketReceive(record, buffer, length);
    char dropped[512];
    int32_t left = length;
    while (left > 0) {
        const int32_t got = NetSocketReceive(record, dropped, left < 512 ? left : 512);
        if (got <= 0) break;
        left -= got;
    }
    return length;
}

int32_t ZSocket::ReceiveAll(void* buffer, int32_t length) {
    if (!socket.load() || length == 0) return 0;
    int32_t total = 0;
    char dropped[512];
    while (total < length) {
        const int32_t want = length - total;
        const int32_t got = buffer ? NetSocketReceive(socket.load(), static_cast<char*>(buffer) + total, want)
                                   : NetSocketReceive(socket.load(), dropped, want < 512 ? want : 512);
        if (got <= 0) break;
        total += got;
    }
    return total;
}

int32_t ZSocket::ReadByte() {
    NetSocket* record = socket.load();
    if (!record) return -1;
    unsigned char byte = 0;
    return NetSocketReceive(record, &byte, 1) == 1 ? byte : -1;
}

char* ZSocket::ReadLine(char* buffer, int32_t size) {
    // No room even for the terminator: nothing is read.
    if (!buffer || size <= 0) return nullptr;
    int32_t stored = 0;
    bool starved = false;
    while (stored < size - 1) {
        const int32_t byte = ReadByte();
        if (byte < 0) {
            starved = true;
            break;
        }
        if (byte == 13) continue;
        buffer[stored++] = char(byte);
        if (byte == 10) break;
    }
    buffer[stored] = 0;
    return stored == 0 && starved ? nullptr : buffer;
}

void ZSocket::Shutdown() {
    std::lock_guard<std::mutex> lock(guard);
    shutDown = true;
    if (NetSocket* record = socket.load()) NetSocketShutdown(record);
}

void ZSocket::Close() {
    std::lock_guard<std::mutex> lock(guard);
    if (NetSocket* record = socket.exchange(nullptr)) NetSocketClose(record);
}

} // namespace xqstdnet
