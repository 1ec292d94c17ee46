#pragma once
// The world time the AI's timers run on.
#include "world/update/WorldClock.h"

namespace ai_group {

inline float Now() {
    return GetWorldClock().worldTime;
}

} // namespace ai_group
