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

TEST(VardeckProcessTest, BOnAMissionShowsItsBriefingAndEscapeReturnsToTheMissionList) {
    constexpr int kEnter = 28, kEscape = 1, kDown = 208, kB = 48;
    cTempFolder home;
    // Enter on "Campaign" and on "Training", down onto the second mission, B; down a line in the
    // briefing, Escape; B again, which only the mission list (not the campaigns) answers.
    home.Write("keys.txt", KeyTapLines(20, kEnter) + KeyTapLines(35, kEnter) + KeyTapLines(50, kDown) +
                               KeyTapLines(60, kB) + KeyTapLines(75, kDown) + KeyTapLines(85, kEscape) +
                               KeyTapLines(100, kB));
    const std::string input = home.Path() + "keys.txt";
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", input.c_str()},
                                       {"VARDECK_CMDLINE", "fixfps skipLogos skipTitle frames 115 quit"}},
                                      VARDECK_SOURCE_PATH("/data"));
    EXPECT_EQ(run.status, 0) << run.errors.substr(run.errors.size() > 3000 ? run.errors.size() - 3000 : 0);
    const std::string& log = run.errors;
    const size_t tree = LogLineAfter(log, "GVMainMenu::interface 2", log.find("GGame::state 4\n"));
    ASSERT_NE(tree, std::string::npos) << log;
    const size_t asked = LogLineAfter(log, "GIMissionTree: briefing of demo02", tree);
    ASSERT_NE(asked, std::string::npos) << log;
    const size_t shown = LogLineAfter(log, "GVMainMenu::interface 3", asked);
    ASSERT_NE(shown, std::string::npos) << log;
    const size_t back = LogLineAfter(log, "GVMainMenu::interface 2", shown);
    ASSERT_NE(back, std::string::npos) << log;
    EXPECT_NE(LogLineAfter(log, "GIMissionTree: briefing of demo02", back), std::string::npos) << log;
    EXPECT_EQ(log.find("GIMissionTree: start"), std::string::npos) << log;
}
