#pragma once
// Process-wide values that other subsystems read from start-up on, before their owners first
// recompute them: the zoom ratios of the map screens and the hull-compartment factor of the ships.
//
// A zoom ratio is the level's distance times its factor over the distance of the closest level
// (3); the map screens replace the distances of levels 0 to 2 from the size of the playing area
// and recompute the ratios by the same rule. The hull factor is log2 of the square root of the
// ship tuning value "DologSzorzo" (the leak exponent of the hull compartments); each hull set-up
// recomputes it before its compartments read it.
#include <array>
#include <cstdint>

constexpr int32_t kMapZoomLevels = 4;

// Start-up 48000, 18000, 8000, 3000; level 3 never changes.
extern std::array<float, kMapZoomLevels> MapZoomDistance;
// 0.25, 0.5, 0.75, 1.
extern const std::array<float, kMapZoomLevels> MapZoomFactor;
// 4, 3, 2, 1 at start-up.
extern std::array<float, kMapZoomLevels> MapZoomRatio;
// 1 at start-up (the default tuning value 4).
extern float HullCompartmentFactor;

// MapZoomRatio from the current distances and the factors.
void RecomputeMapZoomRatios();
// HullCompartmentFactor = log2(sqrt(tuning)). A tuning value that is not a positive finite number
// would make the factor infinite or no number: the factor is then left as it was.
void SetHullCompartmentFactor(float tuning);
