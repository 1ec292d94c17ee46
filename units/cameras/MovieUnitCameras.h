#pragma once
// The units' cameras as the position-list movie camera's game-camera records use them: the
// camera each kind of unit has in play (the submarine's, the ship captain's, the plane pilot's or
// cockpit's, the shipyard's and the airfield's), made to follow the record's parent and aimed by
// the record's keys.
#include "camera/MovieCameraUnitCameras.h"

class cMovieUnitCameras : public cMovieCameraUnitCameras {
public:
    MCameraEntity* Create(SEntity& parent, bool firstPerson) override;
    void Aim(MCameraEntity& camera, SEntity& parent, bool firstPerson, float heading, float pitch) override;
    void Seat(MCameraEntity& camera, SEntity& parent) override;
    float CockpitFieldOfViewFactor() override;
    cMatrix4 WorldMatrix(MCameraEntity& camera) override;
};
