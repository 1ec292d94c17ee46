#pragma once
// Where a squadron goes when it is sent home: "land" on its home base while that base can take
// it, else on the nearest friendly base that is open; without reloading on the ground "retreat" to
// the middle of its party's own stretch of the border. Kept apart from the squadron's class so
// that the pilot's order handling can ask it without the squadron growing another member.
#include "world/OrderTarget.h"

class MPlaneSquadron;
class UnitOrderType;

struct HomeBaseOrder {
    // Null when the squadron has nowhere to go.
    UnitOrderType* order = nullptr;
    OrderTarget target;
};

HomeBaseOrder GetHomeBaseTarget(MPlaneSquadron& squadron);
