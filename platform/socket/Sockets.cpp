#include "platform/socket/Sockets.h"

#include "platform/env/Environment.h"
#include "platform/socket/null/NullSockets.h"
#include "platform/socket/posix/PosixSockets.h"

#include <arpa/inet.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace platform {

uint16_t HostToNetShort(uint16_t value) {
    return htons(value);
}
uint16_t NetToHostShort(uint16_t value) {
    return ntohs(value);
}
uint32_t HostToNetLong(uint32_t value) {
    return htonl(value);
}
uint32_t NetToHostLong(uint32_t value) {
    return ntohl(value);
}

sSockAddr MakeSockAddr(uint32_t hostAddress, uint16_t hostPort) {
    sSockAddr address;
    address.family = AF_INET_WSA;
    address.port = htons(hostPort);
    address.address = htonl(hostAddress);
    return address;
}

uint32_t SockAddrHost(const sSockAddr& address) {
    return ntohl(address.address);
}
uint16_t SockAddrPort(const sSockAddr& address) {
    return ntohs(address.port);
}

bool ParseIpv4(const std::string& text, uint32_t& hostAddress) {
    uint32_t result = 0;
    size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (at >= text.size() || text[at] != '.') return false;
            ++at;
        }
        uint32_t value = 0;
        size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4) {
            value = value * 10 + uint32_t(text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255) return false;
        result = (result << 8) | value;
    }
    if (at != text.size()) return false;
    hostAddress = result;
    return true;
}

std::string Ipv4Text(uint32_t hostAddress) {
    return std::to_string(hostAddress >> 24) + "." + std::to_string((hostAddress >> 16) & 255) + "." +
           std::to_string((hostAddress >> 8) & 255) + "." + std::to_string(hostAddress & 255);
}

bool IsLoopbackAddress(uint32_t hostAddress) {
    return (hostAddress >> 24) == 127;
}

namespace {

std::atomic<uint16_t> g_portBase{0};
std::atomic<bool> g_broadcastSet{false};
std::atomic<uint32_t> g_broadcast{0xFFFFFFFFu};

uint16_t PortBaseFromEnvironment() {
    std::string text;
    if (GetEnvironmentValue("VARDECK_PORT_BASE", text)) {
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // Room for the discovery port three above the base.
        if (end && *end == 0 && value > 0 && value <= 65532) return uint16_t(value);
    }
    return kPlayPort;
}

thread_local int32_t t_lastError = 0;

std::mutex g_backendMutex;
std::unique_ptr<cSocketBackend> g_backend;

} // namespace

uint16_t GetPortBase() {
    const uint16_t base = g_portBase.load();
    return base ? base : PortBaseFromEnvironment();
}

void SetPortBase(uint16_t base) {
    g_portBase.store(base <= 65532 ? base : 0);
}

uint16_t MapPort(uint16_t port) {
    if (port == kPlayPort || port == kDiscoveryPort) return uint16_t(GetPortBase() + (port - kPlayPort));
    return port;
}

uint32_t GetBroadcastAddress() {
    if (g_broadcastSet.load()) return g_broadcast.load();
    std::string text;
    uint32_t address = 0;
    if (GetEnvironmentValue("VARDECK_BROADCAST_ADDRESS", text) && ParseIpv4(text, address)) return address;
    return 0xFFFFFFFFu;
}

void SetBroadcastAddress(uint32_t hostAddress) {
    g_broadcast.store(hostAddress);
    g_broadcastSet.store(true);
}

int32_t GetLastSocketError() {
    return t_lastError;
}
void SetLastSocketError(int32_t error) {
    t_lastError = error;
}

cSocketBackend* GetSocketBackend() {
    std::lock_guard<std::mutex> guard(g_backendMutex);
    if (!g_backend) {
        std::string choice;
        GetEnvironmentValue("VARDECK_SOCKETS", choice);
        std::string headless;
        const bool isHeadless = GetEnvironmentValue("VARDECK_HEADLESS", headless) && !headless.empty();
        if (choice == "null" || (choice != "posix" && isHeadless))
            g_backend = std::make_unique<cNullSocketBackend>();
        else
            g_backend = std::make_unique<cPosixSocketBackend>();
    }
    return g_backend.get();
}

void InstallSocketBackend(std::unique_ptr<cSocketBackend> backend) {
    std::lock_guard<std::mutex> guard(g_backendMutex);
    g_backend = std::move(backend);
}

void ShutdownSocketBackend() {
    InstallSocketBackend(nullptr);
}

} // namespace platform
