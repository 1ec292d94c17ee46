#pragma once
// python3's http.server recording what a program posts to its telemetry endpoint
// (tests/support/telemetry_recorder.py) in a child process, stopped through its stop file, and the
// check script's listing of the recorded posts (tests/support/telemetry_check.py).
#include "support/Tools.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace telemetry_recorder {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string Capture(const std::string& command) {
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

// The check script's listing of the posts kept in folder.
inline std::string CheckPosts(const std::string& folder) {
    return Capture(std::string(kPythonTool) + " " + VARDECK_SOURCE_DIR + "/tests/support/telemetry_check.py " + folder);
}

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
    cRecorder(const cRecorder&) = delete;
    cRecorder& operator=(const cRecorder&) = delete;
    const std::string& Port() const { return port; }

private:
    std::string folder;
    pid_t pid = -1;
    bool started = false;
    std::string port;
};

} // namespace telemetry_recorder
