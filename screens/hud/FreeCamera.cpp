#include "screens/hud/FreeCamera.h"

#include "media/InputActionMap.h"
#include "screens/views/InGameView.h"
#include "units/weapons/DamageInspector.h"

#include <algorithm>
#include <cmath>

namespace {

// Two bindings of one stick (the arrows and the left stick both read for the move): the larger
// deflection counts, so a stick bound to both moves no faster.
float Larger(float a, float b) {
    return std::fabs(a) >= std::fabs(b) ? a : b;
}

} // namespace

FreeCamera::sFlight GIFreeCamera::FlightFrom(const sAxes& axes) {
    FreeCamera::sFlight flight;
    flight.across = std::clamp(Larger(axes.moveAcross, axes.arrowsAcross), -1.0f, 1.0f);
    flight.forward = std::clamp(Larger(axes.moveForward, axes.arrowsForward), -1.0f, 1.0f);
    flight.rise = std::clamp(axes.rise, -1.0f, 1.0f);
    flight.turn = std::clamp(axes.lookAcross, -1.0f, 1.0f);
    // Looking up (I, the stick pushed up) lifts the view: the camera's pitch is positive downwards.
    flight.pitch = -std::clamp(axes.lookUp, -1.0f, 1.0f);
    flight.turnBy = axes.pointerAcross * kPointerLook;
    flight.pitchBy = axes.pointerDown * kPointerLook;
    return flight;
}

void GIFreeCamera::Update(float time) {
    if (!isShown || !g_InGameView) return;
    SetWatchedUnit(g_InGameView->ShownEntity());
    FreeCamera* camera = g_InGameView->freeCameraController.get();
    if (!camera) return;
    sAxes axes;
    axes.moveAcross = InputGetActionValue(kMoveAcross);
    axes.moveForward = InputGetActionValue(kMoveForward);
    axes.rise = InputGetActionValue(kRise);
    axes.lookAcross = InputGetActionValue(kLookAcross);
    axes.lookUp = InputGetActionValue(kLookUp);
    axes.arrowsForward = InputGetActionValue(kArrowsForward);
    axes.arrowsAcross = InputGetActionValue(kArrowsAcross);
    axes.pointerDown = InputGetActionValue(kPointerDown);
    axes.pointerAcross = InputGetActionValue(kPointerAcross);
    camera->Fly(FlightFrom(axes), time);
}

void GIFreeCamera::SetWatchedUnit(SEntity* unit) {
    GetDamageInspector()->SetEntity(unit);
}
