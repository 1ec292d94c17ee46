#pragma once
// Runs the game program as a child process with a changed environment, in a given folder, and
// collects its exit status and standard error (the game's log).
#include "support/TempFolder.h"
#include "support/TestPaths.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace program_run {

using EnvironmentChanges = std::vector<std::pair<std::string, const char*>>;

struct sRunResult {
    int status = -1; // the exit code, 128 + signal, or below 0 when the run went wrong
    std::string errors;
};

// The program prints its command line once its quit-signal handlers are in place.
constexpr const char* kRunningSign = "Command line: ";
// Generous bounds: a busy machine may take long to start a sanitizer build, and a game run that
// draws on the software renderer long to end (a captured demo run took 290 s on an 8-core machine
// at load 40); only a hang fails.
constexpr auto kStartBound = std::chrono::seconds(60);
constexpr auto kEndBound = std::chrono::seconds(900);

// Starts the program in folder (empty: the test's own) with extra environment values (a value of
// null removes the name) and its standard error in a file. With terminateWhenRunning, the program
// must not end by itself before it shows that it runs, and is then sent SIGTERM; otherwise it must
// end by itself. binary names another program of the build to run instead of the game.
// With done, the log so far is looked at every second while the program runs, and once done says
// the run has shown what it was for, the program is sent SIGTERM and ends as a player's quit does:
// a long demo run then takes only as long as the battle needs to get there. endBound replaces the
// bound on the run for the one run that may need longer.
inline sRunResult RunProgram(const EnvironmentChanges& changes, const std::string& folder,
                             bool terminateWhenRunning = false, const char* binary = VARDECK_BINARY,
                             const std::function<bool(const std::string&)>& done = {},
                             std::chrono::seconds endBound = kEndBound) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : changes)
            if (entry.rfind(name + "=", 0) == 0) replaced = true;
        if (!replaced) entries.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    cTempFolder output;
    const std::string errorsPath = output.Path() + "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    sRunResult result;
    std::string path = binary;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.status = -2;
        return result;
    }
    int status = 0;
    if (terminateWhenRunning) {
        const auto started = std::chrono::steady_clock::now();
        while (output.Read("stderr.txt").find(kRunningSign) == std::string::npos) {
            if (waitpid(pid, &status, WNOHANG) != 0 || std::chrono::steady_clock::now() - started > kStartBound) {
                result.status = -3; // ended, or never showed that it runs
                result.errors = output.Read("stderr.txt");
                if (result.errors.find(kRunningSign) == std::string::npos) kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid, SIGTERM);
    }
    const auto waitFrom = std::chrono::steady_clock::now();
    auto lookedAt = waitFrom;
    bool told = false;
    std::string seen; // the log read so far, grown from where the last look ended
    while (std::chrono::steady_clock::now() - waitFrom < endBound) {
        if (done && !told && std::chrono::steady_clock::now() - lookedAt >= std::chrono::seconds(1)) {
            lookedAt = std::chrono::steady_clock::now();
            std::ifstream log(errorsPath, std::ios::binary);
            log.seekg(static_cast<std::streamoff>(seen.size()));
            seen.append(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
            if (done(seen)) {
                kill(pid, SIGTERM);
                told = true;
            }
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            result.errors = output.Read("stderr.txt");
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    result.errors = output.Read("stderr.txt");
    return result;
}

// The input-script lines of a key pressed in a frame and let go in the next (DirectInput code).
inline std::string KeyTapLines(int frame, int key) {
    return std::to_string(frame) + " keyboard " + std::to_string(key) + " 1\n" + std::to_string(frame + 1) +
           " keyboard " + std::to_string(key) + " 0\n";
}

// The position of a whole log line at or after a position; npos when it is not there (also after
// npos, so that a chain of lookups stops at the first line missing).
inline size_t LogLineAfter(const std::string& log, const std::string& line, size_t from) {
    return from == std::string::npos ? std::string::npos : log.find(line + "\n", from);
}

// The input script that starts a loaded scene as a player would (a held key no action uses), for
// the runs that play a mission longer than the load test lets it run unpaused.
inline const char* StartKeyScript() {
    return VARDECK_SOURCE_PATH("/tests/data/input/start_key.txt");
}

// Plays 180 fixed steps of the demo mission, headless with its log, fed the input script of
// tests/data/input/<inputFile>.
inline sRunResult RunDemoWithInput(const std::string& inputFile) {
    const std::string input = VARDECK_SOURCE_PATH("/tests/data/input/") + inputFile;
    return RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_INPUT_SCRIPT", input.c_str()},
         {"VARDECK_CMDLINE", "fixfps auto test LoadWaitQuit:training,1 demo01.scn frames 180 term frames 10 quit"}},
        VARDECK_SOURCE_PATH("/data"));
}

// A host and a client of the program run at once over loopback sockets (posix sockets, discovery
// on the loopback broadcast, no port base of the caller's), each with its own command line, in the
// bundled data; both run to their ends.
struct sRunPair {
    sRunResult host;
    sRunResult client;
};

inline sRunPair RunLoopbackPair(const std::string& hostLine, const std::string& clientLine) {
    const std::string data = VARDECK_SOURCE_PATH("/data");
    const auto environment = [](const std::string& line) {
        return EnvironmentChanges{{"VARDECK_HEADLESS", "1"},      {"VARDECK_LOG", "1"},
                                  {"VARDECK_SOCKETS", "posix"},   {"VARDECK_BROADCAST_ADDRESS", "127.255.255.255"},
                                  {"VARDECK_PORT_BASE", nullptr}, {"VARDECK_CMDLINE", line.c_str()}};
    };
    sRunPair made;
    std::thread hostRun([&] { made.host = RunProgram(environment(hostLine), data); });
    std::thread clientRun([&] { made.client = RunProgram(environment(clientLine), data); });
    hostRun.join();
    clientRun.join();
    return made;
}

// A pair run that several tests of one suite look at, made once per shard of the test run: each test
// runs in a fork of its own (support/ForkingTestRunner.h), where a static would make the run again,
// so the first test keeps it in the folder the shard's tests share and the others read it there.
// Outside the forking runner (no shared folder) the run is simply made.
inline sRunPair SharedRunPair(const std::string& key, const std::function<sRunPair()>& make) {
    const char* folder = std::getenv("VARDECK_TEST_SHARED_DIR");
    if (!folder || !*folder) return make();
    const std::string path = std::string(folder) + "/" + key + ".run";
    const auto readText = [](std::istream& in, std::string& text) {
        size_t size = 0;
        if (!(in >> size) || in.get() != '\n') return false;
        text.resize(size);
        return static_cast<bool>(in.read(text.data(), static_cast<std::streamsize>(size)));
    };
    {
        std::ifstream kept(path, std::ios::binary);
        sRunPair pair;
        if (kept >> pair.host.status >> pair.client.status && kept.get() == '\n' && readText(kept, pair.host.errors) &&
            readText(kept, pair.client.errors))
            return pair;
    }
    sRunPair pair = make();
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << pair.host.status << ' ' << pair.client.status << '\n'
            << pair.host.errors.size() << '\n'
            << pair.host.errors << pair.client.errors.size() << '\n'
            << pair.client.errors;
    }
    std::rename(partial.c_str(), path.c_str());
    return pair;
}

} // namespace program_run
