#pragma once
// Hands out run-time class ids in the order in which class records are first initialised.
#include "core/Singleton.h"

#include <atomic>
#include <cstdint>

class cClassIdCounter : public cSingleton<cClassIdCounter> {
public:
    // The next free id; the counter grows by one.
    int32_t Take() { return next.fetch_add(1, std::memory_order_relaxed); }
    int32_t Value() const { return next.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> next{0};
};

cClassIdCounter* GetClassIdCounter();
