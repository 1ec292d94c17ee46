#include "platform/process/TerminateProcess.h"

#include <unistd.h>

namespace platform {

void TerminateProcess(uint32_t exitCode) {
    _exit(static_cast<int>(exitCode & 0xFF));
}

} // namespace platform
