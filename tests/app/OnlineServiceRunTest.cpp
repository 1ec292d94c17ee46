// Two runs of the program on one user folder (not headless, so that the documents folder is the
// one named): the first signs its user in online as the title is passed and uploads the front-end
// load's award for the earlier game's save folder; the second reads that upload back at start-up.
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

namespace {

const std::string kDataFolder = VARDECK_SOURCE_PATH("/data");

sRunResult RunOnce(const cTempFolder& home) {
    const std::string config = home.Path() + "cfg";
    // SDL and the OpenGL driver keep some allocations to process end; only the log matters here.
    return RunProgram({{"VARDECK_HEADLESS", nullptr},
                       {"DISPLAY", nullptr},
                       {"WAYLAND_DISPLAY", nullptr},
                       {"SDL_VIDEODRIVER", "offscreen"},
                       {"HOME", home.Path().c_str()},
                       {"XDG_RUNTIME_DIR", home.Path().c_str()},
                       {"XDG_DOCUMENTS_DIR", home.Path().c_str()},
                       {"XDG_CONFIG_HOME", config.c_str()},
                       {"ASAN_OPTIONS", "detect_leaks=0"},
                       {"VARDECK_SOUND", "null"},
                       {"VARDECK_LOG", "1"},
                       {"VARDECK_ONLINE_USER", "Tess"},
                       {"VARDECK_CMDLINE", "fixfps skipLogos skipTitle frames 30 quit"}},
                      kDataFolder);
}

} // namespace

TEST(OnlineServiceRun, TheSecondRunReadsBackTheAchievementTheFirstUploaded) {
    cTempFolder home;
    home.Write("Vardeck-Tessmark/save/.keep", "");
    const sRunResult first = RunOnce(home);
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_NE(first.errors.find("XenonSystemManager: stored achievements 0"), std::string::npos) << first.errors;
    EXPECT_NE(first.errors.find("XenonSystemManager: signed in Tess online"), std::string::npos) << first.errors;
    EXPECT_NE(first.errors.find("XenonSystemManager: achievement 1 uploaded"), std::string::npos) << first.errors;

    const sRunResult second = RunOnce(home);
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_NE(second.errors.find("XenonSystemManager: stored achievements 1"), std::string::npos) << second.errors;
}
