#include "units/air/bot/PilotAvoidance.h"

#include <algorithm>
#include <cmath>

void ControlLimitSet::Add(float lo, float hi) {
    if (std::isnan(lo) || std::isnan(hi)) return;
    if (lo > hi) std::swap(lo, hi);
    if (lo <= -1.0f) lo = -5.0f;
    if (hi >= 1.0f) hi = 5.0f;
    std::vector<size_t> matched;
    for (size_t i = 0; i < intervals.size(); ++i) {
        const auto& stored = intervals[i];
        if (stored.first <= lo && lo <= stored.second) {
            lo = stored.first;
            hi = std::max(hi, stored.second);
        } else if (lo <= stored.first && stored.first <= hi) {
            hi = std::max(hi, stored.second);
        } else {
            continue;
        }
        matched.push_back(i);
    }
    if (matched.empty()) {
        if (intervals.size() < static_cast<size_t>(kMaxIntervals)) intervals.emplace_back(lo, hi);
        return;
    }
    intervals[matched.front()] = {lo, hi};
    // From the back: the interval moved into a freed place is never one still to be removed.
    for (size_t n = matched.size(); n-- > 1;) {
        intervals[matched[n]] = intervals.back();
        intervals.pop_back();
    }
}

bool ControlLimitSet::Blocks(float direction) const {
    return std::any_of(intervals.begin(), intervals.end(), [&](const auto& interval) {
        return interval.first <= direction && direction <= interval.second;
    });
}

bool ControlLimitSet::Snap(float& value) const {
    for (const auto& [low, high] : intervals) {
        if (!(low < value && value < high)) continue;
        if (low < -1.0f && high > 1.0f) return false;
        value = value - low > high - value ? high : low;
        return true;
    }
    return true;
}
