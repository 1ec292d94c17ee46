#pragma once
// Whether a ship can make the turn its helm asks for: the ship's track is swept round its turning
// circle on the side of the turn, through the heading error, against the land of its depth and the
// boxes of the close ships it avoids. The answer is a blocked-turn level and the clearance between
// the swept arc and the nearest obstacle beside it, which the thrust turns into danger and a
// back-off.
#include "ai/ship/ShipBox.h"

#include <cstdint>
#include <vector>

class AiMap;

class WayClearCheck {
public:
    // The levels: clear; a turn so large the ship had better back round (a Y-turn); a moving ship
    // in the way; land or a still ship in the way.
    static constexpr int32_t kClear = 0;
    static constexpr int32_t kYTurn = 1;
    static constexpr int32_t kMovingShip = 2;
    static constexpr int32_t kBlocked = 3;
    // The clearance when nothing lies beside the arc.
    static constexpr float kNoClearance = 10000.0f;
    // Below this heading error (2 degrees) there is no turn to check.
    static constexpr float kMinError = 0.034906585f;
    // The arc is tested as chords of at most 15 degrees.
    static constexpr float kChordAngle = 0.2617994f;
    // An obstacle faster than this (m/s) gets out of the way by itself.
    static constexpr float kFastObstacle = 2.0f;

    // A close ship to keep clear of: its box and speed.
    struct Obstacle {
        ShipBoxRect box;
        float speed = 0.0f;
    };
    struct Input {
        cVector2 position;
        // The heading the ship travels on (its heading, reversed astern) and the one it wants.
        float travelHeading = 0.0f;
        float desiredHeading = 0.0f;
        float turnRadius = 400.0f;
        // The land of the depth (null: no land test).
        const AiMap* map = nullptr;
        int32_t depth = 0;
        const std::vector<Obstacle>* obstacles = nullptr;
        // A formation leader or a ship on a path: a turn larger than yTurnLimit (radians) once the
        // error is scaled down by the distance limit over the turning reference (full at 1, none
        // from 2) asks for a Y-turn.
        bool yTurnApplies = false;
        float distanceLimit = 0.0f;
        float turnReference = 0.0f;
        float yTurnLimit = 0.0f;
    };
    struct Result {
        int32_t level = kClear;
        float clearance = kNoClearance;
    };

    static Result Check(const Input& in);
};
