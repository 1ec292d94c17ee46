#pragma once
// What the position-list movie camera asks of the units' own cameras: a record with a game-camera
// modifier views its parent through the camera the game gives that kind of unit (a ship's orbit,
// a plane's chase or cockpit view), aimed by the record's keys. Those cameras live above this
// layer; the movie-camera screen hands the camera an implementation (units/cameras/).
#include "core/math/Matrix4.h"

class MCameraEntity;
class SEntity;

class cMovieCameraUnitCameras {
public:
    virtual ~cMovieCameraUnitCameras() = default;

    // A new unit camera for the parent, following it: a submarine's, a ship's, a plane's chase
    // camera (its cockpit camera in first person), a shipyard's or an airfield's; null for any
    // other kind. It is not in the world: the caller owns it and runs its updates.
    virtual MCameraEntity* Create(SEntity& parent, bool firstPerson) = 0;
    // Turns the camera's view to the heading and pitch (radians, in the parent's frame; a heading
    // of 0 looks along the parent's forward axis, a positive pitch down).
    virtual void Aim(MCameraEntity& camera, SEntity& parent, bool firstPerson, float heading, float pitch) = 0;
    // A first-person plane seats the camera in its cockpit before each update.
    virtual void Seat(MCameraEntity& camera, SEntity& parent) = 0;
    // What a first-person plane view narrows the plane camera's field of view by.
    virtual float CockpitFieldOfViewFactor() = 0;
    // The camera's world matrix after its last update.
    virtual cMatrix4 WorldMatrix(MCameraEntity& camera) = 0;
};
