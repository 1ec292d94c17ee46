#pragma once
// The apron traffic of a land airfield: its planes come out of the hangars along the exit paths and
// go back along the entry paths. The host's step announces the plane that waits to appear
// (MT_AIRBASE_APPEARREADYPLANE) until every machine has placed it at its parking frame.
#include "units/bases/AirBaseTraffic.h"

class MAirfield;

class MAirfieldTraffic : public MAirBaseTraffic {
public:
    explicit MAirfieldTraffic(MAirfield& airfield) : airfield(airfield) {}

    void Step(float dt) override;
    // Places the plane at its parking frame, rolling on its path; the ready plane is cleared.
    void AppearReadyPlane(MPlane* plane) override;
    bool IsFirstInLine(MPlane* plane) const override { return true; }
    // The end of the take-off path; without one, where the plane stands.
    cVector3 TakeOffStartPoint(MPlane* plane) const override;
    // The take-off path's points, from the hangar's door to the start of the run.
    std::vector<cVector3> TaxiRoute(MPlane* plane) const override;
    bool IsRunwayFree() const override { return true; }
    // A landed plane told to hold short of (x, z) waits while another plane lands near z; then the
    // common rule.
    bool CanMove(MPlane* plane, bool holdShort, float x, float z) const override;
    // At the head of the landing path, staggered by the plane's place in its squadron; the
    // airfield's own frame when the path has fewer than two points.
    cMatrix4 ParkingFrame(MPlane* plane) const override;
    // The first point of the landing path; the airfield's origin without one.
    cVector3 LandingEndPoint() const override;
    MAirBase& GetAirBase() const override;

private:
    cVector3 ToAirfield(const cVector3& world) const;

    MAirfield& airfield;
};
