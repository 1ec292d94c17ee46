#include "units/cameras/MovieUnitCameras.h"

#include "units/bases/Airfield.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/cameras/AirbaseCamera.h"
#include "units/cameras/CockpitCamera.h"
#include "units/cameras/LandbaseCamera.h"
#include "units/cameras/PlaneCamera.h"
#include "units/cameras/ShipCamera.h"
#include "units/cameras/SubmarineCamera.h"
#include "units/classes/VehicleClass.h"
#include "world/entity/Entity.h"

namespace {

constexpr int32_t kTypeShip = 6;
constexpr int32_t kTypeSubmarine = 8;
constexpr int32_t kTypePlane = 15;
constexpr int32_t kTypeAirfield = 69;
constexpr int32_t kTypeShipyard = 70;
constexpr float kDegrees = 3.14159265f / 180.0f;

// The orbit the captain's and the submarine's cameras start on: behind the boat, a little above.
void StartOrbit(MObjectCamera& camera, SEntity& unit, float lengthShare) {
    if (const MShipGlobals* globals = GetShipGlobals()) {
        camera.minPitch = globals->shipCamera.minCameraAngle * kDegrees;
        camera.maxPitch = globals->shipCamera.maxCameraAngle * kDegrees;
    }
    camera.pitch = -10.0f * kDegrees;
    const MShip* ship = MShip::FromEntity(&unit);
    const MVehicleClass* cls = ship ? ship->VehicleClass() : nullptr;
    if (cls && cls->length > 0.0f) camera.distance = lengthShare * cls->length;
}

} // namespace

MCameraEntity* cMovieUnitCameras::Create(SEntity& parent, bool firstPerson) {
    if (parent.IsType(kTypeSubmarine)) {
        auto* camera = new MSubmarineCamera();
        camera->SetFollowedUnit(&parent, nullptr, cVector3{});
        StartOrbit(*camera, parent, 1.0f);
        camera->Activate();
        return camera;
    }
    if (parent.IsType(kTypeShip)) {
        auto* camera = new MShipCamera();
        camera->SetFollowed(&parent);
        StartOrbit(*camera, parent, 0.65f);
        camera->Activate();
        return camera;
    }
    if (parent.IsType(kTypePlane)) {
        if (firstPerson) {
            auto* camera = new MCockpitCamera();
            camera->Activate();
            Seat(*camera, parent);
            return camera;
        }
        auto* camera = new MPlaneCamera();
        camera->SetLocalMatrix(parent.GetWorldMatrix());
        camera->SetFollowedPlane(&parent);
        camera->Activate();
        return camera;
    }
    if (parent.IsType(kTypeShipyard)) {
        auto* camera = new MLandbaseCamera();
        camera->Attach(&parent);
        camera->Activate();
        return camera;
    }
    if (auto* field = parent.IsType(kTypeAirfield) ? dynamic_cast<MAirfield*>(&parent) : nullptr) {
        auto* camera = new MAirbaseCamera();
        camera->AttachToObject(field->CameraReference());
        camera->Activate();
        return camera;
    }
    return nullptr;
}

void cMovieUnitCameras::Aim(MCameraEntity& camera, SEntity& parent, bool firstPerson, float heading, float pitch) {
    if (parent.IsType(kTypePlane)) {
        if (firstPerson) {
            if (auto* cockpit = dynamic_cast<MCockpitCamera*>(&camera)) cockpit->SetHeadAngles(heading, pitch, false);
            return;
        }
        auto* chase = dynamic_cast<MPlaneCamera*>(&camera);
        if (!chase) return;
        // Where the look stands and where it is going: the pilot's look input turns it the other way.
        for (MPlaneCamera::sStage* stage : {&chase->first, &chase->second}) {
            stage->lookYaw = heading;
            stage->lookPitch = pitch;
        }
        chase->lookYawInput = -heading;
        chase->lookPitchInput = -pitch;
        return;
    }
    if (!parent.IsType(kTypeShip)) return;
    auto* orbit = dynamic_cast<MObjectCamera*>(&camera);
    // A camera switch in progress keeps the orbit it copied.
    if (!orbit || orbit->pendingFrames != 0) return;
    orbit->yaw = heading;
    orbit->pitch = pitch;
}

void cMovieUnitCameras::Seat(MCameraEntity& camera, SEntity& parent) {
    auto* cockpit = dynamic_cast<MCockpitCamera*>(&camera);
    MPlane* plane = MPlane::FromEntity(&parent);
    if (!cockpit || !plane) return;
    // Seen from inside: the plane shows its inner cockpit, the head turned as the camera's.
    cockpit->SeatIn(plane);
    plane->headYaw = cockpit->headAngles[0].current;
    plane->headPitch = cockpit->headAngles[1].current;
    // Without a cockpit model the eye is at the plane's own origin, turned with it.
    cockpit->SetLocalMatrix(parent.GetWorldMatrix());
    plane->UpdateCockpitCamera(*cockpit);
}

float cMovieUnitCameras::CockpitFieldOfViewFactor() {
    const MPlaneGlobals* globals = GetPlaneGlobals();
    return globals ? globals->planeCamera.cockpitFOVMul : 1.0f;
}

cMatrix4 cMovieUnitCameras::WorldMatrix(MCameraEntity& camera) {
    cMatrix4 m;
    camera.GetCameraMatrix(m);
    return m;
}
