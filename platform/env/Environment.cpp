#include "platform/env/Environment.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <sched.h>

namespace platform {

namespace {

constexpr const char* kProcessorCountName = "NUMBER_OF_PROCESSORS";

// The processors this process may run on: a process pinned to some cores (taskset, a container's
// cpuset) gets no more worker threads than it has cores, where every core of the machine would have
// them spin against each other. The machine's count where the kernel does not say.
int32_t HardwareProcessorCount() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    unsigned count = 0;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) count = static_cast<unsigned>(CPU_COUNT(&allowed));
    if (count == 0) count = std::thread::hardware_concurrency();
    return count == 0 ? kMinProcessorCount : static_cast<int32_t>(std::min<unsigned>(count, kMaxProcessorCount));
}

} // namespace

bool GetEnvironmentValue(const char* name, std::string& value) {
    if (!name) return false;
    if (const char* text = std::getenv(name)) {
        value = text;
        return true;
    }
    if (std::strcmp(name, kProcessorCountName) == 0) {
        value = std::to_string(HardwareProcessorCount());
        return true;
    }
    return false;
}

int32_t GetProcessorCount() {
    std::string text;
    if (!GetEnvironmentValue(kProcessorCountName, text)) return HardwareProcessorCount();
    char* end = nullptr;
    const long count = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0') return HardwareProcessorCount();
    return static_cast<int32_t>(std::clamp<long>(count, kMinProcessorCount, kMaxProcessorCount));
}

} // namespace platform
