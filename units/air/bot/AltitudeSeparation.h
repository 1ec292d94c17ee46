#pragma once
// The heights at which squadron leaders fly to their points, one registry for the process: two
// squadrons sent to nearby points would otherwise circle there at one height and collide. A
// leader registers its point while it is within 3 km of it and asks for a height at least half
// of "CircleAltDiff" away from the registered heights of the others whose points lie within
// their turn circle of its own. Pilots of several world-step jobs use it at once: every call
// takes the registry's lock.
#include "core/math/Vector3.h"

#include <memory>
#include <mutex>
#include <vector>

class MPlane;
class cClearingEntityLink;

class AltitudeSeparation {
public:
    static AltitudeSeparation& Get();

    // Adds or updates the plane's entry; entries of planes that died or went are dropped.
    void Register(MPlane* plane, const cVector3& point);
    void Unregister(const MPlane* plane);
    // The point's height moved away from the others' by at least half of "CircleAltDiff", the
    // move scaled by the weight (0..1). Of two planes at one height the one with the higher id
    // goes up: both move, in opposite directions.
    float SeparatedHeight(const MPlane* plane, const cVector3& point, float weight);
    size_t Size();

private:
    AltitudeSeparation() = default;
    struct Entry {
        std::unique_ptr<cClearingEntityLink> plane;
        cVector3 point;
    };
    MPlane* PlaneOf(const Entry& entry) const;
    void DropGone();

    std::mutex lock;
    std::vector<Entry> entries;
};
