#pragma once
// What the leaderboard screen asks of the game object, which keeps the read and its result buffer
// so that a read can still be pending when the screen changes. The game implements it and hands
// it to the screen.
#include <cstdint>

class cLeaderboardHost {
public:
    virtual ~cLeaderboardHost() = default;

    // Draws and presents the please-wait box at once, before the screen's blocking step.
    virtual void DrawPleaseWaitNow() = 0;
    // Starts a read: from rankStart when given, else around userId; with friends, the statistics
    // of the user's friends and the user. The online service's answer (997 pending).
    virtual uint32_t ReadLeaderboard(const uint32_t* rankStart, uint64_t userId, uint32_t viewId, uint32_t columns,
                                     uint32_t extra, bool friends) = 0;
    virtual void CancelLeaderboardRead() = 0;
    // 997 while the read runs; otherwise its result, the rows handed to the screen first.
    virtual uint32_t PollLeaderboardRead() = 0;
};
