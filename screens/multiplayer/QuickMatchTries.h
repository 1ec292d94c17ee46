#pragma once
// The sessions a quick match has already tried. Each new search result replaces the found
// records, so a record's address says nothing about the session it once held: an online session
// is known by its 8-byte session id, a host of the local network by its place in the transport's
// host list.
#include "online/FoundSession.h"
#include "screens/multiplayer/SessionRowList.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class QuickMatchTries {
public:
    bool WasTried(const FoundSession& session) const;
    void MarkTried(const FoundSession& session);
    void Clear() { tried.clear(); }
    bool Empty() const { return tried.empty(); }
    // The first record of found, in its order, not tried yet that the joiner may join; it is marked
    // tried. Null when none is left.
    const FoundSession* TakeNextCandidate(const std::vector<FoundSession>& found, const SessionJoiner& joiner);

private:
    // (true, session id) for an online session, (false, host index) for a local-network host.
    using tKey = std::pair<bool, uint64_t>;
    static tKey KeyOf(const FoundSession& session);

    std::set<tKey> tried;
};
