// Two processes over loopback: python3's http.server records what a telemetry session program
// posts; the recorded bodies are read back with xml.etree.
#include "support/ProgramRun.h"
#include "support/TelemetryRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using telemetry_recorder::cRecorder;

TEST(MetricsRecorderProcess, MissionStartAndEndReachTheRecorder) {
    if (!HasTool(kPythonTool)) GTEST_SKIP() << "python3 is not installed";
    cTempFolder posts;
    std::string check;
    program_run::sRunResult run;
    {
        cRecorder recorder(posts.Path());
        ASSERT_FALSE(recorder.Port().empty());
        const std::string url = "http://127.0.0.1:" + recorder.Port() + "/metrics";
        run = program_run::RunProgram({{"VARDECK_TELEMETRY_URL", url.c_str()}}, "", false, VARDECK_METRICS_POSTER);
    }
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("MetricsSystem ... Initialised ... http://127.0.0.1:"), std::string::npos);
    EXPECT_NE(run.errors.find("MMetricsSystem MissionStart Call"), std::string::npos);
    EXPECT_NE(run.errors.find("Generated Session id "), std::string::npos);
    EXPECT_NE(run.errors.find("Metrics_System UpLoading Score_MissionEnd Metrics"), std::string::npos);
    check = telemetry_recorder::CheckPosts(posts.Path());
    // The mission start first, then the summary, the spawns and the kills; a record that joins the
    // queue before the thread has taken it travels in the same post.
    EXPECT_NE(
        check.find("post 0: POST /metrics type=text/plain;charset=UTF-8\nstarts-as-mission-start=True\nroot=Game\n"
                   "MissionStart CheckPoint=0 Diff=1 Location=0 MapName=demo01 Mod=83 ModString=Single "
                   "PlayerName=90000000000aa SiD=S"),
        std::string::npos)
        << check;
    EXPECT_NE(check.find("\nScore_MissionEnd "), std::string::npos) << check;
    EXPECT_NE(check.find(" play_time=42 "), std::string::npos) << check;
    EXPECT_NE(check.find("\nScore_Spawns Mod=83 SiD=S"), std::string::npos) << check;
    EXPECT_NE(check.find(" dd=3"), std::string::npos) << check;
    EXPECT_NE(check.find("\nScore_PlayerKills Mod=83 SiD=S"), std::string::npos) << check;
    EXPECT_NE(check.find(" tbomb-cv=2"), std::string::npos) << check;
    int elements = 0;
    for (size_t at = 0; (at = check.find('\n', at)) != std::string::npos; ++at)
        if (check.compare(at + 1, 6, "Score_") == 0 || check.compare(at + 1, 12, "MissionStart") == 0) ++elements;
    EXPECT_EQ(elements, 4) << check;
}

// An endpoint named by a title server: the online service lists the recorder's machine as its
// server, and the posts reach it through the service's secure connection.
TEST(MetricsRecorderProcess, ATitleServerEndpointReachesTheRecorder) {
    if (!HasTool(kPythonTool)) GTEST_SKIP() << "python3 is not installed";
    cTempFolder posts;
    program_run::sRunResult run;
    {
        cRecorder recorder(posts.Path());
        ASSERT_FALSE(recorder.Port().empty());
        const std::string url = "http://0x2a.xlsp:" + recorder.Port() + "/metrics";
        run = program_run::RunProgram({{"VARDECK_TELEMETRY_URL", url.c_str()}, {"VARDECK_TITLE_SERVERS", "127.0.0.1"}},
                                      "", false, VARDECK_METRICS_POSTER);
    }
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string check = telemetry_recorder::CheckPosts(posts.Path());
    EXPECT_NE(check.find("post 0: POST /metrics type=text/plain;charset=UTF-8\nstarts-as-mission-start=True"),
              std::string::npos)
        << check;
}

TEST(MetricsRecorderProcess, WithoutAnEndpointNothingStarts) {
    const program_run::sRunResult run = program_run::RunProgram(
        {{"VARDECK_TELEMETRY_URL", ""}, {"VARDECK_HEADLESS", "1"}}, "", false, VARDECK_METRICS_POSTER);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_EQ(run.errors.find("Initialised"), std::string::npos);
    EXPECT_EQ(run.errors.find("UpLoading"), std::string::npos);
    EXPECT_NE(run.errors.find("Generated Session id "), std::string::npos);
}

} // namespace
