#pragma once
// The levels of the simulated network conditions that the multiplayer tuning data defines: per
// level a minimum and a maximum latency, their mean, a packet drop and a sync send weight. The
// transport (cNetworkConsoleSend) copies them when it is made and is given each later one too.
#include <cstdint>

struct sLatencyLevel {
    float maxLatency = 0.0f;
    float minLatency = 0.0f;
    // (maximum + minimum) x 0.5.
    float meanLatency = 0.0f;
    float packetDrop = 0.0f;
    float syncSendWeight = 0.0f;
};

// Levels are numbered from 0 below this.
constexpr int32_t kLatencyLevelCount = 16;

// Stores level; false, with nothing stored, for a level outside 0 to kLatencyLevelCount - 1.
bool SetLatencySimulationLevel(int32_t level, float maxLatency, float minLatency, float packetDrop,
                               float syncSendWeight);
// The stored level (all zero until set), or null outside the range.
const sLatencyLevel* GetLatencySimulationLevel(int32_t level);
// One above the highest level stored so far (0 before the tuning is read).
int32_t GetLatencySimulationLevelCount();
