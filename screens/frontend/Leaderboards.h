#pragma once
// Minimal: the leaderboard screen's read and the rows it receives; it lacks its layout, its
// drawing and its inputs (nothing shows the rows yet, and no menu entry opens it): the game's
// design gives the screen only its read, so the rest waits for a design of its own.
//
// The main-menu view owns the screen. A read runs in one of three modes (from a rank, the
// player's friends, or around the local user); the screen draws the please-wait box before the
// read starts, since starting it may block, polls the game each frame until the read is done, and
// cancels a read under way when it leaves or starts another.
#include <cstdint>
#include <string>
#include <vector>

class cLeaderboardHost;

class GILeaderboards {
public:
    enum : int32_t { kModeFromRank = 0, kModeFriends = 1, kModeAroundUser = 2 };
    // The online service's answer while an operation runs.
    static constexpr uint32_t kPending = 997;

    // One returned row of the board.
    struct sEntry {
        bool present = false;
        uint32_t rank = 0;
        std::wstring name;
        uint32_t rating = 0;
        uint64_t playerId = 0;
        int32_t columns = 0;
    };

    void SetHost(cLeaderboardHost* newHost) { host = newHost; }

    // Starts a read of the board viewId in a mode (rankStart is used by the mode from a rank);
    // a read under way is cancelled first. The service's answer; without a host nothing starts (E_FAIL).
    uint32_t StartRead(int32_t mode, uint32_t viewId, uint32_t columns, uint32_t extra, uint32_t rankStart = 1);
    // The frame: polls the read under way until it is done.
    void Update(float time);
    // Leaving the screen cancels the read under way.
    void Leave();

    bool IsReading() const { return reading; }
    int32_t Mode() const { return mode; }
    // The poll's result of the last read that ended (0 done).
    uint32_t LastResult() const { return lastResult; }

    // Handed over by the game when a read is done: the board's total row count and its rows.
    void SetTotalRows(uint32_t rows) { totalRows = rows; }
    void SetEntries(std::vector<sEntry> rows) { entries = std::move(rows); }
    uint32_t TotalRows() const { return totalRows; }
    const std::vector<sEntry>& Entries() const { return entries; }

private:
    cLeaderboardHost* host = nullptr;
    int32_t mode = kModeFromRank;
    bool reading = false;
    uint32_t lastResult = 0;
    uint32_t totalRows = 0;
    std::vector<sEntry> entries;
};
