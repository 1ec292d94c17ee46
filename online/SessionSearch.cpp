#include "online/SessionSearch.h"

#include "core/DebugLog.h"
#include "online/ModeQueryTable.h"
#include "online/XenonSystemManager.h"

#include <new>

namespace {

int32_t ActiveUserIndex() {
    const XenonSystemManager* manager = XenonSystemManager::Instance();
    return manager ? manager->GetActiveUserIndex() : XenonSystemManager::kNoUser;
}

std::vector<tSearchContext> SearchContexts(bool ranked) {
    return {{kContextGameType, ranked ? 0u : 1u}, {kContextGameMode, 0u}};
}

// Points the lookup's input at each entry's address, id and key, and starts it.
template <typename Entries> int32_t StartQos(Entries& entries, size_t count, sOnlineQosResults** results) {
    std::vector<const sOnlineAddress*> addresses;
    std::vector<const tOnlineKeyId*> ids;
    std::vector<const tOnlineKey*> keys;
    for (size_t i = 0; i < count; ++i) {
        entries[i].qos = nullptr;
        addresses.push_back(&entries[i].hostAddress);
        ids.push_back(&entries[i].sessionId);
        keys.push_back(&entries[i].key);
    }
    cOnlineService& service = cOnlineService::Get();
    if (*results) service.QosRelease(*results);
    *results = nullptr;
    return service.QosLookup(addresses, ids, keys, kQosProbes, kQosBitsPerSecond, results) == kOnlineSuccess
               ? 0
               : kResultFail;
}

// Attaches each finished host record; true while probes are pending.
template <typename Entries> bool AttachQos(Entries& entries, size_t count, sOnlineQosResults* results) {
    if (!results) return false;
    for (size_t i = 0; i < count && i < results->hosts.size(); ++i)
        if (!entries[i].qos && (results->hosts[i].flags & kQosComplete)) entries[i].qos = &results->hosts[i];
    return results->pending > 0;
}

} // namespace

int32_t CSessionSearch::MatchmakingQueryByMode(uint64_t modeFlags, int32_t maxRank, int32_t minRank,
                                               int32_t /*limitALow*/, int32_t /*limitAHigh*/, int32_t /*limitBLow*/,
                                               int32_t /*limitBHigh*/, int32_t /*fixedLow*/, int32_t /*fixedHigh*/,
                                               bool ranked) {
    const uint32_t query = MatchmakingModeCode(modeFlags);
    std::vector<tSearchProperty> properties = {{kPropertyMinRank, minRank}, {kPropertyMaxRank, maxRank}};
    // A single-mode query carries its own flag at 1, a combination a 0 for each mode it does not
    // want, the query of every mode none.
    const bool single = query >= 1 && query <= 5;
    const std::pair<uint64_t, uint32_t> modes[] = {{kModeFlagCompetitive, kPropertyCompetitive},
                                                   {kModeFlagDuel, kPropertyDuel},
                                                   {kModeFlagEscort, kPropertyEscort},
                                                   {kModeFlagSiege, kPropertySiege},
                                                   {kModeFlagIslandCapture, kPropertyIslandCapture}};
    if (query != kQueryAllModes)
        for (const auto& [flags, property] : modes)
            if (((modeFlags & flags) != 0) == single) properties.emplace_back(property, single ? 1 : 0);
    return Issue(query, properties, ranked);
}

int32_t CSessionSearch::MatchmakingQueryById(uint64_t sessionNumber, bool ranked) {
    return Issue(kQueryBySessionNumber, {{kPropertySessionNumber, static_cast<int64_t>(sessionNumber)}}, ranked);
}

int32_t CSessionSearch::Issue(uint32_t query, const std::vector<tSearchProperty>& properties, bool ranked) {
    if (state != kIdle) {
        Clear();
        state = kIdle;
    }
    overlapped = sOnlineOperation{};
    cOnlineService& service = cOnlineService::Get();
    const int32_t user = ActiveUserIndex();
    uint32_t size = 0;
    if (service.SessionSearch(query, user, kMaxSearchResults, {}, {}, &size, nullptr, nullptr) !=
            kOnlineInsufficientBuffer ||
        size == 0)
        return kResultUnexpected;
    try {
        resultBuffer.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return kResultUnexpected;
    }
    if (service.SessionSearch(query, user, kMaxSearchResults, properties, SearchContexts(ranked), &size,
                              resultBuffer.data(), &overlapped) != kOnlineIoPending) {
        resultBuffer.clear();
        return kResultUnexpected;
    }
    state = kQuerying;
    return 0;
}

int32_t CSessionSearch::QosEvaluate() {
    cOnlineService& service = cOnlineService::Get();
    switch (state) {
    case kIdle:
        return 0;
    case kParsed:
        return doneResult;
    case kQuerying: {
        if (overlapped.result == kOnlineIoPending) return kResultPending;
        if (service.GetOperationResult(&overlapped, nullptr) != kOnlineSuccess) {
            DebugPrintf("__ONLINE__ session search failed %x", service.GetExtendedError(&overlapped));
            return kResultUnexpected;
        }
        state = kParsed;
        const std::vector<SearchResultEntry> parsed =
            ParseSearchResults(resultBuffer.data(), std::min<size_t>(resultBuffer.size(), overlapped.length));
        count = 0;
        for (const SearchResultEntry& entry : parsed) {
            // Results of consoles are not for this game.
            if (service.AddressPlatform(entry.hostAddress) == 1) continue;
            entries[count] = entry;
            entries[count].qos = nullptr;
            ++count;
        }
        if (count > 0 && StartLookup() == 0) state = kProbing;
        return 0;
    }
    case kProbing:
        if (AttachQos(entries, count, qosResults)) return kResultPending;
        state = kDone;
        return doneResult;
    default:
        return doneResult;
    }
}

int32_t CSessionSearch::StartLookup() {
    return StartQos(entries, count, &qosResults);
}

int32_t CSessionSearch::QosLookup() {
    if (state != kParsed) return kResultUnexpected;
    if (StartLookup() != 0) return kResultFail;
    state = kProbing;
    return 0;
}

void CSessionSearch::Release() {
    if (state != kQuerying && state != kParsed && state != kDone) return;
    Clear();
    state = kIdle;
    doneResult = 1;
}

void CSessionSearch::Clear() {
    cOnlineService& service = cOnlineService::Get();
    if (qosResults) service.QosRelease(qosResults);
    qosResults = nullptr;
    if (overlapped.result == kOnlineIoPending) service.CancelOperation(&overlapped);
    count = 0;
    resultBuffer.clear();
    resultBuffer.shrink_to_fit();
}

int32_t CSessionLookup::Poll() {
    switch (state) {
    case CSessionSearch::kIdle:
        return 0;
    case CSessionSearch::kParsed:
        return doneResult;
    case CSessionSearch::kProbing:
        if (AttachQos(entries, entries.size(), qosResults)) return kResultPending;
        state = CSessionSearch::kDone;
        return doneResult;
    case CSessionSearch::kQuerying:
        // No key query is issued: the lookup waits until it is reset.
        return kResultPending;
    default:
        return doneResult;
    }
}

int32_t CSessionLookup::StartQosLookup() {
    if (state != CSessionSearch::kParsed) return kResultUnexpected;
    if (StartQos(entries, entries.size(), &qosResults) != 0) return kResultFail;
    state = CSessionSearch::kProbing;
    return 0;
}

void CSessionLookup::Reset() {
    if (state != CSessionSearch::kQuerying && state != CSessionSearch::kProbing && state != CSessionSearch::kParsed)
        return;
    if (qosResults) cOnlineService::Get().QosRelease(qosResults);
    qosResults = nullptr;
    entries.clear();
    state = CSessionSearch::kIdle;
    doneResult = 1;
}

void CSessionLookup::SetResults(std::vector<LookupResultEntry> found) {
    entries = std::move(found);
    state = CSessionSearch::kParsed;
}
