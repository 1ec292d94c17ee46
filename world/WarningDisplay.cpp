#include "world/WarningDisplay.h"

#include <atomic>

namespace {
std::atomic<cWarningDisplay*> registeredDisplay{nullptr};
std::atomic<const cWarningUnitInfo*> registeredUnitInfo{nullptr};
std::atomic<cHitTextDisplay*> registeredHitText{nullptr};
} // namespace

void SetWarningDisplay(cWarningDisplay* display) {
    registeredDisplay.store(display, std::memory_order_release);
}

cWarningDisplay* GetWarningDisplay() {
    return registeredDisplay.load(std::memory_order_acquire);
}

void SetWarningUnitInfo(const cWarningUnitInfo* info) {
    registeredUnitInfo.store(info, std::memory_order_release);
}

const cWarningUnitInfo* GetWarningUnitInfo() {
    return registeredUnitInfo.load(std::memory_order_acquire);
}

void SetHitTextDisplay(cHitTextDisplay* display) {
    registeredHitText.store(display, std::memory_order_release);
}

cHitTextDisplay* GetHitTextDisplay() {
    return registeredHitText.load(std::memory_order_acquire);
}
