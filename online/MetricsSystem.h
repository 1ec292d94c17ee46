#pragma once
// Minimal: exists only; it lacks the telemetry records, their queue and the upload thread.
//
// The telemetry session, created near the end of the application's Init and deleted last by its
// Deinit.
#include "core/RegisteredSingleton.h"

class MMetricsSystem : public cRegisteredSingleton<MMetricsSystem> {
public:
    MMetricsSystem() = default;
    ~MMetricsSystem() override = default;
};
