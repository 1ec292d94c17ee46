// The real program opens the libraries screen's units page in its 3-D view from the main menu: the
// demo destroyer's archive is found, its hull and then its gun arrive through the model-loading thread
// and are drawn over the viewer's ocean and sky, and the program ends cleanly with the thread joined.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

TEST(VardeckProcessTest, TheLibraryShowsTheDestroyerInThreeD) {
    const sRunResult run = RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE", "fixfps skipLogos skipTitle frames 10 library units3d frames 120 quit"}},
        VARDECK_SOURCE_PATH("/data"));
    const std::string tail = run.errors.substr(run.errors.size() > 4000 ? run.errors.size() - 4000 : 0);
    ASSERT_EQ(run.status, 0) << tail;
    EXPECT_NE(run.errors.find("GGame: library page 2 view 1 class 3\n"), std::string::npos) << tail;
    EXPECT_NE(run.errors.find("GInterface::Show 11\n"), std::string::npos) << tail;
    const size_t hull = run.errors.find("ModelLoadedCallback actdata: \"units/destroyer/destroyer.mmod\"");
    ASSERT_NE(hull, std::string::npos) << tail;
    const size_t gun = run.errors.find("ModelLoadedCallback actdata: \"units/destroyer/destroyer_gun.mmod\"", hull);
    EXPECT_NE(gun, std::string::npos) << "the gun follows the hull\n" << tail;
    EXPECT_EQ(run.errors.find("ERROR:MPAK files not found for class 3!!!"), std::string::npos) << tail;
}
