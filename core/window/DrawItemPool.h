#pragma once
// The renderer's per-frame array of draw items, made by the window when it opens. The renderer
// claims the next item by an atomic increment of the count and fills it itself; Reserve sizes
// the array and hands out items in their default state.
#include "core/RecursiveLock.h"
#include "core/Singleton.h"

#include <atomic>
#include <cstdint>
#include <memory>

// A draw item as the pool hands it out: the references the renderer fills (camera, scene node,
// geometry, material ...) cleared and the visibility at 1.
struct sDrawItem {
    const void* references[6] = {};
    float visibility = 1.0f;
};

class cDrawItemPool : public cSingleton<cDrawItemPool> {
public:
    cDrawItemPool() = default;
    ~cDrawItemPool() override = default;

    // When n differs from the item count: drops the array and, for n > 0, makes n default items.
    void Reserve(int32_t n);
    // The next item, or null once every item is claimed.
    sDrawItem* Claim();

    int32_t Count() const { return count.load(std::memory_order_relaxed); }
    int32_t Capacity() const { return capacity; }
    const sDrawItem* Items() const { return items.get(); }

private:
    std::unique_ptr<sDrawItem[]> items;
    std::atomic<int32_t> count{0};
    int32_t capacity = 0;
    cCriticalSection lock;
};
