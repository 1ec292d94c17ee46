#include "screens/multiplayer/QuickMatchTries.h"

#include <cstring>

QuickMatchTries::tKey QuickMatchTries::KeyOf(const FoundSession& session) {
    if (!session.connectInfo) return {false, session.hostIndex};
    uint64_t id = 0;
    static_assert(sizeof(id) == sizeof(session.connectInfo->sessionId));
    std::memcpy(&id, session.connectInfo->sessionId.data(), sizeof(id));
    return {true, id};
}

bool QuickMatchTries::WasTried(const FoundSession& session) const {
    return tried.count(KeyOf(session)) != 0;
}

void QuickMatchTries::MarkTried(const FoundSession& session) {
    tried.insert(KeyOf(session));
}

const FoundSession* QuickMatchTries::TakeNextCandidate(const std::vector<FoundSession>& found,
                                                       const SessionJoiner& joiner) {
    for (const FoundSession& session : found) {
        if (WasTried(session) || !SessionRowList::IsQuickMatchCandidate(session, joiner)) continue;
        MarkTried(session);
        return &session;
    }
    return nullptr;
}
