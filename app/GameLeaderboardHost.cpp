#include "app/GameLeaderboardHost.h"

#include "app/Game.h"

namespace {

constexpr uint32_t kFail = 0x80004005u;
constexpr uint32_t kUnexpected = 0x8000ffffu;

} // namespace

void cGameLeaderboardHost::DrawPleaseWaitNow() {
    if (g_Game) g_Game->PresentPleaseWaitFrame();
}

uint32_t cGameLeaderboardHost::ReadLeaderboard(const uint32_t* rankStart, uint64_t userId, uint32_t viewId,
                                               uint32_t columns, uint32_t extra, bool friends) {
    return g_Game ? g_Game->ReadLeaderboard(rankStart, userId, viewId, columns, extra, friends) : kFail;
}

void cGameLeaderboardHost::CancelLeaderboardRead() {
    if (g_Game) g_Game->CancelLeaderboardRead();
}

uint32_t cGameLeaderboardHost::PollLeaderboardRead() {
    return g_Game ? g_Game->PollLeaderboardRead() : kUnexpected;
}

cGameLeaderboardHost& GameLeaderboardHost() {
    static cGameLeaderboardHost host;
    return host;
}
