#include "support/ForkingTestRunner.h"

#include "support/TestPaths.h"
#include "support/TranslationHandover.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <thread>
#include <utility>

#include <dirent.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// The leak checker's entry, present when the program is built with it (weak: null otherwise).
extern "C" void __lsan_do_leak_check() __attribute__((weak));

namespace test_support {

namespace {

bool IsDisabled(std::string_view suite, std::string_view test) {
    constexpr std::string_view kDisabled = "DISABLED_";
    return suite.substr(0, kDisabled.size()) == kDisabled || test.substr(0, kDisabled.size()) == kDisabled;
}

// Reads the whole of a file that a child wrote through its standard output and error.
std::string ReadAll(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[8192];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    return text;
}

std::string DescribeEnd(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        const char* name = strsignal(WTERMSIG(status));
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + (name ? name : "?") + ")";
    }
    return "status " + std::to_string(status);
}

// GoogleTest's wildcard: '*' any text, '?' any one character.
bool Matches(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern[0] == '*') {
        for (size_t skip = 0; skip <= name.size(); ++skip)
            if (Matches(pattern.substr(1), name.substr(skip))) return true;
        return false;
    }
    if (name.empty() || (pattern[0] != '?' && pattern[0] != name[0])) return false;
    return Matches(pattern.substr(1), name.substr(1));
}

bool MatchesAny(std::string_view patterns, std::string_view name) {
    while (!patterns.empty()) {
        const size_t end = patterns.find(':');
        if (Matches(patterns.substr(0, end), name)) return true;
        if (end == std::string_view::npos) break;
        patterns.remove_prefix(end + 1);
    }
    return false;
}

// A --gtest_filter text: "POSITIVE-NEGATIVE", each a list of wildcards joined by ':'.
bool Selected(std::string_view filter, std::string_view name) {
    const size_t dash = filter.find('-');
    std::string_view positive = filter.substr(0, dash);
    if (positive.empty()) positive = "*";
    if (!MatchesAny(positive, name)) return false;
    return dash == std::string_view::npos || !MatchesAny(filter.substr(dash + 1), name);
}

long Milliseconds(double seconds) {
    return static_cast<long>(seconds * 1000.0 + 0.5);
}

// The child's end. The leak check runs here rather than at exit, and the child then leaves without
// its static destructors: tearing down GoogleTest's registry of five thousand tests and every
// singleton wrote to most of the pages the child shares with its parent, each write a page copied,
// which cost more than many a test. What the destructors would free is still reachable from its
// static owner, so the leak check sees the same leaks either way.
[[noreturn]] void EndChild(int code) {
    const char* shared = std::getenv(kSharedFolderVariable);
    cTranslationHandover::WriteRecorded(shared ? shared : "");
    std::fflush(nullptr);
    if (__lsan_do_leak_check) __lsan_do_leak_check(); // reports and ends the child on a leak
    std::fflush(nullptr);
    _exit(code);
}

// Waits up to `seconds` for the child to end, without a sleep's delay after it ends: a descriptor for
// the process that polls readable once it has exited. Where the kernel has none, it polls waitpid.
bool WaitForChild(pid_t pid, double seconds, int& status) {
    const int descriptor = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    const auto start = std::chrono::steady_clock::now();
    auto pause = std::chrono::microseconds(100);
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            if (done < 0) status = -1;
            if (descriptor >= 0) close(descriptor);
            return true;
        }
        const double left = seconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (left <= 0.0) {
            if (descriptor >= 0) close(descriptor);
            return false;
        }
        if (descriptor >= 0) {
            pollfd ready{descriptor, POLLIN, 0};
            poll(&ready, 1, static_cast<int>(left * 1000.0) + 1);
        } else {
            std::this_thread::sleep_for(pause);
            if (pause < std::chrono::milliseconds(5)) pause *= 2;
        }
    }
}

// The folder a shard's children share, made at the start of the shard and removed with what is in it
// at its end.
class cSharedFolder {
public:
    cSharedFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vardeck-shard-XXXXXX";
        if (mkdtemp(pattern.data())) {
            m_path = pattern;
            setenv(kSharedFolderVariable, m_path.c_str(), 1);
        }
    }
    ~cSharedFolder() {
        Empty();
        if (!m_path.empty()) rmdir(m_path.c_str());
        unsetenv(kSharedFolderVariable);
    }
    cSharedFolder(const cSharedFolder&) = delete;
    cSharedFolder& operator=(const cSharedFolder&) = delete;

    const std::string& Path() const { return m_path; }

    void Empty() const {
        if (m_path.empty()) return;
        DIR* folder = opendir(m_path.c_str());
        if (!folder) return;
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") unlink((m_path + "/" + name).c_str());
        }
        closedir(folder);
    }

private:
    std::string m_path;
};

} // namespace

cForkingTestRunner::cForkingTestRunner(const sOptions& options) : m_options(options) {}

cShardPlan cForkingTestRunner::MakePlan() const {
    std::vector<cShardPlan::sTest> tests;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    const std::string filter = GTEST_FLAG_GET(filter);
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            if (IsDisabled(info.test_suite_name(), info.name())) continue;
            if (!Selected(filter, std::string(info.test_suite_name()) + "." + info.name())) continue;
            tests.push_back({info.test_suite_name(), info.name()});
        }
    }
    // Without the table (a tree without it, an unreadable file) every suite is rated by its number of
    // tests: the shards still share them out alike, only less evenly.
    const std::string path =
        m_options.costsPath.empty() ? test_paths::SourcePath("/tests/test-costs.txt") : m_options.costsPath;
    std::ifstream table(path);
    return cShardPlan(std::move(tests), cShardPlan::ReadCosts(table), m_options.shardCount);
}

std::vector<std::string> cForkingTestRunner::ShardTests() const {
    return MakePlan().ShardTests(m_options.shardIndex);
}

// One line a shard, named as ctest names it, with its expected seconds and its shares longest first:
// tools/update-test-costs.sh seeds ctest's times from it.
int cForkingTestRunner::PrintPlan() const {
    const cShardPlan plan = MakePlan();
    const int width = static_cast<int>(std::to_string(plan.ShardCount()).size());
    for (int shard = 0; shard < plan.ShardCount(); ++shard) {
        std::printf("Shard.%0*d %.1f", width, shard + 1, plan.ShardSeconds(shard));
        for (const cShardPlan::sShare& share : plan.ShardShares(shard))
            std::printf(" %s%s", share.name.c_str(), share.listed ? "" : "?");
        std::printf("\n");
    }
    std::fflush(stdout);
    return 0;
}

cForkingTestRunner::sResult cForkingTestRunner::RunOne(const std::string& name) const {
    sResult result;
    std::FILE* output = std::tmpfile();
    if (!output) {
        result.description = "no file for the test's output";
        return result;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::fclose(output);
        result.description = std::string("fork failed: ") + std::strerror(errno);
        return result;
    }
    if (pid == 0) {
        // The child: a process group of its own, so that whatever it starts ends with it.
        setpgid(0, 0);
        dup2(fileno(output), STDOUT_FILENO);
        dup2(fileno(output), STDERR_FILENO);
        GTEST_FLAG_SET(filter, name);
        cTranslationHandover::StartRecording();
        EndChild(RUN_ALL_TESTS());
    }
    setpgid(pid, pid);
    int status = 0;
    const bool timedOut = !WaitForChild(pid, m_options.timeoutSeconds, status);
    if (timedOut) {
        kill(-pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Anything the test started and left running goes with it.
    kill(-pid, SIGKILL);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.output = ReadAll(output);
    std::fclose(output);
    if (timedOut) {
        result.outcome = eOutcome::kTimedOut;
        result.description = "timed out after " + std::to_string(static_cast<int>(m_options.timeoutSeconds)) + " s";
    } else if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        result.outcome = eOutcome::kPassed;
    } else {
        result.description = status == -1 ? "lost the child" : DescribeEnd(status);
    }
    return result;
}

int cForkingTestRunner::Run() {
    if (m_options.planOnly) return PrintPlan();
    const std::vector<std::string> names = ShardTests();
    std::printf("[  SHARD   ] %d of %d: %zu tests, each in a process of its own\n", m_options.shardIndex + 1,
                m_options.shardCount, names.size());
    std::vector<std::string> failed;
    int retried = 0;
    const cSharedFolder shared;
    cTranslationHandover translations(shared.Path());
    for (const std::string& name : names) {
        translations.TakeOver();
        sResult result = RunOne(name);
        if (result.outcome != eOutcome::kPassed) {
            std::printf("[  FAILED  ] %s (%s, %ld ms); its output:\n%s\n[  RERUN   ] %s\n", name.c_str(),
                        result.description.c_str(), Milliseconds(result.seconds), result.output.c_str(), name.c_str());
            ++retried;
            shared.Empty();
            result = RunOne(name);
            if (result.outcome != eOutcome::kPassed) {
                std::printf("[  FAILED  ] %s again (%s, %ld ms); its output:\n%s\n", name.c_str(),
                            result.description.c_str(), Milliseconds(result.seconds), result.output.c_str());
                failed.push_back(name);
                continue;
            }
        }
        std::printf("[       OK ] %s (%ld ms)\n", name.c_str(), Milliseconds(result.seconds));
    }
    std::printf("[  SHARD   ] %d of %d: %zu tests, %zu passed, %zu failed, %d run twice\n", m_options.shardIndex + 1,
                m_options.shardCount, names.size(), names.size() - failed.size(), failed.size(), retried);
    for (const std::string& name : failed)
        std::printf("[  FAILED  ] %s\n", name.c_str());
    std::fflush(stdout);
    return failed.empty() ? 0 : 1;
}

bool ParseForkingOptions(int& argc, char** argv, cForkingTestRunner::sOptions& options) {
    constexpr std::string_view kShard = "--fork_shard=";
    constexpr std::string_view kTimeout = "--fork_timeout=";
    constexpr std::string_view kCosts = "--fork_costs=";
    constexpr std::string_view kPlan = "--fork_plan=";
    bool forking = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, kShard.size()) == kShard) {
            int index = 0, count = 0;
            if (std::sscanf(argv[i] + kShard.size(), "%d/%d", &index, &count) == 2 && count > 0 && index >= 1 &&
                index <= count) {
                options.shardIndex = index - 1;
                options.shardCount = count;
                forking = true;
            } else {
                std::fprintf(stderr, "ignored %s: the shard is I/N with 1 <= I <= N\n", argv[i]);
            }
            continue;
        }
        if (arg.substr(0, kCosts.size()) == kCosts) {
            options.costsPath = std::string(arg.substr(kCosts.size()));
            continue;
        }
        if (arg.substr(0, kPlan.size()) == kPlan) {
            const int count = std::atoi(argv[i] + kPlan.size());
            if (count > 0) {
                options.shardCount = count;
                options.planOnly = true;
                forking = true;
            } else {
                std::fprintf(stderr, "ignored %s: the plan is of N >= 1 shards\n", argv[i]);
            }
            continue;
        }
        if (arg.substr(0, kTimeout.size()) == kTimeout) {
            const double seconds = std::atof(argv[i] + kTimeout.size());
            if (seconds > 0.0) options.timeoutSeconds = seconds;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
    return forking;
}

} // namespace test_support
