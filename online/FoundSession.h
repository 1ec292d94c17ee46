#pragma once
// A session that a search found, as the session browser lists it, and the record of the session
// that joining hands to the online transport.
#include "online/OnlineService.h"
#include "online/SearchResults.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// Session id, key and the host's address record of one found session.
class SessionConnectInfo {
public:
    virtual ~SessionConnectInfo() = default;

    tOnlineKeyId sessionId{};
    tOnlineKey key{};
    sOnlineAddress hostAddress;
};

struct FoundSession {
    FoundSession() = default;
    FoundSession(const FoundSession& other) { *this = other; }
    FoundSession& operator=(const FoundSession& other);
    FoundSession(FoundSession&&) = default;
    FoundSession& operator=(FoundSession&&) = default;

    // None for a host found on the local network by the transport's discovery.
    std::unique_ptr<SessionConnectInfo> connectInfo;
    // 255 for online results; the position in the transport's host list for local-network hosts.
    uint8_t hostIndex = 255;
    std::u16string hostName;
    int32_t mapIndex = 0;
    int32_t players = 0;
    int32_t maxPlayers = 0;
    int32_t pingMs = 0;
    int32_t upBitsPerSecond = 0;
    int32_t downBitsPerSecond = 0;
    uint8_t minRank = 1;
    uint8_t maxRank = 20;
    std::array<int32_t, kLobbySettingCount> settings{};
    uint64_t requiredContent = 0;
    int32_t dropRateA = 0;
    int32_t dropRateB = 0;
    uint64_t extraValue = 0;
};
