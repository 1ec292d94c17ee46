#pragma once
// The results of a session search as the local online service hands them over: a buffer that it
// fills from the hosts' UDP replies, read here into SearchResultEntry records. The buffer comes
// from the network and is untrusted: at most kMaxSearchResults results are read, host names are
// cut to 16 units, and a result shorter than its fields, with a property that reaches past the
// buffer or with a property of an unknown kind ends the reading (the results before it are kept).
//
// The buffer, little-endian: a 32-bit result count, then per result the session id (8 bytes), the
// host's address record (36), the key (16), four 32-bit slot counts, a 32-bit property count and
// the properties. A property is a 32-bit id, a kind byte and its value: kind 1 a 32-bit integer,
// kind 2 a 64-bit integer, kind 4 a text (a 32-bit length in UTF-16 units, then the units).
#include "online/OnlineService.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kMaxSearchResults = 25;
constexpr int32_t kHostNameUnits = 16;
constexpr int32_t kLobbySettingCount = 14;

// Property ids of a published session.
constexpr uint32_t kPropertyMap = 0x10000030u;
constexpr uint32_t kPropertyMinRank = 0x10000047u;
constexpr uint32_t kPropertyMaxRank = 0x10000048u;
constexpr uint32_t kPropertyDuel = 0x100000C9u;
constexpr uint32_t kPropertyEscort = 0x100000CAu;
constexpr uint32_t kPropertySiege = 0x100000CBu;
constexpr uint32_t kPropertyCompetitive = 0x100000CCu;
constexpr uint32_t kPropertyIslandCapture = 0x100000CDu;
constexpr uint32_t kPropertyEnableMap = 0x100000CEu;
constexpr uint32_t kPropertyEnablePowerups = 0x100000CFu;
constexpr uint32_t kPropertyMapSize = 0x100000D0u;
constexpr uint32_t kPropertyPointLimit = 0x100000D1u;
constexpr uint32_t kPropertyReloadPayload = 0x100000D2u;
constexpr uint32_t kPropertyResourceLimit = 0x100000D3u;
constexpr uint32_t kPropertyRoundLimit = 0x100000D4u;
constexpr uint32_t kPropertyTimeLimit = 0x100000D5u;
constexpr uint32_t kPropertyUnitType = 0x100000D6u;
constexpr uint32_t kPropertyRequiredContent = 0x200000D7u;
constexpr uint32_t kPropertySessionNumber = 0x200000D8u;
constexpr uint32_t kPropertyDropRateA = 0x100000D9u;
constexpr uint32_t kPropertyDropRateB = 0x100000DAu;
constexpr uint32_t kPropertyExtraValue = 0x200000DBu;

constexpr uint8_t kPropertyKindInt32 = 1;
constexpr uint8_t kPropertyKindInt64 = 2;
constexpr uint8_t kPropertyKindText = 4;

struct SearchResultEntry {
    int32_t maxPlayers = 0;
    // The host's name, at most 16 units and a terminating 0.
    std::array<char16_t, kHostNameUnits + 1> hostName{};
    int32_t mapIndex = 0;
    int32_t maxRank = 0;
    int32_t minRank = 0;
    int32_t dropRateA = 0;
    int32_t dropRateB = 0;
    // Lobby settings 0-13: 0 (player count) and 13 (weather) are not published.
    std::array<int32_t, kLobbySettingCount> settings{};
    uint64_t requiredContent = 0;
    uint64_t sessionNumber = 0;
    uint64_t extraValue = 0;
    tOnlineKeyId sessionId{};
    tOnlineKey key{};
    sOnlineAddress hostAddress;
    std::array<uint32_t, 4> slotCounts{};
    // The host's record in the search's QoS block once its probes are done; none before.
    const sOnlineQosHost* qos = nullptr;
};

// Reads the buffer's results (see above), at most kMaxSearchResults.
std::vector<SearchResultEntry> ParseSearchResults(const uint8_t* buffer, size_t size);
// The same, with the number of bytes the results read took (the count and the whole results).
std::vector<SearchResultEntry> ParseSearchResults(const uint8_t* buffer, size_t size, size_t* used);
