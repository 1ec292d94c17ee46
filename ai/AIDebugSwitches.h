#pragma once
// The debug displays of the AI that scripts select.
#include <cstdint>

struct AIDebugSwitches {
    // The ship AI draws its debug output only for the ship whose id's low byte equals this (-1: none).
    static inline int32_t shipFilter = -1;
    // The avoid-zone layer that the AI map's debug display shows (-1: none).
    static inline int32_t avoidZoneLayer = -1;
};
