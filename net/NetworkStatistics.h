#pragma once
// Minimal: counts the overlays it was asked to draw; it lacks the counters and the overlay itself.
//
// The network statistics, created by the application's Init when absent and deleted by its Deinit;
// while it exists its overlay is drawn each frame.
#include "core/RegisteredSingleton.h"

#include <cstdint>

class cNetworkStatistics : public cRegisteredSingleton<cNetworkStatistics> {
public:
    cNetworkStatistics() = default;
    ~cNetworkStatistics() override = default;

    // Draws the statistics overlay of the frame.
    void DrawOverlay() { ++overlaysDrawn; }
    int32_t OverlaysDrawn() const { return overlaysDrawn; }

private:
    int32_t overlaysDrawn = 0;
};
