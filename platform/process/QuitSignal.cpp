#include "platform/process/QuitSignal.h"

#include <atomic>
#include <csignal>

namespace platform {

namespace {

std::atomic<bool> g_quitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void OnQuitSignal(int) {
    g_quitSignalled.store(true, std::memory_order_relaxed);
}

} // namespace

void InstallQuitSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool IsQuitSignalled() {
    return g_quitSignalled.load(std::memory_order_relaxed);
}

void ClearQuitSignal() {
    g_quitSignalled.store(false, std::memory_order_relaxed);
}

} // namespace platform
