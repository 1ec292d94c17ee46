// The real program walks from the main menu into the options and commits their main page twice,
// with python3's recorder as the telemetry endpoint over loopback: the first commit reports the
// machine in one "Hardwares" record, the second sends nothing.
#include "support/ProgramRun.h"
#include "support/TelemetryRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

TEST(GIOptionsProcess, TheFirstCommitReportsTheMachineOnce) {
    if (!HasTool(kPythonTool)) GTEST_SKIP() << "python3 is not installed";
    cTempFolder posts;
    sRunResult run;
    {
        telemetry_recorder::cRecorder recorder(posts.Path());
        ASSERT_FALSE(recorder.Port().empty());
        const std::string url = "http://127.0.0.1:" + recorder.Port() + "/metrics";
        run = RunProgram({{"VARDECK_HEADLESS", "1"},
                          {"VARDECK_LOG", "1"},
                          {"VARDECK_TELEMETRY_URL", url.c_str()},
                          {"VARDECK_CMDLINE", "fixfps skipLogos skipTitle frames 10 options commit frames 20 "
                                              "options commit frames 20 quit"}},
                         VARDECK_SOURCE_PATH("/data"));
    }
    const std::string tail = run.errors.substr(run.errors.size() > 4000 ? run.errors.size() - 4000 : 0);
    ASSERT_EQ(run.status, 0) << tail;
    EXPECT_NE(run.errors.find("GVOptions: interface 12\n"), std::string::npos) << tail;
    EXPECT_NE(run.errors.find("Hardwares GameId qz\n"), std::string::npos) << tail;
    EXPECT_NE(run.errors.find("Hardwares Resolution "), std::string::npos) << tail;
    // Both commits, and one record between them.
    const size_t first = run.errors.find("GIOptions: committed page 0");
    ASSERT_NE(first, std::string::npos) << tail;
    const size_t second = run.errors.find("GIOptions: committed page 0", first + 1);
    ASSERT_NE(second, std::string::npos) << tail;
    EXPECT_EQ(run.errors.find("Hardwares GameId", second), std::string::npos) << tail;

    const std::string check = telemetry_recorder::CheckPosts(posts.Path());
    int records = 0;
    for (size_t at = 0; (at = check.find("\nHardwares ", at)) != std::string::npos; ++at)
        ++records;
    EXPECT_EQ(records, 1) << check;
    EXPECT_NE(check.find(" GameId=qz "), std::string::npos) << check;
}
