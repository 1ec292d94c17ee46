#pragma once
// The view of a unit that has none of its own (a land unit, a convoy, a fort, a command
// building): an orbit camera round it that the camera control turns with the pointer, and the gun
// control aiming the unit's weapons from it. The in-game view hands it the unit its plain unit
// view and its command-building view show; the model yard's fixed view is never the player's.
#include "screens/hud/EntityListener.h"

class MObjectCamera;
class MVehicle;
struct cVector3;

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

    // What the camera turns round: a convoy's leading member (the convoy itself stays where the
    // scene put it while its vehicles drive on), else the unit; none for a convoy with no member
    // left.
    static SEntity* Pivot(SEntity& unit);
    // The camera's first placement round a unit of that length and height, seen from behind along
    // its forward (x, z): three lengths back (40 m at least), raised by kHeightFactor of that, and
    // tilted down so that the unit's middle height lies in the middle of the picture. Ground units
    // stand on slopes: a camera that low behind a hill would see the hill.
    static constexpr float kHeightFactor = 0.35f;
    static void Place(MObjectCamera& camera, const cVector3& forward, float length, float height);

private:
    void Attach(MVehicle& unit);
    void Leave();
    cEntityPairListener links;
};
