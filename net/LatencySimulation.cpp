#include "net/LatencySimulation.h"

namespace {

sLatencyLevel g_levels[kLatencyLevelCount];
int32_t g_filled = 0;

} // namespace

bool SetLatencySimulationLevel(int32_t level, float maxLatency, float minLatency, float packetDrop,
                               float syncSendWeight) {
    if (level < 0 || level >= kLatencyLevelCount) return false;
    sLatencyLevel& stored = g_levels[level];
    stored.maxLatency = maxLatency;
    stored.minLatency = minLatency;
    stored.meanLatency = (maxLatency + minLatency) * 0.5f;
    stored.packetDrop = packetDrop;
    stored.syncSendWeight = syncSendWeight;
    if (level + 1 > g_filled) g_filled = level + 1;
    return true;
}

const sLatencyLevel* GetLatencySimulationLevel(int32_t level) {
    if (level < 0 || level >= kLatencyLevelCount) return nullptr;
    return &g_levels[level];
}

int32_t GetLatencySimulationLevelCount() {
    return g_filled;
}
