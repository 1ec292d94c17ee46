// A quit ends the program from every state the automation can reach, each run as short as it can
// be: the automation's "quit" in the menus, the loaded scene waiting for its start key, the
// mission, the pause menu and the rewards screen; a quit signal on the title (the command line is
// read only once the title is left) and while the scene loads. Each must exit with 0 within
// seconds of the quit. A "frames" wait in front of the quit once waited for a counting state that a
// scene waiting for its key never reaches, and the program ran on forever.
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace program_run;

namespace {

// DirectInput codes.
constexpr int kQuitEnterKey = 28;
constexpr int kQuitEscapeKey = 1;
constexpr int kQuitDownKey = 208;
// A key no action uses, held from the first frame: the scene-start screen takes it as the press.
constexpr const char* kQuitStartKeyLine = "1 keyboard 44 1\n";

std::string QuitTap(int frame, int key) {
    return std::to_string(frame) + " keyboard " + std::to_string(key) + " 1\n" + std::to_string(frame + 1) +
           " keyboard " + std::to_string(key) + " 0\n";
}

// The sanitizer build's tear-down on a loaded two-core machine takes a few seconds; a hang never
// ends, so a bound of this size catches it and a run that fails costs little more.
constexpr auto kQuitBound = std::chrono::seconds(20);
constexpr auto kQuitRunBound = std::chrono::seconds(180);
constexpr const char* kQuitStateLine = "GGame::state 19\n";

} // namespace

TEST(VardeckProcessTest, AQuitFromEveryStateTheAutomationReachesEndsTheProgramWithinSeconds) {
    struct Case {
        const char* what;
        const char* commandLine;
        std::string keys;
        // The log line that shows the state was reached before the quit.
        const char* reached;
        // The quit: the automation's "quit" on the command line, or a quit signal once reached shows.
        bool bySignal;
        // A log line the run must not reach before its quit; null for none.
        const char* notReached = nullptr;
    } const cases[] = {
        {"title", "fixfps skipLogos", "", "GGame::state 2\n", true},
        {"main menu", "fixfps skipLogos skipTitle quit", "", "GGame::state 5\n", false},
        // The load runs within one frame; the signal lands in it or just after it.
        {"loading", "fixfps demo01.scn", "", "GGame::state 10\n", true},
        // No key: the five frames pass while the scene waits for one.
        {"scene waiting for its key", "fixfps demo01.scn frames 5 quit", "", "GGame::state 12\n", false,
         "GGame::state 13\n"},
        {"mission", "fixfps demo01.scn frames 5 quit", kQuitStartKeyLine, "GGame::state 13\n", false},
        // The first Escape skips the opening cut-scene, the second pauses.
        {"pause menu", "fixfps demo01.scn frames 20 quit",
         kQuitStartKeyLine + QuitTap(8, kQuitEscapeKey) + QuitTap(13, kQuitEscapeKey), "GInterface::Show 60\n", false},
        // Any key on the title, down four times onto "Rewards" and Enter: before any play, the achievements.
        {"rewards", "fixfps skipLogos frames 80 quit",
         QuitTap(10, kQuitEnterKey) + QuitTap(20, kQuitDownKey) + QuitTap(30, kQuitDownKey) + QuitTap(40, kQuitDownKey) + QuitTap(50, kQuitDownKey) + QuitTap(60, kQuitEnterKey),
         "GVMainMenu: rewards before any play: the achievements page", false},
    };
    for (const Case& c : cases) {
        cTempFolder home;
        home.Write("keys.txt", c.keys);
        const std::string input = home.Path() + "keys.txt";
        EnvironmentChanges environment = {{"VARDECK_HEADLESS", "1"},
                                          {"VARDECK_LOG", "1"},
                                          {"VARDECK_INPUT_SCRIPT", c.keys.empty() ? nullptr : input.c_str()},
                                          {"VARDECK_CMDLINE", c.commandLine}};
        bool quitSeen = false;
        std::chrono::steady_clock::time_point quitAt;
        const auto look = [&](const std::string& log) {
            if (quitSeen) return false;
            const bool reached = log.find(c.reached) != std::string::npos;
            quitSeen = c.bySignal ? reached : log.find(kQuitStateLine) != std::string::npos;
            if (quitSeen) quitAt = std::chrono::steady_clock::now();
            return c.bySignal && quitSeen;
        };
        const sRunResult run = RunProgram(environment, VARDECK_SOURCE_PATH("/data"), false, VARDECK_BINARY, look,
                                          std::chrono::duration_cast<std::chrono::seconds>(kQuitRunBound));
        const auto ended = std::chrono::steady_clock::now();
        EXPECT_EQ(run.status, 0) << c.what << "\n" << run.errors;
        const size_t reached = run.errors.find(c.reached);
        EXPECT_NE(reached, std::string::npos) << c.what << "\n" << run.errors;
        if (!c.bySignal) {
            EXPECT_LT(reached, run.errors.find(kQuitStateLine)) << c.what << "\n" << run.errors;
        }
        if (c.notReached) {
            EXPECT_EQ(run.errors.find(c.notReached), std::string::npos) << c.what << "\n" << run.errors;
        }
        // The log is looked at once a second: a run that ended before its quit was seen ended within one.
        if (quitSeen) {
            EXPECT_LT(ended - quitAt, kQuitBound) << c.what;
        }
    }
}
