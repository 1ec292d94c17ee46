#pragma once
// Minimal: exists only; it lacks the counters and their overlay.
//
// The network statistics, created by the application's Init when absent and deleted by its Deinit;
// while it exists its overlay is drawn each frame.
#include "core/RegisteredSingleton.h"

class cNetworkStatistics : public cRegisteredSingleton<cNetworkStatistics> {
public:
    cNetworkStatistics() = default;
    ~cNetworkStatistics() override = default;
};
