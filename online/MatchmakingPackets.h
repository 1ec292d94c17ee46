#pragma once
// The datagrams of the local online service's matchmaking on the system-link port. A search
// broadcasts a query; every machine with an open session that fits answers with a reply that
// carries the session as one search result (the record layout of SearchResults.h). A
// quality-of-service probe is a ping to a host's system-link port, answered by a pong with the
// session's title data while the session listens for probes.
//
//   query: "VQRY" | nonce (8) | query number (4) | property count (4) | per property: id (4),
//          value (8) | context count (4) | per context: id (4), value (4)
//   reply: "VRPL" | the query's nonce (8) | one result record
//   ping:  "VPNG" | nonce (8) | the session's key id (8)
//   pong:  "VPON" | the ping's nonce (8) | the key id (8) | data length (4) | data
//
// All numbers are little-endian. Every datagram comes from the network: the readers take only
// complete, bounded datagrams and refuse the rest.
#include "online/OnlineService.h"
#include "online/SearchResults.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Largest datagram of the matchmaking (a reply with a long host name stays far below it).
constexpr int32_t kMatchmakingDatagramBytes = 1400;
constexpr int32_t kMaxQueryProperties = 16;
constexpr int32_t kMaxQueryContexts = 8;
constexpr int32_t kMaxPongData = 256;

using tMatchNonce = std::array<uint8_t, 8>;

struct sSearchQuery {
    tMatchNonce nonce{};
    uint32_t queryNumber = 0;
    std::vector<std::pair<uint32_t, int64_t>> properties;
    std::vector<std::pair<uint32_t, uint32_t>> contexts;
};

std::vector<uint8_t> FormatSearchQuery(const sSearchQuery& query);
std::optional<sSearchQuery> ParseSearchQuery(const uint8_t* data, size_t size);

// A session as a search result: what the host's service knows of it.
struct sAdvertisedSession {
    tOnlineKeyId sessionId{};
    sOnlineAddress hostAddress;
    tOnlineKey key{};
    // Open public, open private, filled public, filled private.
    std::array<uint32_t, 4> slotCounts{};
    // The host user's published properties (id, kind 1 or 2, value) and contexts.
    std::vector<std::pair<uint32_t, int64_t>> properties;
    std::vector<std::pair<uint32_t, uint32_t>> contexts;
    std::u16string hostName;
};

// Whether the session answers the query: every mode flag and the session number asked for equal
// the session's (a missing property counts as 0), the rank ranges overlap (a session without a
// rank property fits any range), and the game-type context equals the session's.
bool SessionFitsQuery(const sAdvertisedSession& session, const sSearchQuery& query);

// The reply's result record: the session as SearchResults.h lays it out, the host name as the
// text property kPropertyHostName.
constexpr uint32_t kPropertyHostName = 0x40008109u;
std::vector<uint8_t> FormatSearchReply(const tMatchNonce& nonce, const sAdvertisedSession& session);
// The reply's result record when the datagram is a reply to nonce whose record reads whole as one
// result; nothing otherwise.
std::optional<std::vector<uint8_t>> ParseSearchReply(const uint8_t* data, size_t size, const tMatchNonce& nonce);

std::vector<uint8_t> FormatQosPing(const tMatchNonce& nonce, const tOnlineKeyId& keyId);
std::optional<std::pair<tMatchNonce, tOnlineKeyId>> ParseQosPing(const uint8_t* data, size_t size);
std::vector<uint8_t> FormatQosPong(const tMatchNonce& nonce, const tOnlineKeyId& keyId,
                                   const std::vector<uint8_t>& titleData);
struct sQosPong {
    tMatchNonce nonce{};
    tOnlineKeyId keyId{};
    std::vector<uint8_t> data;
};
std::optional<sQosPong> ParseQosPong(const uint8_t* data, size_t size);
