#pragma once
// The leaderboards screen of the main menu (its interface 10), opened from the libraries menu: the
// board's title between arrows, the way it is read, a table of up to 17 rows (rank, name, score)
// with the player's own row picked out, and a status line. Left and Right step through the boards
// of the leaderboard definitions, accept steps the way of reading (from the top, around the
// player, the player's friends), back leaves.
//
// The main-menu view owns the screen. A read runs in one of three modes (from a rank, the
// player's friends, or around the local user); the screen draws the please-wait box before the
// read starts, since starting it may block, polls the game each frame until the read is done, and
// cancels a read under way when it leaves or starts another. The game keeps the read and hands the
// screen the rows when it is done; the screen then lays them out.
#include "core/String.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class cGuiLayer;
class cGuiText;
class cLeaderboardHost;
class cLeaderboardDefinitions;

class GILeaderboards {
public:
    static constexpr const char* kLayout = "_Leaderboards";
    enum : int32_t { kModeFromRank = 0, kModeFriends = 1, kModeAroundUser = 2 };
    static constexpr int32_t kModeCount = 3;
    // The online service's answer while an operation runs.
    static constexpr uint32_t kPending = 997;
    // The rows a read returns at most, and so the table's lines.
    static constexpr int32_t kRowCount = 17;

    // One returned row of the board.
    struct sEntry {
        bool present = false;
        uint32_t rank = 0;
        std::wstring name;
        uint32_t rating = 0;
        uint64_t playerId = 0;
        int32_t columns = 0;
    };

    GILeaderboards() = default;
    // Takes the layout down.
    ~GILeaderboards();
    GILeaderboards(const GILeaderboards&) = delete;
    GILeaderboards& operator=(const GILeaderboards&) = delete;

    void SetHost(cLeaderboardHost* newHost) { host = newHost; }
    // The boards offered (the process's definitions unless a test gives its own).
    void SetDefinitions(const cLeaderboardDefinitions* newDefinitions) { definitions = newDefinitions; }

    // Loads the layout (hidden) once the GUI exists.
    void Init();
    // Shows the screen on its board from the top and starts the read, or hides it (cancelling a
    // read under way); the frame that shows it takes no input.
    void Show(bool shown);
    bool IsShown() const { return shown; }
    // The screen's input of a frame: Left and Right the board, accept the mode, back leaves.
    void UpdateInput();
    // Who takes the way back (the main menu view).
    void SetBackHandler(std::function<void()> handler) { onBack = std::move(handler); }

    // The board shown (an index into the definitions' boards) and stepping it, wrapping; each
    // change starts a new read.
    int32_t Board() const { return board; }
    int32_t BoardCount() const;
    void StepBoard(int32_t step);
    // The next mode (from the top, around the player, friends, then from the top again) and its read.
    void StepMode();

    // Starts a read of the board viewId in a mode (rankStart is used by the mode from a rank);
    // a read under way is cancelled first. The service's answer; without a host nothing starts (E_FAIL).
    uint32_t StartRead(int32_t mode, uint32_t viewId, uint32_t columns, uint32_t extra, uint32_t rankStart = 1);
    // The frame: polls the read under way until it is done, then lays the rows out.
    void Update(float time);
    // Leaving the screen cancels the read under way.
    void Leave();

    bool IsReading() const { return reading; }
    int32_t Mode() const { return mode; }
    // The poll's result of the last read that ended (0 done).
    uint32_t LastResult() const { return lastResult; }
    // The answer of the last read's start.
    uint32_t StartAnswer() const { return startAnswer; }

    // Handed over by the game when a read is done: the board's total row count and its rows.
    void SetTotalRows(uint32_t rows) { totalRows = rows; }
    void SetEntries(std::vector<sEntry> rows) { entries = std::move(rows); }
    uint32_t TotalRows() const { return totalRows; }
    const std::vector<sEntry>& Entries() const { return entries; }

    // The shown texts (read back by tests): the status line's key and a row's three cells.
    const cString& StatusKey() const { return statusKey; }
    cGuiText* RowText(int32_t row, int32_t column) const;
    cGuiLayer* Root() const { return root; }

private:
    const cLeaderboardDefinitions& Definitions() const;
    // Reads the shown board in the shown mode.
    void ReadBoard();
    void RefreshTitles();
    void RefreshRows();
    void RefreshHelp();
    void SetStatus(const cString& key);

    cLeaderboardHost* host = nullptr;
    const cLeaderboardDefinitions* definitions = nullptr;
    std::function<void()> onBack;
    int32_t mode = kModeFromRank;
    int32_t board = 0;
    bool reading = false;
    bool shown = false;
    bool skipInput = false;
    uint32_t lastResult = 0;
    uint32_t startAnswer = 0;
    uint32_t totalRows = 0;
    std::vector<sEntry> entries;
    cString statusKey;
    cGuiLayer* root = nullptr;
    cGuiText* boardText = nullptr;
    cGuiText* modeText = nullptr;
    cGuiText* statusText = nullptr;
    // Per row: rank, name, score.
    std::array<std::array<cGuiText*, 3>, kRowCount> rows{};
};
