#include "environment/Rain.h"

#include <atomic>

namespace {

std::atomic<float> g_rainDropFactor{1.0f};

} // namespace

void SetRainDropFactor(float value) {
    g_rainDropFactor.store(value, std::memory_order_relaxed);
}

float GetRainDropFactor() {
    return g_rainDropFactor.load(std::memory_order_relaxed);
}
