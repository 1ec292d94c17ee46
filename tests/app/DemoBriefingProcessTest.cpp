// The front end in the real program: while it loads, the briefing screen preloads the demo's
// briefing layout (or, with "skipBriefings", the one layout every mission then shows), and after
// it the cheat menu is shown by the screen pass; on the mission list B shows a mission's briefing
// and Escape leaves it for the same list.
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace program_run;

TEST(VardeckProcessTest, TheFrontEndPreloadsTheBriefingsAndThenShowsTheCheatMenu) {
    struct Case {
        const char* commandLine;
        const char* preloaded;
    } const cases[] = {
        {"fixfps skipLogos skipTitle frames 10 quit", "GIBriefing: preloaded 2 briefing layouts\n"},
        {"fixfps skipLogos skipTitle skipBriefings frames 10 quit",
         "GIBriefing: preloaded 2 briefing layouts as IJN05\n"},
    };
    for (const Case& c : cases) {
        const sRunResult run =
            RunProgram({{"VARDECK_HEADLESS", "1"}, {"VARDECK_LOG", "1"}, {"VARDECK_CMDLINE", c.commandLine}},
                       VARDECK_SOURCE_PATH("/data"));
        EXPECT_EQ(run.status, 0) << c.commandLine << "\n"
                                 << run.errors.substr(run.errors.size() > 3000 ? run.errors.size() - 3000 : 0);
        const size_t preloaded = run.errors.find(c.preloaded);
        EXPECT_NE(preloaded, std::string::npos) << c.commandLine;
        const size_t shown = run.errors.find("GInterface::Show 82\n");
        EXPECT_NE(shown, std::string::npos) << c.commandLine;
        EXPECT_LT(preloaded, shown) << c.commandLine;
    }
}

namespace {

// One key pressed in a frame and let go in the next (DirectInput codes).
std::string Tap(int frame, int key) {
    return std::to_string(frame) + " keyboard " + std::to_string(key) + " 1\n" + std::to_string(frame + 1) +
           " keyboard " + std::to_string(key) + " 0\n";
}

size_t After(const std::string& log, const std::string& line, size_t from) {
    return from == std::string::npos ? std::string::npos : log.find(line + "\n", from);
}

} // namespace

TEST(VardeckProcessTest, BOnAMissionShowsItsBriefingAndEscapeReturnsToTheMissionList) {
    constexpr int kEnter = 28, kEscape = 1, kDown = 208, kB = 48;
    cTempFolder home;
    // Enter on "Campaign" and on "Training", down onto the second mission, B; down a line in the
    // briefing, Escape; B again, which only the mission list (not the campaigns) answers.
    home.Write("keys.txt", Tap(20, kEnter) + Tap(35, kEnter) + Tap(50, kDown) + Tap(60, kB) + Tap(75, kDown) +
                               Tap(85, kEscape) + Tap(100, kB));
    const std::string input = home.Path() + "keys.txt";
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", input.c_str()},
                                       {"VARDECK_CMDLINE", "fixfps skipLogos skipTitle frames 115 quit"}},
                                      VARDECK_SOURCE_PATH("/data"));
    EXPECT_EQ(run.status, 0) << run.errors.substr(run.errors.size() > 3000 ? run.errors.size() - 3000 : 0);
    const std::string& log = run.errors;
    const size_t tree = After(log, "GVMainMenu::interface 2", log.find("GGame::state 4\n"));
    ASSERT_NE(tree, std::string::npos) << log;
    const size_t asked = After(log, "GIMissionTree: briefing of demo02", tree);
    ASSERT_NE(asked, std::string::npos) << log;
    const size_t shown = After(log, "GVMainMenu::interface 3", asked);
    ASSERT_NE(shown, std::string::npos) << log;
    const size_t back = After(log, "GVMainMenu::interface 2", shown);
    ASSERT_NE(back, std::string::npos) << log;
    EXPECT_NE(After(log, "GIMissionTree: briefing of demo02", back), std::string::npos) << log;
    EXPECT_EQ(log.find("GIMissionTree: start"), std::string::npos) << log;
}
