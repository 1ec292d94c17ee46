#include "units/air/bot/PilotAvoidance.h"

#include <algorithm>

void BlockedDirections::Add(float lo, float hi) {
    if (lo > hi) std::swap(lo, hi);
    if (lo <= -1.0f) lo = -5.0f;
    if (hi >= 1.0f) hi = 5.0f;
    std::vector<std::pair<float, float>> merged;
    for (const auto& interval : intervals) {
        if (interval.second < lo || interval.first > hi) {
            merged.push_back(interval);
            continue;
        }
        lo = std::min(lo, interval.first);
        hi = std::max(hi, interval.second);
    }
    merged.emplace_back(lo, hi);
    std::sort(merged.begin(), merged.end());
    intervals = std::move(merged);
}

bool BlockedDirections::Blocks(float direction) const {
    return std::any_of(intervals.begin(), intervals.end(), [&](const auto& interval) {
        return interval.first <= direction && direction <= interval.second;
    });
}
