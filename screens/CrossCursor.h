#pragma once
// The pointing cursor of the HUD's cross menus (the repair cross, the order cross): one of five
// fields is chosen with a pad stick that snaps to an arm, relative motion such as the mouse, or a
// direct pointing axis pair. (0, 0) is the middle field; positive y points down (south).
#include <cstdint>

// The six axis values a frame's pointing reads.
struct sCrossInput {
    // A direct pointing axis pair (actions 260, 261).
    float directX = 0.0f;
    float directY = 0.0f;
    // Relative motion (284, 285).
    float relativeX = 0.0f;
    float relativeY = 0.0f;
    // A pad stick or direction keys (294, 295).
    float stickX = 0.0f;
    float stickY = 0.0f;

    // The six actions' values from the input map.
    static sCrossInput Read();
};

class cCrossCursor {
public:
    // The arms a cursor points at; kKeep: exactly on a border, the previous choice stands.
    enum Arm : int32_t { kKeep = -1, kMiddle = 0, kNorth = 1, kSouth = 2, kWest = 3, kEast = 4 };

    // Back to the middle with the stick's timers cleared and no mode.
    void Reset();
    // One frame of pointing.
    void Step(const sCrossInput& input, float dt);
    // The arm under the cursor.
    Arm Pointed() const { return PointedAt(x, y); }
    static Arm PointedAt(float x, float y);

    float x = 0.0f;
    float y = 0.0f;
    // The stick's direction memory and timers: a push to the opposite side of an axis shows the
    // middle until its timer has run back past the threshold.
    float timerX = 0.0f;
    float timerY = 0.0f;
    // Which input moved the cursor last.
    bool relativeMode = false;
    bool stickMode = false;
    bool directMode = false;
};
