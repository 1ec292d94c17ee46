#include "screens/multiplayer/SessionRowList.h"

#include "screens/MultiGlobals.h"

#include <algorithm>
#include <cwctype>

namespace {

char16_t FoldCase(char16_t unit) {
    return static_cast<char16_t>(std::towlower(static_cast<wint_t>(unit)));
}

bool HostNameLess(const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return FoldCase(x) < FoldCase(y); });
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

uint32_t Unsigned(int32_t value) {
    return static_cast<uint32_t>(value);
}

} // namespace

int32_t SessionRowList::GameModeOf(const FoundSession& row) {
    const int32_t mode = row.settings[kGameModeSetting];
    return FilterForGameMode(mode) < 0 ? -1 : mode;
}

bool SessionRowList::PassesFilters(const FoundSession& row, const sFilterContext& context) {
    if (!context.filters) return false;
    const BrowserFilterSet& filters = *context.filters;
    const int32_t mode = GameModeOf(row);
    const int32_t modeFilter = FilterForGameMode(mode);
    if (modeFilter < 0 || !filters.on[static_cast<size_t>(modeFilter)]) return false;
    const int32_t restriction = context.modeRestriction;
    if (mode <= 3 ? restriction > 3 : (restriction != -1 && restriction != mode)) return false;
    if (filters.on[kFilterPlayerCount] && row.maxPlayers < filters.playerCount) return false;
    // The counts come from the network as they are: their difference is taken in 64 bits.
    if (filters.on[kFilterFreeSlots] && static_cast<int64_t>(row.maxPlayers) - row.players < filters.freeSlots)
        return false;
    if (filters.on[kFilterLatency] && row.pingMs > filters.latency) return false;
    if (filters.on[kFilterDropRate] && row.dropRateA > context.dropRatePlayedMinimum) {
        const double share =
            static_cast<double>(Unsigned(row.dropRateB)) / static_cast<double>(Unsigned(row.dropRateA));
        if (share > static_cast<double>(context.highDropRatePercent)) return false;
    }
    return true;
}

bool SessionRowList::HasRequiredContent(const FoundSession& row, uint64_t contentMask) {
    return (row.requiredContent & ~contentMask) == 0;
}

bool SessionRowList::IsQuickMatchCandidate(const FoundSession& row, const SessionJoiner& joiner) {
    if (joiner.onlineActive && SameTextIgnoringCase(NarrowHostName(row.hostName), joiner.userName)) return false;
    if (Unsigned(row.players) >= Unsigned(row.maxPlayers)) return false;
    if (row.mapIndex <= 0) return false;
    if (!HasRequiredContent(row, joiner.contentMask)) return false;
    return row.minRank <= joiner.rank && joiner.rank <= row.maxRank;
}

bool SessionRowList::CompareRows(int32_t key, const FoundSession& a, const FoundSession& b) {
    switch (key) {
    case kSortServer:
        return HostNameLess(a.hostName, b.hostName);
    case kSortMode:
        return Unsigned(a.settings[kGameModeSetting]) < Unsigned(b.settings[kGameModeSetting]);
    case kSortSize:
        return Unsigned(a.maxPlayers) > Unsigned(b.maxPlayers);
    case kSortFreeSlots:
        return Unsigned(a.maxPlayers) - Unsigned(a.players) > Unsigned(b.maxPlayers) - Unsigned(b.players);
    case kSortConnection:
        // The column shows the host's upload rate as bars: the fastest hosts come first.
        return Unsigned(a.upBitsPerSecond) > Unsigned(b.upBitsPerSecond);
    case kSortPlayers:
        return Unsigned(a.maxPlayers) * 16u + Unsigned(a.players) > Unsigned(b.maxPlayers) * 16u + Unsigned(b.players);
    default:
        return false;
    }
}

void SessionRowList::Rebuild(int32_t request, const std::vector<FoundSession>& found, const sFilterContext& context,
                             tSortDirections& descending) {
    if (request != kRebuildFromManager) {
        if (request == sortColumn) {
            if (request >= 0 && request < static_cast<int32_t>(descending.size()))
                descending[static_cast<size_t>(request)] ^= 1;
        } else {
            sortColumn = request;
        }
    } else {
        allSessions = found;
    }
    shownSessions.clear();
    for (const FoundSession& session : allSessions)
        if (PassesFilters(session, context)) shownSessions.push_back(session);
    const int32_t key = sortColumn;
    std::sort(shownSessions.begin(), shownSessions.end(),
              [key](const FoundSession& a, const FoundSession& b) { return CompareRows(key, a, b); });
    if (key >= 0 && key < static_cast<int32_t>(descending.size()) && descending[static_cast<size_t>(key)])
        std::reverse(shownSessions.begin(), shownSessions.end());
}

int32_t SessionRowList::ReplaceSession(const FoundSession& session) {
    if (!session.connectInfo) return -1;
    for (size_t i = 0; i < shownSessions.size(); ++i) {
        const FoundSession& row = shownSessions[i];
        if (row.connectInfo && row.connectInfo->sessionId == session.connectInfo->sessionId) {
            shownSessions[i] = session;
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

cString SessionRowList::ModeLabelKey(const FoundSession& row, const MMultiGlobals& globals) {
    const int32_t mode = GameModeOf(row);
    if (mode < 0) return cString();
    const MMultiGlobals::sLobbyOption* option = globals.GetLobbyOption(static_cast<int32_t>(kGameModeSetting), mode);
    return option && option->hasLabelKey ? option->labelKey : cString();
}

std::string SessionRowList::NarrowHostName(const std::u16string& name) {
    std::string narrow;
    narrow.reserve(name.size());
    for (char16_t unit : name)
        narrow.push_back(static_cast<char>(unit & 0xFF));
    return narrow;
}
