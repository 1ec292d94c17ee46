#pragma once
// Minimal: the gunners' bot of a plane with turret guns does nothing yet; the plane makes and keeps
// it so that its place in the plane's set-up is there.
class MPlane;

class MUnitHelperBot {
public:
    explicit MUnitHelperBot(MPlane* owner) : plane(owner) {}
    void Update(float) {}
    MPlane* Plane() const { return plane; }

private:
    MPlane* plane;
};
