#pragma once
// The leaderboard definitions of "Scripts/datatables/Leaderboards.lua": the boards the leaderboards
// screen offers (each an online statistics view ranked by one property, filled either with the best
// score of a statistics group's missions or with a campaign's total) and the two campaigns' mission
// lists, whose lengths bound the campaign totals. The screen shows the boards; the game writes them
// when a single-player mission ends. One set per process, read on first use.
#include "core/String.h"

#include <cstdint>
#include <vector>

class cScriptValue;

class cLeaderboardDefinitions {
public:
    static constexpr const char* kFile = "Scripts/datatables/Leaderboards.lua";

    struct sBoard {
        // The board's title (a text key).
        cString name;
        uint32_t viewId = 0;
        // The property the game writes the board's value to (the service ranks by it).
        uint32_t property = 0;
        // The statistics group (from 1) whose missions' scores the board holds; 0 none.
        int32_t group = 0;
        // "USN" or "IJN": the campaign whose total the board holds; empty none.
        cString campaign;
    };

    // Replaces the definitions by those of the table "Leaderboards" (a board without a name or a
    // view, or with a property of 0, is skipped; missing lists are empty).
    void Read(const cScriptValue& table);
    // Reads the file through the game's file system (nothing when it is missing).
    void Load();

    std::vector<sBoard> boards;
    std::vector<cString> campaignUnitedStates;
    std::vector<cString> campaignJapanese;
    bool loaded = false;
};

// The process's definitions, read from the file the first time they are asked for.
cLeaderboardDefinitions& GetLeaderboardDefinitions();
// Forgets them: the next request reads the file again (a test's own file system).
void ForgetLeaderboardDefinitions();
