#pragma once
// Ends the process at once with an exit code, in place of TerminateProcess on the own process: no
// destructors, no exit handlers and no buffered output of other threads are run, whatever state
// the process is in (a hung main thread holds its locks).
#include <cstdint>

namespace platform {

[[noreturn]] void TerminateProcess(uint32_t exitCode);

} // namespace platform
