#pragma once
// A matchmaking search of the online session manager: the request the session browser fills, the
// search that runs one query of the service and probes the hosts it found (CSessionSearch), and the
// lookup of one session by its key (CSessionLookup), which nothing starts yet: it stays idle.
//
// Both are polled once per frame by the session manager's update; nothing here waits. Result codes
// are the service layer's: 0 started or parsed, 997 still pending, negative on failure.
#include "online/OnlineService.h"
#include "online/SearchResults.h"

#include <array>
#include <cstdint>
#include <vector>

constexpr int32_t kResultPending = 997;
constexpr int32_t kResultUnexpected = static_cast<int32_t>(0x8000FFFFu);
constexpr int32_t kResultFail = static_cast<int32_t>(0x80004005u);
constexpr int32_t kResultOutOfMemory = static_cast<int32_t>(0x8007000Eu);

// The QoS lookup's parameters: probes per host and the rate they may use.
constexpr int32_t kQosProbes = 8;
constexpr uint32_t kQosBitsPerSecond = 64000;

struct SessionSearchRequest {
    // The session browser's quick-match marker; not read by the search.
    uint8_t browserFlag = 0;
    uint8_t byKey = 0;
    uint8_t bySessionNumber = 0;
    uint64_t sessionKey = 0;
    uint64_t sessionNumber = 0;
    // Optional limits, passed on and not used by the query.
    uint8_t hasLimitA = 0;
    int32_t limitA = 0;
    uint8_t hasLimitB = 0;
    int32_t limitB = 0;
    int32_t minRank = 1;
    int32_t maxRank = 20;
    uint32_t modeFlags = 0;
};

class CSessionSearch {
public:
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kQuerying = 1;
    static constexpr int32_t kProbing = 3;
    static constexpr int32_t kParsed = 4;
    static constexpr int32_t kDone = 12;

    CSessionSearch() = default;
    ~CSessionSearch() { Clear(); }
    CSessionSearch(const CSessionSearch&) = delete;
    CSessionSearch& operator=(const CSessionSearch&) = delete;

    // Starts the query of the wanted modes (ranked chooses the game-type context). The limits and
    // the fixed pair are accepted and not used.
    int32_t MatchmakingQueryByMode(uint64_t modeFlags, int32_t maxRank, int32_t minRank, int32_t limitALow,
                                   int32_t limitAHigh, int32_t limitBLow, int32_t limitBHigh, int32_t fixedLow,
                                   int32_t fixedHigh, bool ranked);
    // Starts the query of the session whose published session number is sessionNumber.
    int32_t MatchmakingQueryById(uint64_t sessionNumber, bool ranked);
    // The poll: 997 pending, 0 results just parsed, doneResult when done, negative on failure.
    int32_t QosEvaluate();
    // Probes the parsed entries' hosts again; only when parsed.
    int32_t QosLookup();
    // Back to idle with everything freed (in states 1, 4 and 12).
    void Release();
    void Clear();

    std::array<SearchResultEntry, kMaxSearchResults> entries{};
    uint32_t count = 0;
    sOnlineQosResults* qosResults = nullptr;
    int32_t state = kIdle;
    int32_t doneResult = 1;
    sOnlineOperation overlapped;
    std::vector<uint8_t> resultBuffer;

private:
    int32_t Issue(uint32_t query, const std::vector<tSearchProperty>& properties, bool ranked);
    int32_t StartLookup();
};

// One session found by its key.
struct LookupResultEntry {
    std::array<char16_t, kHostNameUnits + 1> hostName{};
    int32_t mapIndex = 0;
    tOnlineKeyId sessionId{};
    tOnlineKey key{};
    sOnlineAddress hostAddress;
    const sOnlineQosHost* qos = nullptr;
};

class CSessionLookup {
public:
    CSessionLookup() = default;
    ~CSessionLookup() { Reset(); }
    CSessionLookup(const CSessionLookup&) = delete;
    CSessionLookup& operator=(const CSessionLookup&) = delete;

    // The poll, with the search's results.
    int32_t Poll();
    int32_t StartQosLookup();
    // Back to idle (in states 1, 3 and 4).
    void Reset();
    // Finishes in state 4 with these sessions (the key lookup's answer).
    void SetResults(std::vector<LookupResultEntry> found);

    std::vector<LookupResultEntry> entries;
    sOnlineQosResults* qosResults = nullptr;
    int32_t state = CSessionSearch::kIdle;
    int32_t doneResult = 1;
};
