#pragma once
// The flight levels at which squadron leaders fly to their points, one registry for the process:
// two squadrons sent to nearby points would otherwise circle there at one height and collide. A
// leader registers its point while it is within 3 km of it and picks a level out of the bands of
// the others whose points lie within their turn circles of its own. Pilots of several world-step
// jobs use it at once: every call takes the registry's lock.
#include "core/math/Vector3.h"

#include <memory>
#include <mutex>
#include <vector>

class MPlane;
class cClearingEntityLink;

class AltitudeSeparation {
public:
    // The floor of PickAltitude: the wanted height clamped to this range.
    static constexpr float kLowestFloor = -20.0f;
    static constexpr float kHighestFloor = 120.0f;

    static AltitudeSeparation& Get();

    // Lists the plane with the point unless it is listed already (its entry then stays as it is);
    // entries of planes that died or went are dropped.
    void Register(MPlane* plane, const cVector3& point);
    // Drops the plane's entry and those of planes that died or went.
    void Unregister(const MPlane* plane);
    // The flight level for the plane's cruise point: the wanted height (point.y) is moved out of
    // the bands ("CircleAltDiff" high, centred on their granted heights) of the other registered
    // planes whose points lie nearer than the two planes' turn circles together; bands that
    // overlap chain. The lower edge is taken (the upper one only when it does not reach above the
    // wanted height, and never at or above "Ceiling"), never below the wanted height or 120 m,
    // whichever is lower (and never below -20 m). The plane's own entry then holds the granted
    // height; the answer is the wanted height moved by the blend (0..1) of the way there. 0 for
    // no plane.
    float PickAltitude(const MPlane* plane, const cVector3& point, float blend);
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
