// Feeds the input as an HTTP server's reply to the library's HTTP client over a loopback TCP
// connection: status line, headers, charset and chunked body are read as the client reads them.
// Inputs that name a location are skipped: a redirect would open further connections, which the
// tests cover with their own server.
#include "online/stdnet/HttpConnection.h"
#include "online/stdnet/MemoryPoolAllocator.h"
#include "online/stdnet/NetSocket.h"
#include "online/stdnet/Runtime.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using namespace xqstdnet;

namespace {

int Listener(uint16_t& port) {
    static int listener = -1;
    static uint16_t bound = 0;
    if (listener < 0) {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        bound = ntohs(address.sin_port);
    }
    port = bound;
    return listener;
}

bool NamesALocation(const uint8_t* data, size_t size) {
    static const char kWord[] = "location";
    for (size_t i = 0; i + 8 <= size; ++i) {
        size_t k = 0;
        while (k < 8 && std::tolower(data[i + k]) == kWord[k])
            ++k;
        if (k == 8) return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // What fits the loopback socket's buffers is sent before the client reads.
    if (size > 32768 || NamesALocation(data, size)) return 0;
    static std::unique_ptr<uint64_t[]> buffer(new uint64_t[(1u << 20) / 8]);
    ZMemoryPoolAllocator allocator(buffer.get(), 1u << 20);
    SetAllocator(&allocator);
    NetStartup(nullptr, nullptr, nullptr, true);
    uint16_t port = 0;
    const int listener = Listener(port);
    {
        ZHttpConnection connection;
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/fuzz";
        if (connection.Connect(ZUrl(url.c_str()), 1)) {
            const int server = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (server >= 0) {
                size_t sent = 0;
                while (sent < size) {
                    const ssize_t n = ::send(server, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (n <= 0) break;
                    sent += size_t(n);
                }
                ::shutdown(server, SHUT_WR);
                if (connection.Get(nullptr)) {
                    (void)connection.GetHeader(ZString("Content-Type"));
                    int32_t first = 0, total = 0;
                    (void)connection.GetContentRange(&first, &total);
                    if (connection.IsChunked()) {
                        char block[97];
                        for (int i = 0; i < 1000 && connection.Read(block, sizeof block) > 0; ++i) {
                        }
                    } else {
                        for (int i = 0; i < 70000 && connection.ReadChar() >= 0; ++i) {
                        }
                    }
                    (void)connection.AtEnd();
                }
                connection.Close();
                ::close(server);
            }
        }
    }
    NetCleanup();
    SetAllocator(nullptr);
    return 0;
}
