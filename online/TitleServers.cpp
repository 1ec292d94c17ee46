#include "online/TitleServers.h"

#include "online/OnlineService.h"
#include "platform/env/Environment.h"

#include <cstring>

namespace {

uint32_t Word(const cTitleServers::tAddress& address) {
    uint32_t word = 0;
    std::memcpy(&word, address.data(), 4);
    return word;
}

} // namespace

cTitleServers& cTitleServers::Get() {
    static cTitleServers servers;
    return servers;
}

cTitleServers::cTitleServers() {
    std::string text;
    if (platform::GetEnvironmentValue("VARDECK_TITLE_SERVERS", text)) servers = ParseServerList(text);
    if (servers.size() > kMaxServers) servers.resize(kMaxServers);
}

std::vector<cTitleServers::tAddress> cTitleServers::ParseServerList(const std::string& text) {
    std::vector<tAddress> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(start, end - start);
        tAddress address{};
        int part = 0;
        int value = -1;
        bool good = !entry.empty();
        for (const char c : entry) {
            if (c >= '0' && c <= '9') {
                value = (value < 0 ? 0 : value * 10) + (c - '0');
                if (value > 255) good = false;
            } else if (c == '.' && value >= 0 && part < 3) {
                address[static_cast<size_t>(part++)] = static_cast<uint8_t>(value);
                value = -1;
            } else {
                good = false;
            }
            if (!good) break;
        }
        if (good && part == 3 && value >= 0) {
            address[3] = static_cast<uint8_t>(value);
            out.push_back(address);
        }
        start = end + 1;
    }
    return out;
}

void cTitleServers::SetServers(std::vector<tAddress> addresses) {
    std::lock_guard<std::mutex> hold(lock);
    servers = std::move(addresses);
    if (servers.size() > kMaxServers) servers.resize(kMaxServers);
    secure.clear();
}

uint32_t cTitleServers::Enumerate(int32_t /*userIndex*/, uint32_t maxEntries, std::vector<tAddress>& out) {
    std::lock_guard<std::mutex> hold(lock);
    out.clear();
    if (enumerateAnswer != 0) return enumerateAnswer;
    for (const tAddress& server : servers) {
        if (out.size() >= maxEntries) return kOnlineSuccess;
        out.push_back(server);
    }
    return kNoMoreItems;
}

bool cTitleServers::Listed(uint32_t address) const {
    for (const tAddress& server : servers)
        if (Word(server) == address) return true;
    return false;
}

uint32_t cTitleServers::SecureAddressOf(const tAddress& server, uint32_t /*serviceId*/, tAddress& out) {
    std::lock_guard<std::mutex> hold(lock);
    if (!Listed(Word(server))) return kOnlineInvalidParameter;
    out = server;
    return kOnlineSuccess;
}

int32_t cTitleServers::SecureStatus(uint32_t address) {
    std::lock_guard<std::mutex> hold(lock);
    const auto found = secure.find(address);
    if (found == secure.end()) return kSecureNone;
    const int32_t status = found->second;
    // The local channel needs no handshake: it stands at the first look after its start.
    if (status == kSecureConnecting) found->second = kSecureConnected;
    return status;
}

uint32_t cTitleServers::StartSecureConnection(uint32_t address) {
    std::lock_guard<std::mutex> hold(lock);
    if (!Listed(address)) return kOnlineInvalidParameter;
    ++secureStarts;
    secure[address] = kSecureConnecting;
    return kOnlineSuccess;
}

void cTitleServers::DropSecureConnection(uint32_t address) {
    std::lock_guard<std::mutex> hold(lock);
    secure[address] = kSecureLost;
}
