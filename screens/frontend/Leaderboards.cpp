#include "screens/frontend/Leaderboards.h"

#include "online/XenonSystemManager.h"
#include "screens/frontend/LeaderboardHost.h"

namespace {

constexpr uint32_t kSuccess = 0;
constexpr uint32_t kFail = 0x80004005u;

} // namespace

uint32_t GILeaderboards::StartRead(int32_t newMode, uint32_t viewId, uint32_t columns, uint32_t extra,
                                   uint32_t rankStart) {
    if (!host) return kFail;
    if (reading) {
        host->CancelLeaderboardRead();
        reading = false;
    }
    mode = newMode;
    // Starting the read may block on the service: the player sees the box meanwhile.
    host->DrawPleaseWaitNow();
    uint32_t answer = 0;
    switch (mode) {
    case kModeFriends:
        answer = host->ReadLeaderboard(nullptr, 0, viewId, columns, extra, true);
        break;
    case kModeAroundUser: {
        const XenonSystemManager* online = XenonSystemManager::Instance();
        answer = host->ReadLeaderboard(nullptr, online ? online->GetUserId() : 0, viewId, columns, extra, false);
        break;
    }
    default:
        answer = host->ReadLeaderboard(&rankStart, 0, viewId, columns, extra, false);
        break;
    }
    reading = answer == kPending || answer == kSuccess;
    return answer;
}

void GILeaderboards::Update(float /*time*/) {
    if (!reading || !host) return;
    const uint32_t result = host->PollLeaderboardRead();
    if (result == kPending) return;
    reading = false;
    lastResult = result;
}

void GILeaderboards::Leave() {
    if (!reading) return;
    reading = false;
    if (host) host->CancelLeaderboardRead();
}
