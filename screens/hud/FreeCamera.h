#pragma once
// Minimal: the screen, its place on the free camera's layer and the unit the damage inspector
// watches; it lacks the free camera's input (the camera moves only when a script places it).
//
// The free-camera screen: shown alone while the in-game view flies the free camera; the unit it
// views is the one the damage inspector reports on.
#include "screens/Interface.h"

#include <cstdint>

class SEntity;

class GIFreeCamera : public GInterface {
public:
    // Our number in the live screen table (no other screen holds it).
    static constexpr int32_t GIID_FREECAMERA = 43;

    GIFreeCamera() : GInterface(GIID_FREECAMERA) {}

    // While shown, the damage inspector watches the in-game view's unit.
    void Update(float time) override;
    // The inspector watches the unit the camera views (none clears it).
    static void SetWatchedUnit(SEntity* unit);
};
