#include "net/LinkQuality.h"

#include <algorithm>

void LinkQualityFilter(MLinkQuality& entry, float delay, float backlog) {
    entry.delayFactor = std::clamp(delay, 0.0f, 1.0f);
    entry.backlogFactor = std::clamp(backlog, 0.0f, 1.0f);
    const float target = std::max(1.0f - entry.delayFactor - entry.backlogFactor, 0.0f);
    if (entry.quality <= target)
        entry.quality = 0.96f * entry.quality + 0.04f * target;
    else
        entry.quality = 0.92f * entry.quality + 0.08f * target;
}
