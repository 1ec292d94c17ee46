#pragma once
// Minimal: only the creation of the entities announced by the network, which counts its calls;
// the network part of the units is not there yet.
//
// The network part of every unit.
#include "core/helpers/CallCounter.h"

class MNetEntity {
public:
    // Creates the entities announced by received messages and empties that queue.
    static void CreatePendingEntities();
    static inline cCallCounter pendingCreations;
};
