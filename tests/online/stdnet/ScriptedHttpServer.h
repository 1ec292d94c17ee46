#pragma once
// A small HTTP server on a loopback TCP port for the client's tests: one thread accepts the
// connections in turn, records each request (head and body, read by its Content-Length) and
// answers the scripted reply of that connection (the last one repeats). A reply of nullptr
// accepts and never answers; the connection is held until the server stops.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class cScriptedHttpServer {
public:
    // Port 0 takes a free one; a fixed port that cannot be bound leaves Bound() false.
    explicit cScriptedHttpServer(std::vector<std::optional<std::string>> replies, uint16_t fixedPort = 0)
        : replies(std::move(replies)) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(fixedPort);
        const int on = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        bound = ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::listen(listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        worker = std::thread([this] { Serve(); });
    }
    ~cScriptedHttpServer() {
        stopping = true;
        worker.join();
        ::close(listener);
    }
    cScriptedHttpServer(const cScriptedHttpServer&) = delete;
    cScriptedHttpServer& operator=(const cScriptedHttpServer&) = delete;

    uint16_t Port() const { return port; }
    bool Bound() const { return bound; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // Every request received so far, head and body as sent.
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }
    int Connections() const { return connections.load(); }
    // Waits up to the time for n requests.
    bool WaitForRequests(size_t n, int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            if (Requests().size() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Requests().size() >= n;
    }

private:
    bool Readable(int fd, int milliseconds) {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, milliseconds) > 0;
    }

    std::string ReadRequest(int fd) {
        std::string data;
        char chunk[4096];
        size_t headEnd = std::string::npos;
        size_t wanted = 0;
        while (!stopping) {
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) break;
            if (!Readable(fd, 20)) continue;
            const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got <= 0) break;
            data.append(chunk, size_t(got));
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                const size_t at = data.find("Content-Length:");
                if (at != std::string::npos && at < headEnd) wanted = std::strtoul(data.c_str() + at + 15, nullptr, 10);
            }
        }
        return data;
    }

    void Serve() {
        while (!stopping) {
            if (!Readable(listener, 20)) continue;
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) continue;
            const size_t index = size_t(connections++);
            const std::optional<std::string>& reply = replies[index < replies.size() ? index : replies.size() - 1];
            const std::string request = ReadRequest(fd);
            {
                std::lock_guard<std::mutex> lock(mutex);
                requests.push_back(request);
            }
            if (reply) {
                ::send(fd, reply->data(), reply->size(), MSG_NOSIGNAL);
            } else {
                char peek = 0;
                while (!stopping && !(Readable(fd, 20) && ::recv(fd, &peek, 1, MSG_PEEK | MSG_DONTWAIT) == 0)) {
                }
            }
            ::close(fd);
        }
    }

    std::vector<std::optional<std::string>> replies;
    int listener = -1;
    bool bound = false;
    uint16_t port = 0;
    std::thread worker;
    std::atomic<bool> stopping{false};
    std::atomic<int> connections{0};
    std::mutex mutex;
    std::vector<std::string> requests;
};
