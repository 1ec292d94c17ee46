#pragma once
// Where a retreating plane leaves the playfield: the border zone of its party nearest to it, the
// stretch of the zone's inner edge it heads for (kept a margin from the edge's ends), the point
// inside the zone it flies through and the way out beyond. The plane steers through it at its
// retreat altitude; its speed factor is 1 for every plane.
#include "core/math/Vector3.h"
#include "units/air/bot/PilotSteeringHelper.h"

struct BorderZone;
class MPlane;

class RetreatContext : public PilotSteeringHelper {
public:
    static constexpr float kReferenceSpeed = 10000.0f;
    static constexpr float kZoneInterval = 1.0f;

    explicit RetreatContext(MPlane* plane);

    // The exit point on the zone's inner edge (its second and third corner) for a plane at the
    // point: an edge along z is used whole, an edge along x loses twice the margin at both ends.
    // onEdge: the plane lies abreast of the edge, within one margin (widened along z, shrunk
    // along x).
    static cVector3 ExitPointOf(const BorderZone& zone, float margin, const cVector3& at, bool& onEdge);
    // The push away from the playfield's sides within the margin: each side weighs 1 at the side
    // to 0 at the margin inside, along its inward normal. Answers the summed weight (at most 1);
    // push is the summed direction, a unit vector when the weight is above 0.
    static float EdgePush(const cVector3& northWest, const cVector3& southEast, const cVector3& at, float margin,
                          float& pushX, float& pushZ);

    // Chooses the zone and the points again.
    void RefreshZone();
    // Refreshes once the zone timer runs out (the overshoot carries).
    void Step(float dt);

    float retreatAlt = 0.0f;
    float margin = 500.0f;
    float zoneTimer = 0.0f;
    BorderZone* zone = nullptr;
    // From the inner edge's middle towards the zone's centre (x, z).
    float inwardX = 0.0f;
    float inwardZ = 0.0f;
    cVector3 entryPoint{};
    cVector3 exitPoint{};
    bool onEdge = false;
    bool inZone = false;
};
