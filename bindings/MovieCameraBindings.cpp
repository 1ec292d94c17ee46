// Script functions that direct the hand-mode movie camera of the movie-camera screen: its modes,
// targets, zoom, scripted input ramps and limits. Each first asks the screen for its camera, which
// makes the camera and switches the view to it.
#include "bindings/BindingFrame.h"
#include "camera/MovieCamera.h"
#include "camera/MovieCameraInterpolator.h"
#include "screens/MovieCamera.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"

#include <strings.h>

#include <string>

namespace {

MovieCamera* Camera() {
    GIMovieCamera* screen = GIMovieCamera::Get();
    return screen ? screen->GetCamera() : nullptr;
}

MovieCameraSettings* Settings() {
    GIMovieCamera* screen = GIMovieCamera::Get();
    if (!screen) return nullptr;
    screen->GetCamera();
    return &screen->Settings();
}

// An optional entity: only an entity table counts; anything else gives none.
SEntity* OptionalEntity(cBindingFrame& f, int32_t n) {
    return f.Has(n) ? f.OptionalEntity(n) : nullptr;
}

// The common trailing group from position k: cut (a boolean, default true), time (a number,
// default 0) and the event's name (a string, default empty).
struct sTrailing {
    bool cut = true;
    float time = 0.0f;
    std::string event;
};

sTrailing Trailing(cBindingFrame& f, int32_t k) {
    sTrailing t;
    if (f.Has(k) && f.At(k).IsBool()) t.cut = f.Bool(k);
    if (f.Has(k + 1) && f.At(k + 1).IsNumber()) t.time = f.Number(k + 1);
    if (f.Has(k + 2) && f.At(k + 2).IsString()) t.event = f.Text(k + 2);
    return t;
}

// An optional boolean: its value when given as a boolean, else the default.
bool OptionalBool(cBindingFrame& f, int32_t n, bool fallback) {
    return f.Has(n) && f.At(n).IsBool() ? f.Bool(n) : fallback;
}

} // namespace

SCRIPT_BINDING(MovCam_HandMode_Targeted) {
    SEntity* target = OptionalEntity(f, 0);
    const bool first = OptionalBool(f, 1, true);
    const bool second = OptionalBool(f, 2, true);
    if (MovieCamera* camera = Camera()) camera->SetHandModeTargeted(target, first, second);
    return 0;
}

SCRIPT_BINDING(MovCam_HandMode_Deck) {
    SEntity* unit = OptionalEntity(f, 0);
    int32_t index = 0;
    if (f.Has(1) && f.At(1).IsNumber()) {
        index = f.Integer(1) - 1;
    } else if (f.Has(1) && f.At(1).IsString()) {
        // The class's deck position of that name (compared without case), -1 when there is none.
        index = -1;
        const auto* vehicle = dynamic_cast<MVehicle*>(unit);
        const MVehicleClass* vehicleClass = vehicle ? vehicle->VehicleClass() : nullptr;
        const MMovieCameraPositions* deck = vehicleClass ? vehicleClass->movieCameraPositions.get() : nullptr;
        const char* name = f.Text(1);
        for (size_t i = 0; deck && name && i < deck->positions.size(); ++i)
            if (strcasecmp(deck->positions[i].name.CStr(), name) == 0) {
                index = static_cast<int32_t>(i);
                break;
            }
    }
    if (MovieCamera* camera = Camera()) camera->SetHandModeDeck(unit, index);
    return 0;
}

SCRIPT_BINDING(MovCam_HandMode_Overview) {
    SEntity* unit = OptionalEntity(f, 0);
    const sTrailing t = Trailing(f, 1);
    if (MovieCamera* camera = Camera()) camera->SetHandModeOverview(unit, t.cut, t.time, t.event);
    return 0;
}

SCRIPT_BINDING(MovCam_RefPos) {
    SEntity* entity = OptionalEntity(f, 0);
    const cVector3 offset = f.Vector(1);
    if (f.Failed()) return 0;
    const sTrailing t = Trailing(f, 2);
    if (MovieCamera* camera = Camera()) camera->SetRefPos(entity, offset, t.cut, t.time, t.event);
    return 0;
}

SCRIPT_BINDING(MovCam_RefPos_Polar) {
    SEntity* entity = OptionalEntity(f, 0);
    const float radius = f.Number(1);
    const float yaw = f.Number(2);
    const float pitch = f.Number(3);
    const sTrailing t = Trailing(f, 4);
    if (MovieCamera* camera = Camera()) camera->SetRefPosPolar(entity, radius, yaw, pitch, t.cut, t.time, t.event);
    return 0;
}

SCRIPT_BINDING(MovCam_RefPos_Radius) {
    SEntity* entity = OptionalEntity(f, 0);
    const float radius = f.Number(1);
    const sTrailing t = Trailing(f, 2);
    if (MovieCamera* camera = Camera()) camera->SetRefPosRadius(entity, radius, t.cut, t.time, t.event);
    return 0;
}

SCRIPT_BINDING(MovCam_OskemMode) {
    SEntity* unit = OptionalEntity(f, 0);
    SEntity* other = OptionalEntity(f, 1);
    const float distance = f.Number(2);
    const float height = f.Number(3);
    const sTrailing t = Trailing(f, 4);
    if (MovieCamera* camera = Camera()) camera->SetOskemMode(unit, other, distance, height, t.cut, t.time, t.event);
    return 0;
}

SCRIPT_BINDING(MovCam_PirraModeWeak) {
    SEntity* unit = OptionalEntity(f, 0);
    const cVector3 offset = f.Vector(1);
    SEntity* other = OptionalEntity(f, 2);
    const cVector3 lookOffset = f.Vector(3);
    if (f.Failed()) return 0;
    const sTrailing t = Trailing(f, 4);
    if (MovieCamera* camera = Camera())
        camera->SetPirraModeWeak(unit, offset, other, lookOffset, t.cut, t.time, t.event);
    return 0;
}

SCRIPT_BINDING(MovCam_PirraMode) {
    SEntity* unit = OptionalEntity(f, 0);
    const cVector3 position = f.Vector(1);
    SEntity* other = OptionalEntity(f, 2);
    const cVector3 lookOffset = f.Vector(3);
    if (f.Failed()) return 0;
    if (MovieCamera* camera = Camera()) camera->SetPirraMode(unit, position, other, lookOffset);
    return 0;
}

SCRIPT_BINDING(MovCam_SetSecondaryTarget) {
    SEntity* target = OptionalEntity(f, 0);
    const sTrailing t = Trailing(f, 1);
    if (MovieCamera* camera = Camera()) camera->SetSecondaryTargetWithCallback(target, t.cut, t.time, t.event);
    return 0;
}

SCRIPT_BINDING(MovCam_SetZoom) {
    const float zoom = f.Number(0);
    if (MovieCamera* camera = Camera()) camera->SetZoom(zoom);
    return 0;
}

SCRIPT_BINDING(MovCam_SetPosRotZoom) {
    const cVector3 position = f.Vector(0);
    const cVector3 rotation = f.Vector(1);
    const float zoom = f.Number(2);
    if (f.Failed()) return 0;
    if (MovieCamera* camera = Camera()) {
        camera->SetPosRotZoom(position.x, position.y, position.z, rotation.x, rotation.y);
        camera->SetZoom(zoom);
    }
    return 0;
}

SCRIPT_BINDING(MovCam_AddInterpolator) {
    const cString channel = f.String(0);
    MovieCameraInterpolator interpolator;
    interpolator.InitByName(channel.CStr(), f.Number(1), f.Number(2), f.Number(3), f.Number(4));
    if (MovieCamera* camera = Camera()) camera->AddInterpolator(interpolator);
    return 0;
}

SCRIPT_BINDING(MovCam_SetSpeedLimits) {
    const float move = f.Number(0);
    const float rotation = f.Number(1);
    if (MovieCameraSettings* settings = Settings()) settings->SetSpeedLimits(move, rotation);
    return 0;
}

SCRIPT_BINDING(MovCam_ResetSpeedLimits) {
    if (MovieCameraSettings* settings = Settings()) settings->ResetSpeedLimits();
    return 0;
}

SCRIPT_BINDING(MovCam_SetAccelTime) {
    const float seconds = f.Number(0);
    if (MovieCameraSettings* settings = Settings()) settings->SetAccelerationTime(seconds);
    return 0;
}

SCRIPT_BINDING(MovCam_ResetAccelTime) {
    if (MovieCameraSettings* settings = Settings()) settings->ResetAccelerationTime();
    return 0;
}

SCRIPT_BINDING(MovCam_SetDeviationFactor) {
    const float factor = f.Number(0);
    if (MovieCameraSettings* settings = Settings()) settings->deviationFactor = factor;
    return 0;
}

SCRIPT_BINDING(MovCam_ResetDeviationFactor) {
    if (MovieCameraSettings* settings = Settings()) settings->deviationFactor = settings->defaultDeviationFactor;
    return 0;
}

SCRIPT_BINDING(MovCam_SetOverviewHeight) {
    const float height = f.Number(0);
    if (MovieCameraSettings* settings = Settings()) settings->overviewHeight = height;
    return 0;
}

SCRIPT_BINDING(MovCam_ResetOverviewHeight) {
    if (MovieCameraSettings* settings = Settings()) settings->overviewHeight = settings->defaultOverviewHeight;
    return 0;
}
