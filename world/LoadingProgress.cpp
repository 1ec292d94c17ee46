#include "world/LoadingProgress.h"

#include <atomic>

namespace {

// Loader threads report while the main thread may be closing the screen.
std::atomic<LoadingProgressHook> progressHook{nullptr};

} // namespace

void SetLoadingProgressHook(LoadingProgressHook hook) {
    progressHook.store(hook, std::memory_order_release);
}

LoadingProgressHook GetLoadingProgressHook() {
    return progressHook.load(std::memory_order_acquire);
}

int32_t LoadingProgressStep(int32_t count, float fraction) {
    const LoadingProgressHook hook = GetLoadingProgressHook();
    return hook ? hook(count, fraction) : count;
}
