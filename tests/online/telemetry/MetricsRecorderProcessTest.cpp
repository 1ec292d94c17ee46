// Two processes over loopback: python3's http.server records what a telemetry session program
// posts; the recorded bodies are read back with xml.etree.
#include "support/ProgramRun.h"
#include "support/TempFolder.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            out.append(chunk, got);
        ::pclose(pipe);
    }
    return out;
}

// The recorder in a child process, stopped through its stop file.
class cRecorder {
public:
    explicit cRecorder(const std::string& folder) : folder(folder) {
        const std::string script = std::string(VARDECK_SOURCE_DIR) + "/tests/support/telemetry_recorder.py";
        char* argv[] = {const_cast<char*>(kPythonTool), const_cast<char*>(script.c_str()),
                        const_cast<char*>(folder.c_str()), nullptr};
        started = ::posix_spawn(&pid, kPythonTool, nullptr, nullptr, argv, environ) == 0;
        for (int i = 0; started && i < 600 && port.empty(); ++i) {
            port = ReadFile(folder + "port");
            if (port.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~cRecorder() {
        std::ofstream(folder + "stop").put('1');
        if (started) ::waitpid(pid, nullptr, 0);
    }
    const std::string& Port() const { return port; }

private:
    std::string folder;
    pid_t pid = -1;
    bool started = false;
    std::string port;
};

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
    check = Capture(std::string(kPythonTool) + " " + VARDECK_SOURCE_DIR + "/tests/support/telemetry_check.py " +
                    posts.Path());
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

TEST(MetricsRecorderProcess, WithoutAnEndpointNothingStarts) {
    const program_run::sRunResult run = program_run::RunProgram(
        {{"VARDECK_TELEMETRY_URL", ""}, {"VARDECK_HEADLESS", "1"}}, "", false, VARDECK_METRICS_POSTER);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_EQ(run.errors.find("Initialised"), std::string::npos);
    EXPECT_EQ(run.errors.find("UpLoading"), std::string::npos);
    EXPECT_NE(run.errors.find("Generated Session id "), std::string::npos);
}

} // namespace
