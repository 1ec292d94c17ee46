#include "core/window/DrawItemPool.h"

#include "core/LockGuard.h"

#include <new>

void cDrawItemPool::Reserve(int32_t n) {
    cLockGuard guard(lock);
    if (n == count.load(std::memory_order_relaxed)) return;
    items.reset();
    count.store(0, std::memory_order_relaxed);
    capacity = 0;
    if (n <= 0) return;
    items.reset(new (std::nothrow) sDrawItem[static_cast<size_t>(n)]);
    if (items) capacity = n;
}

sDrawItem* cDrawItemPool::Claim() {
    const int32_t index = count.fetch_add(1, std::memory_order_relaxed);
    if (index < 0 || index >= capacity) return nullptr;
    return &items[static_cast<size_t>(index)];
}
