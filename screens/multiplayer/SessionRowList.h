#pragma once
// The session browser's two lists of found sessions: every session of the last search in the
// session manager's order, and the sessions that pass the player's filters in the order of the
// chosen column. The browser shows row n of the server list from element n of the shown list.
// Both hold copies of the manager's records (the manager frees its own with every new result).
//
// Found sessions come from the network: a game mode outside 0-7 fails every filter and never
// indexes a table, and no field is trusted to be in range.
#include "core/String.h"
#include "online/FoundSession.h"
#include "screens/multiplayer/BrowserFilterSet.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class MMultiGlobals;

// What the quick-match and content tests need to know of the joining player and the game.
struct SessionJoiner {
    // The online layer runs and userName is the signed-in player's name.
    bool onlineActive = false;
    std::string userName;
    // Bit n - 1 set: content package n is installed.
    uint64_t contentMask = 0;
    int32_t rank = 0;
};

class SessionRowList {
public:
    // The column requests of the four headers and the request that rebuilds from the manager.
    static constexpr int32_t kSortServer = 0;
    static constexpr int32_t kSortMode = 1;
    static constexpr int32_t kSortSize = 2;
    static constexpr int32_t kSortFreeSlots = 3;
    static constexpr int32_t kSortConnection = 4;
    static constexpr int32_t kSortPlayers = 5;
    static constexpr int32_t kRebuildFromManager = 6;
    // The lobby setting that carries a session's game mode.
    static constexpr size_t kGameModeSetting = 2;
    // Per sort key: the column is shown in reverse order.
    using tSortDirections = std::array<uint8_t, 6>;

    // The filter test's inputs besides the row.
    struct sFilterContext {
        const BrowserFilterSet* filters = nullptr;
        int32_t modeRestriction = -1;
        int32_t dropRatePlayedMinimum = 0;
        float highDropRatePercent = 0.1f;
    };

    // A column request (anything but 6) sorts by that key, reversing the key's remembered direction
    // when it is already the current one; request 6 first copies found. Then the shown list is the
    // filtered copy sorted by the current key (reversed when its direction says so).
    void Rebuild(int32_t request, const std::vector<FoundSession>& found, const sFilterContext& context,
                 tSortDirections& descending);
    // After the refresh of one session: the first shown row of the same session id is replaced by
    // a copy of it. The replaced row's index, or -1.
    int32_t ReplaceSession(const FoundSession& session);

    static bool PassesFilters(const FoundSession& row, const sFilterContext& context);
    // Every content package the session needs is installed.
    static bool HasRequiredContent(const FoundSession& row, uint64_t contentMask);
    static bool IsQuickMatchCandidate(const FoundSession& row, const SessionJoiner& joiner);
    // a goes before b in the order of key (a strict order; any other key orders nothing).
    static bool CompareRows(int32_t key, const FoundSession& a, const FoundSession& b);
    // The session's game mode, or -1 when the number is no game mode (0-7).
    static int32_t GameModeOf(const FoundSession& row);
    // The text key of the session's game-mode label; empty for an unknown mode.
    static cString ModeLabelKey(const FoundSession& row, const MMultiGlobals& globals);
    // The host name as the list shows it: each unit narrowed to its low byte.
    static std::string NarrowHostName(const std::u16string& name);

    const std::vector<FoundSession>& AllSessions() const { return allSessions; }
    const std::vector<FoundSession>& ShownSessions() const { return shownSessions; }
    int32_t SortColumn() const { return sortColumn; }

private:
    std::vector<FoundSession> allSessions;
    std::vector<FoundSession> shownSessions;
    int32_t sortColumn = kSortServer;
};
