// The island mission (demo01) won by the player, played as a separate program with scripted input
// only (tests/data/input/demo01_win.txt: the helm hard to port and the fire button held): the
// objectives come up, the player's own hits end the mission's hold on the raider and it sinks,
// the convoy gets through and the headquarters falls to the player's side; the mission is won, the
// scene ends by itself, the front end opens on its debriefing and the profile is written. The run
// stops once the profile is written; the convoy's drive along the road (some 80 s of game time)
// is most of it.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace program_run;

namespace {

size_t After(const std::string& log, const std::string& line, size_t from) {
    return from == std::string::npos ? std::string::npos : log.find(line, from);
}

} // namespace

TEST(DemoIslandWinProcessTest, ThePlayersHelmAndFireWinTheIslandAndTheDebriefingIsSaved) {
    const std::string input = VARDECK_SOURCE_PATH("/tests/data/input/demo01_win.txt");
    const auto saved = [](const std::string& log) {
        return After(log, "profile written ", After(log, "scene end command_line_mission won\n", 0)) !=
               std::string::npos;
    };
    // The frames bound a slow win (the raider repairs itself between the hits); no "term": the
    // scene has to end by itself.
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", input.c_str()},
                                       {"VARDECK_CMDLINE", "fixfps demo01.scn frames 3600 quit"}},
                                      VARDECK_SOURCE_PATH("/data"), false, VARDECK_BINARY, saved);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    size_t at = 0;
    for (const char* line : {"objective new demo01_escort\n", "objective new demo01_convoy\n",
                             "objective new demo01_hq\n", "objective new demo01_raider\n"}) {
        at = After(log, line, at);
        ASSERT_NE(at, std::string::npos) << line << log;
    }
    // The raider sinks after a hit of the player's unit (player index 0), which ended its hold.
    const size_t playerHit = After(log, "event hit raider - escort ARTILLERY 0 ", at);
    ASSERT_NE(playerHit, std::string::npos) << log;
    EXPECT_NE(After(log, "objective completed demo01_raider\n", playerHit), std::string::npos) << log;
    // The headquarters is taken for party 0 and counted, the convoy is through; the escort's
    // objective completes with the win, after both.
    const size_t taken = After(log, "MCommandBuilding cb_island: owner party 2 -> 0\n", at);
    ASSERT_NE(taken, std::string::npos) << log;
    const size_t hq = After(log, "objective completed demo01_hq\n", taken);
    const size_t convoy = After(log, "objective completed demo01_convoy\n", at);
    ASSERT_NE(hq, std::string::npos) << log;
    ASSERT_NE(convoy, std::string::npos) << log;
    const size_t escort = After(log, "objective completed demo01_escort\n", std::max(hq, convoy));
    ASSERT_NE(escort, std::string::npos) << log;
    EXPECT_NE(After(log, "narrative demo01.won\n", escort), std::string::npos) << log;
    // The scene ends itself as won, the front end opens on the debriefing of this win, and the
    // profile is written.
    const size_t end = After(log, "scene end command_line_mission won\n", escort);
    ASSERT_NE(end, std::string::npos) << log;
    const size_t debriefing = After(log, "GIRewards: page 0, 0 pop-ups, won 1\n", end);
    EXPECT_NE(debriefing, std::string::npos) << log;
    EXPECT_NE(After(log, "GGame::state 5\n", end), std::string::npos) << log;
    EXPECT_NE(After(log, "profile written ", end), std::string::npos) << log;
    // The debriefing is the island's own: its voice file is the one asked for.
    EXPECT_NE(After(log, "demo01_debriefing.fsb", end), std::string::npos) << log;
    for (const char* absent : {"objective failed", "script error", "stack traceback"})
        EXPECT_EQ(log.find(absent), std::string::npos) << absent << log;
}
