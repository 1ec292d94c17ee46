#pragma once
// The session role the plane code asks for: 0 single play, 1 host, 2 client.
#include "world/GameWorld.h"

#include <cstdint>

inline int32_t PlaneSessionMode() {
    return g_World ? g_World->session.Mode() : 0;
}

// Single play and the host decide; a client waits for their messages.
inline bool PlaneDecides() {
    return PlaneSessionMode() != 2;
}
