#pragma once
// The world's game time; 0 while no world is loaded.
#include "world/GameWorld.h"

namespace mission_time {

inline float GameTime() {
    return g_World ? g_World->gameTime : 0.0f;
}

} // namespace mission_time
