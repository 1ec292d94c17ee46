#pragma once
// Minimal: counts its upload steps and mission ends; it lacks the telemetry records, their queue
// and the upload thread.
//
// The telemetry session, created near the end of the application's Init and deleted last by its
// Deinit.
#include "core/RegisteredSingleton.h"

#include <cstdint>

class MMetricsSystem : public cRegisteredSingleton<MMetricsSystem> {
public:
    MMetricsSystem() = default;
    ~MMetricsSystem() override = default;

    // The per-frame upload step.
    void Upload(float time) { ++uploads; }
    // The mission ended.
    void MissionEnd() { ++missionEnds; }
    int32_t Uploads() const { return uploads; }
    int32_t MissionEnds() const { return missionEnds; }

private:
    int32_t uploads = 0;
    int32_t missionEnds = 0;
};
