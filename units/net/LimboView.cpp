#include "units/net/LimboView.h"

#include <atomic>

namespace {
std::atomic<cLimboView*> registeredView{nullptr};
} // namespace

void SetLimboView(cLimboView* view) {
    registeredView.store(view, std::memory_order_release);
}

cLimboView* GetLimboView() {
    return registeredView.load(std::memory_order_acquire);
}
