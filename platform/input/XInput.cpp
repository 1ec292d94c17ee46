#include "platform/input/XInput.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> g_enabled{true};
} // namespace

void XInputEnable(bool enable) {
    g_enabled.store(enable, std::memory_order_relaxed);
}

bool IsXInputEnabled() {
    return g_enabled.load(std::memory_order_relaxed);
}

} // namespace platform
