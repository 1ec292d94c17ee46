#pragma once
// The running program's own file and the process's current folder, without any length limit on
// either path.
#include <string>

namespace platform {

// The absolute path of the program file (from /proc/self/exe); false (path empty) when unknown.
bool GetProgramPath(std::string& path);
// The current folder, without a trailing "/" (except for "/" itself); false (path empty) when it
// cannot be read (for example when it has been removed).
bool GetCurrentFolder(std::string& path);

} // namespace platform
