#pragma once
// The free-camera screen: shown alone while the in-game view flies the free camera; the unit it
// views is the one the damage inspector reports on. The player flies the view's camera with the
// movie cameras' sticks and keys (move across and forward on the numeric pad or the left stick,
// up and down on its plus and minus or the triggers, look with I, J, K, L or the right stick),
// the arrow keys (forward and across) and the pointer (look).
#include "camera/FreeCamera.h"
#include "screens/Interface.h"

#include <cstdint>

class SEntity;

class GIFreeCamera : public GInterface {
public:
    // Our number in the live screen table (no other screen holds it).
    static constexpr int32_t GIID_FREECAMERA = 43;
    // The actions it reads: move across, forward, up; look across, up; the arrows' forward and
    // across; the pointer's motion down and across.
    static constexpr int32_t kMoveAcross = 124;
    static constexpr int32_t kMoveForward = 125;
    static constexpr int32_t kLookAcross = 126;
    static constexpr int32_t kLookUp = 127;
    static constexpr int32_t kRise = 128;
    static constexpr int32_t kArrowsForward = 154;
    static constexpr int32_t kArrowsAcross = 155;
    static constexpr int32_t kPointerDown = 156;
    static constexpr int32_t kPointerAcross = 157;
    // Radians of look for a pointer value of 1 (100 pixels of motion).
    static constexpr float kPointerLook = 0.3f;

    GIFreeCamera() : GInterface(GIID_FREECAMERA) {}

    // While shown, the damage inspector watches the in-game view's unit and the player flies the
    // view's free camera.
    void Update(float time) override;
    // The inspector watches the unit the camera views (none clears it).
    static void SetWatchedUnit(SEntity* unit);
    // The flight of the frame from the values of the actions above (each as the input reads it).
    struct sAxes {
        float moveAcross = 0.0f, moveForward = 0.0f, rise = 0.0f;
        float lookAcross = 0.0f, lookUp = 0.0f;
        float arrowsForward = 0.0f, arrowsAcross = 0.0f;
        float pointerDown = 0.0f, pointerAcross = 0.0f;
    };
    static FreeCamera::sFlight FlightFrom(const sAxes& axes);
};
