#pragma once
// Minimal: only the think-timer pass of the world step, which counts its calls; the id, the
// script table, the think functions, the roles and the script entity list are not there yet.
//
// The entity that scripts and the network can address.
#include "world/entity/Entity.h"

class SGameEntity : public SEntity {
public:
    // Runs the think functions of the script entities that are due and collects script garbage
    // every 3 s of world time.
    static void UpdateThinkTimers(float dt);
    static inline cCallCounter thinkTimerPasses;
};
