#pragma once
// The game's side of the leaderboard screen: the game object's read, its poll and its cancel, and
// the please-wait box drawn at once. One serves the process.
#include "screens/frontend/LeaderboardHost.h"

class cGameLeaderboardHost : public cLeaderboardHost {
public:
    void DrawPleaseWaitNow() override;
    uint32_t ReadLeaderboard(const uint32_t* rankStart, uint64_t userId, uint32_t viewId, uint32_t columns,
                             uint32_t extra, bool friends) override;
    void CancelLeaderboardRead() override;
    // Without a game there is no read: E_UNEXPECTED, as the game answers when it is idle.
    uint32_t PollLeaderboardRead() override;
};

cGameLeaderboardHost& GameLeaderboardHost();
