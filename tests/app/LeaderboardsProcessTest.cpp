// The leaderboards in the real program: a single-play mission of the demo's statistics group is
// ended, which enters the player into the board of single missions; back in the main menu the
// player opens Libraries, then Leaderboards, reads the board with the own row on it, steps to the
// next board (a campaign nobody has played: nothing to read) and leaves with Escape.
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

TEST(VardeckProcessTest, AFinishedMissionShowsOnTheLeaderboardThatTheLibrariesMenuOpens) {
    constexpr int kEnter = 28, kEscape = 1, kDown = 208, kRight = 205, kStartKey = 44;
    cTempFolder home;
    // The start key held until the mission plays; in the menu: down to "Libraries", Enter; down to
    // "Leaderboards", Enter; Right; Escape.
    std::string keys = "1 keyboard " + std::to_string(kStartKey) + " 1\nwait GGame::state 13\n5 keyboard " +
                       std::to_string(kStartKey) + " 0\nwait GVMainMenu::interface 1\n";
    int frame = 10;
    for (int key : {kDown, kDown, kDown, kEnter, kDown, kDown, kDown, kDown, kDown, kEnter}) {
        keys += KeyTapLines(frame, key);
        frame += 6;
    }
    keys += KeyTapLines(frame + 20, kRight) + KeyTapLines(frame + 36, kEscape);
    home.Write("keys.txt", keys);
    const std::string input = home.Path() + "keys.txt";
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_ONLINE_USER", "Tess"},
                                       {"VARDECK_INPUT_SCRIPT", input.c_str()},
                                       {"VARDECK_CMDLINE", "fixfps demo01.scn frames 60 term frames 200 quit"}},
                                      VARDECK_SOURCE_PATH("/data"));
    EXPECT_EQ(run.status, 0) << run.errors.substr(run.errors.size() > 3000 ? run.errors.size() - 3000 : 0);
    const std::string& log = run.errors;
    const size_t written = LogLineAfter(log, "GGame: leaderboards of command_line_mission (group 1): 1 board(s)", 0);
    ASSERT_NE(written, std::string::npos) << log;
    const size_t opened = LogLineAfter(log, "GILibrariesMenu: open the leaderboards", written);
    ASSERT_NE(opened, std::string::npos) << log;
    const size_t read = LogLineAfter(log, "GILeaderboards: read board 20 mode 0: 997", opened);
    const size_t shown = LogLineAfter(log, "GVMainMenu::interface 10", read);
    // The mission was ended before any score: the player's row holds 0.
    const size_t row = LogLineAfter(log, "GILeaderboards: row 1 Tess 0", shown);
    ASSERT_NE(row, std::string::npos) << log;
    // The campaign board has no writes yet: the service has no board to read.
    const size_t next = LogLineAfter(log, "GILeaderboards: read board 21 mode 0: 1627", row);
    EXPECT_NE(LogLineAfter(log, "GVMainMenu::interface 1", next), std::string::npos) << log;
}
