#pragma once
// Minimal: the plane HUD keeps its crosshair-visibility flag, which the orders cross clears while
// it is open and sets again when it closes or sends the squadron home; it lacks the screen itself
// (its layout, instruments and the crosshair it draws), which is not built.
class GIPlaneCommon {
public:
    bool crosshairVisible = true;
};
