#pragma once
// The view of a unit that has none of its own (a land unit, a fort): an orbit camera round it that
// the camera control turns with the pointer, and the gun control aiming the unit's weapons from
// it. The in-game view hands it the unit its plain unit view shows; the model yard's fixed view is
// never the player's.
#include "screens/hud/EntityListener.h"

class MObjectCamera;
class MVehicle;

class cUnitOrbitView {
public:
    ~cUnitOrbitView();
    // Whether the unit is one this view orbits: a vehicle that is neither a ship nor a plane.
    static bool Orbits(const SEntity& unit);
    // The unit to orbit (none, or one it does not orbit, lets the view go).
    void SetUnit(SEntity* unit);
    SEntity* Unit() const { return links.GetSubject(); }
    MObjectCamera* Camera() const;
    // The frame's step: the camera placed and turned, the unit's weapons aimed and fired.
    void Update(float dt);

private:
    void Attach(MVehicle& unit);
    void Leave();
    cEntityPairListener links;
};
