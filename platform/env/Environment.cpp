#include "platform/env/Environment.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform {

namespace {

constexpr const char* kProcessorCountName = "NUMBER_OF_PROCESSORS";

int32_t HardwareProcessorCount() {
    const unsigned count = std::thread::hardware_concurrency();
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
