#include "units/air/TargetPassCounter.h"

bool TargetPassCounter::OnSegment(bool targetHit) {
    int32_t now = count.load(std::memory_order_relaxed);
    for (;;) {
        const bool drop = targetHit && now > 0;
        const int32_t next = drop ? kFull : now > 0 ? now - 1 : 0;
        if (count.compare_exchange_weak(now, next, std::memory_order_relaxed)) return drop;
    }
}
