#include "ai/coordinators/CapturePairing.h"

#include "ai/HighLvlAIGlobalsStore.h"
#include "core/helpers/Interpolation.h"

std::vector<CapturePairing::Pair> CapturePairing::Assign(std::vector<Point>& points, const std::vector<Group>& groups,
                                                          float weight) {
    std::vector<Pair> pairs;
    std::vector<bool> pointOpen(points.size(), true);
    std::vector<bool> groupFree(groups.size(), true);
    for (;;) {
        bool found = false;
        Pair best{0, 0};
        float bestScore = 0.0f;
        for (size_t t = 0; t < points.size(); ++t) {
            if (!pointOpen[t]) continue;
            for (size_t g = 0; g < groups.size(); ++g) {
                if (!groupFree[g]) continue;
                const float value = t < groups[g].values.size() ? groups[g].values[t] : 0.0f;
                if (!(value > 0.0f)) continue;
                const float score = weight * points[t].gain + (1.0f - weight) * value;
                if (!found || score > bestScore) {
                    found = true;
                    best = {t, g};
                    bestScore = score;
                }
            }
        }
        if (!found) break;
        pairs.push_back(best);
        groupFree[best.group] = false;
        points[best.point].requirement -= groups[best.group].cost;
        if (points[best.point].requirement < 0.0f) pointOpen[best.point] = false;
    }
    return pairs;
}

float CapturePairing::KeepMultiplier(const AiParamBlock& p, float distance) {
    // The block keeps the far end's multiplier first (A) and the near end's second (B).
    return LerpClamped(p.captureActAttackTargetWeightMulDist1, p.captureActAttackTargetWeightMulB,
                       p.captureActAttackTargetWeightMulDist2, p.captureActAttackTargetWeightMulA, distance);
}

float CapturePairing::SpawnDelay(const AiParamBlock& p, float elapsed) {
    return LerpClamped(0.0f, p.captureSpawnDelay[0], p.captureSpawnDelayTime, p.captureSpawnDelay[1], elapsed);
}
