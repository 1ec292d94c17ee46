// The front end in the real program: while it loads, the briefing screen preloads the demo's
// briefing layout (or, with "skipBriefings", the one layout every mission then shows), and after
// it the cheat menu is shown by the screen pass.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace program_run;

TEST(VardeckProcessTest, TheFrontEndPreloadsTheBriefingsAndThenShowsTheCheatMenu) {
    struct Case {
        const char* commandLine;
        const char* preloaded;
    } const cases[] = {
        {"fixfps skipLogos skipTitle frames 10 quit", "GIBriefing: preloaded 1 briefing layouts\n"},
        {"fixfps skipLogos skipTitle skipBriefings frames 10 quit",
         "GIBriefing: preloaded 1 briefing layouts as IJN05\n"},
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
