#include "units/DerivedConstants.h"

#include <cmath>

namespace {

constexpr float kDefaultLeakTuning = 4.0f;

float StartupHullFactor() {
    // The whole-number part of the root, as the start-up value has always been taken.
    return static_cast<float>(std::log(std::floor(std::sqrt(static_cast<double>(kDefaultLeakTuning)))) / std::log(2.0));
}

} // namespace

std::array<float, kMapZoomLevels> MapZoomDistance = {48000.0f, 18000.0f, 8000.0f, 3000.0f};
const std::array<float, kMapZoomLevels> MapZoomFactor = {0.25f, 0.5f, 0.75f, 1.0f};
std::array<float, kMapZoomLevels> MapZoomRatio = {};
float HullCompartmentFactor = StartupHullFactor();

void RecomputeMapZoomRatios() {
    for (int32_t level = 0; level < kMapZoomLevels; ++level)
        MapZoomRatio[level] = MapZoomDistance[level] * MapZoomFactor[level] / MapZoomDistance[3];
}

void SetHullCompartmentFactor(float tuning) {
    if (!(tuning > 0.0f) || !std::isfinite(tuning)) return;
    HullCompartmentFactor = static_cast<float>(std::log(std::sqrt(static_cast<double>(tuning))) / std::log(2.0));
}

namespace {

// The ratios exist before any screen does.
[[maybe_unused]] const bool g_zoomRatiosComputed = (RecomputeMapZoomRatios(), true);

} // namespace
