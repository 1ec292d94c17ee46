#pragma once
// One side of a two-program match played through the menus over loopback sockets: a headless run
// of the program driven by an input script of tests/data/input/, ended once its debriefing shows
// the match result.
#include "support/ProgramRun.h"

#include <functional>
#include <string>

namespace program_run {

inline constexpr const char* kMatchResultLine = "GIRewards: match result ";

// portBase null leaves the port base to the command line; tone, when given, talks for the side;
// seen is told the log so far, once a second.
inline sRunResult RunMenuMatchSide(const std::string& line, const std::string& script, const char* portBase,
                                   const std::function<void(const std::string&)>& seen = {},
                                   const char* tone = nullptr) {
    const std::string input = VARDECK_SOURCE_PATH("/tests/data/input/") + script;
    return RunProgram({{"VARDECK_HEADLESS", "1"},
                       {"VARDECK_VOICE_TONE", tone},
                       {"VARDECK_LOG", "1"},
                       {"VARDECK_SOCKETS", "posix"},
                       {"VARDECK_BROADCAST_ADDRESS", "127.255.255.255"},
                       {"VARDECK_PORT_BASE", portBase},
                       {"VARDECK_INPUT_SCRIPT", input.c_str()},
                       {"VARDECK_CMDLINE", line.c_str()}},
                      VARDECK_SOURCE_PATH("/data"), false, VARDECK_BINARY, [seen](const std::string& log) {
                          if (seen) seen(log);
                          return log.find(kMatchResultLine) != std::string::npos;
                      });
}

// The result line of a run (the page title and the reason); empty when it never showed.
inline std::string MatchResultOf(const std::string& log) {
    const size_t at = log.find(kMatchResultLine);
    if (at == std::string::npos) return {};
    const size_t from = at + std::string(kMatchResultLine).size();
    return log.substr(from, log.find('\n', at) - from);
}

} // namespace program_run
