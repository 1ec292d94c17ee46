#include "render/shadow/ShadowViewPreparer.h"

#include <atomic>

namespace {

// Read by the render thread while the owner registers on the main thread.
std::atomic<cShadowViewPreparer*> current{nullptr};

} // namespace

cShadowViewPreparer* cShadowViewPreparer::Current() {
    return current.load(std::memory_order_acquire);
}

void cShadowViewPreparer::SetCurrent(cShadowViewPreparer* preparer) {
    current.store(preparer, std::memory_order_release);
}
