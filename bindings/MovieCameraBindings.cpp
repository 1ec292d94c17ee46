// Script functions that direct the hand-mode movie camera of the movie-camera screen: its modes,
// targets, zoom, scripted input ramps and limits. Each first asks the screen for its camera, which
// makes the camera and switches the view to it.
#include "bindings/BindingFrame.h"
#include "camera/MovieCamera.h"
#include "camera/MovieCameraAngles.h"
#include "camera/MovieCameraInterpolator.h"
#include "camera/MovieCameraNew.h"
#include "core/math/MathHelpers.h"
#include "net/MultiPlayer.h"
#include "net/messages/MissionMsgs.h"
#include "screens/MovieCamera.h"
#include "screens/MovieCameraNew.h"
#include "world/GameWorld.h"
#include "world/paths/PathBase.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

MovieCamera* Camera() {
    GIMovieCamera* screen = GIMovieCamera::Get();
    return screen ? screen->GetCamera() : nullptr;
}

// The settings are the screen's: changing them neither switches the view nor makes the camera.
MovieCameraSettings* Settings() {
    GIMovieCamera* screen = GIMovieCamera::Get();
    return screen ? &screen->Settings() : nullptr;
}

// A host's camera commands are replayed by its clients (the session sends only on a host).
void Forward(MMultiMsg& message) {
    if (g_World) g_World->session.SendMovieCamera(message);
}

// The id a camera message carries for an entity: 0 for none; false when the id does not fit the
// message's 12 bits (it would name another entity there).
bool WireId(SEntity* entity, uint16_t& id) {
    id = entity ? entity->Id() : 0;
    return id < 4096;
}

// An optional entity: only an entity table counts; anything else gives none.
SEntity* OptionalEntity(cBindingFrame& f, int32_t n) {
    return f.Has(n) ? f.OptionalEntity(n) : nullptr;
}

// The common trailing group from position k: cut (a boolean, default true), time (a number,
// default 0), the event's name (a string, default empty) and every value after it as the event's
// arguments.
struct sTrailing {
    bool cut = true;
    float time = 0.0f;
    sMovieCameraCallback event;
};

sTrailing Trailing(cBindingFrame& f, int32_t k) {
    sTrailing t;
    if (f.Has(k) && f.At(k).IsBool()) t.cut = f.Bool(k);
    if (f.Has(k + 1) && f.At(k + 1).IsNumber()) t.time = f.Number(k + 1);
    if (f.Has(k + 2) && f.At(k + 2).IsString()) t.event.name = f.Text(k + 2);
    f.CopyArguments(k + 3, t.event.arguments);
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
    MMovCamHandModeTargetedMsg message;
    message.first = first;
    message.second = second;
    if (WireId(target, message.unitId)) Forward(message);
    return 0;
}

SCRIPT_BINDING(MovCam_HandMode_Deck) {
    SEntity* unit = OptionalEntity(f, 0);
    MovieCamera* camera = Camera();
    if (!camera) return 0;
    int32_t index = 0;
    if (f.Has(1) && f.At(1).IsNumber()) {
        index = f.Integer(1) - 1;
    } else if (f.Has(1) && f.At(1).IsString()) {
        index = camera->FindDeckPosition(unit, f.Text(1));
    }
    camera->SetHandModeDeck(unit, index);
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
    MMovCamRefPosModePolarMsg message;
    message.polar = {radius, yaw, pitch};
    message.flag = t.cut;
    message.value = t.time;
    if (WireId(entity, message.unitId)) Forward(message);
    return 0;
}

SCRIPT_BINDING(MovCam_RefPos_Radius) {
    SEntity* entity = OptionalEntity(f, 0);
    const float radius = f.Number(1);
    const sTrailing t = Trailing(f, 2);
    if (MovieCamera* camera = Camera()) camera->SetRefPosRadius(entity, radius, t.cut, t.time, t.event);
    MMovCamRefPosModeRadiusMsg message;
    message.radius = radius;
    message.flag = t.cut;
    message.value = t.time;
    if (WireId(entity, message.unitId)) Forward(message);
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
    MMovCamAddInterpolatorMsg message;
    message.kind = static_cast<uint32_t>(interpolator.kind);
    message.values = {interpolator.from, interpolator.to, interpolator.delay, interpolator.duration};
    Forward(message);
    return 0;
}

SCRIPT_BINDING(MovCam_PathWalk) {
    SEntity* entity = OptionalEntity(f, 0);
    const int32_t first = f.Integer(1);
    const int32_t last = f.Integer(2);
    const sTrailing t = Trailing(f, 4);
    const PathBase* path = entity ? GetEntityPath(entity) : nullptr;
    if (!path || path->GetPointCount() == 0) return 0;
    const int32_t lastIndex = path->GetPointCount() - 1;
    const int32_t from = first == 0 ? 0 : first - 1;
    const int32_t to = last == 0 ? lastIndex : last - 1;
    // A point beyond the path's would only size the walk's point list to match.
    if (from < 0 || from > lastIndex || to < 0 || to > lastIndex) return 0;
    if (MovieCamera* camera = Camera()) camera->StartPathWalk(*path, from, to, t.time, t.cut, t.event);
    return 0;
}

SCRIPT_BINDING(MovCam_PathWalkPathPointPropertyPotlekokkal) {
    const cScriptValue table = f.At(0);
    const float speed = f.Number(1);
    const sTrailing t = Trailing(f, 2);
    MMovCamPathWalkPathPointPropertyMsg message;
    // A key outside 1..256 refuses the whole table.
    if (!table.IsTable() || !MovieCamera::ReadPathPointTable(table, message.points)) return 0;
    if (MovieCamera* camera = Camera()) camera->StartPathWalkFromRecords(message.points, t.time, t.cut, t.event);
    message.speed = speed;
    message.cut = t.cut;
    message.time = t.time;
    if (message.points.size() <= static_cast<size_t>(MMovCamPathWalkPathPointPropertyMsg::kMaxPoints)) Forward(message);
    return 0;
}

SCRIPT_BINDING(MovCam_PickSnittDeckPosition) {
    const cString group = f.String(0);
    SEntity* unit = OptionalEntity(f, 1);
    SEntity* other = OptionalEntity(f, 2);
    if (MovieCamera* camera = Camera()) camera->PickCutDeckPosition(group.CStr(), unit, other);
    return 0;
}

// --- The position-list camera ---

SCRIPT_BINDING(MovCamNew_AddPosition) {
    const cScriptValue table = f.At(0);
    GIMovieCameraNew* screen = GIMovieCameraNew::Get();
    if (MovieCameraNew* camera = screen ? screen->GetCameraObject() : nullptr) camera->AddPositionTable(table);
    return 0;
}

SCRIPT_BINDING(MovCamNew_AddPositions) {
    const cScriptValue table = f.At(0);
    GIMovieCameraNew* screen = GIMovieCameraNew::Get();
    if (MovieCameraNew* camera = screen ? screen->GetCameraObject() : nullptr) camera->AddPositionTable(table);
    return 0;
}

SCRIPT_BINDING(MovCamNew_SetFOV) {
    const float degrees = f.Number(0);
    GIMovieCameraNew* screen = GIMovieCameraNew::Get();
    if (MovieCameraNew* camera = screen ? screen->GetCameraObject() : nullptr)
        camera->baseFieldOfView = degrees * kPi / 180.0f;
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
    MMovCamSetDeviationFactorMsg message;
    message.factor = factor;
    Forward(message);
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
