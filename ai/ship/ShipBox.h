#pragma once
// The boxes a ship's navigator keeps round a close ship: box 1 round the ship where it is, box 2
// round where it will be (or the area it sweeps). The helm, the feelers and the speed limiter ask
// them for inside tests, corners, closest points and crossing distances. A disabled box answers as
// its centre (corner queries) or as "outside".
#include "ai/map/PlanarGeometry.h"

#include <cstdint>

struct ShipBoxRect {
    cVector2 centre;
    cVector2 axisA{1.0f, 0.0f};
    cVector2 axisB{0.0f, 1.0f};
    float halfA = 0.0f;
    float halfB = 0.0f;

    cVector2 Corner(float signA, float signB) const {
        return Add2(centre, Add2(Scale2(axisA, signA * halfA), Scale2(axisB, signB * halfB)));
    }
    // Edges count as inside.
    bool Contains(const cVector2& p) const;
};

class ShipBox {
public:
    // The extra turn (25 degrees) ChooseSideCorner charges the disfavoured side.
    static constexpr float kSideBias = 0.43633232f;

    bool ContainsInBox1(const cVector2& p) const { return !disabled1 && box1.Contains(p); }
    bool ContainsInBox2(const cVector2& p) const { return !disabled1 && !disabled2 && box2.Contains(p); }

    // Shortens dist to where segment a-b crosses the ray from origin along the unit direction, when
    // that crossing lies in front of origin and nearer than dist; true when it did.
    bool SegmentCrossingDistance(const cVector2& a, const cVector2& b, const cVector2& origin,
                                 const cVector2& direction, float& dist) const;
    // Of box 2's corners, the one needing the least turn from heading seen from p, or the one on the
    // other side when that needs less turn after the side bias (kind 1 biases the largest-angle
    // corner, kind 2 the smallest); onMaxSide tells which was chosen.
    cVector2 ChooseSideCorner(const cVector2& p, float heading, int32_t kind, bool& onMaxSide) const;
    // The box-2 corner to pass round from p: for side 1 going round from +A towards +B, else the
    // other way.
    cVector2 PassingCorner(const cVector2& p) const;
    cVector2 SupportCorner(const cVector2& direction) const;
    cVector2 ClosestPoint(const cVector2& p) const;
    // The other ship's speed seen from p: v with the sign of the approach on p's side of box 2
    // (kind 1 reverses it ahead of the box's middle, kind 2 behind it). 0 when the box is off.
    float SignedSpeed(const cVector2& p, int32_t kind, float otherForwardSpeed, bool otherPresent) const;
    void DebugDraw() const;
    // The heading that passes box 2 on the record's side, 5 degrees outside its corner; valid only
    // when the box lies ahead and the corner is more than 15 m away.
    void AimPastBox(const cVector2& origin, const cVector2& direction);
    // Shortens the turn from baseHeading to heading so that it ends where the circle of radius reach
    // round origin first meets box 2's outline; true when it did.
    bool LimitTurnToBoxOutline(const cVector2& origin, float reach, float baseHeading, float& heading) const;
    // Box 2 lies ahead of origin along the direction, nearer than range.
    bool BoxAhead(const cVector2& origin, const cVector2& direction, float range) const;

    ShipBoxRect box1;
    ShipBoxRect box2;
    bool disabled1 = false;
    bool disabled2 = false;
    bool contact = false;
    // 0 none, 1 and 2 the two passing sides.
    int32_t side = 0;
    // 0 none, 1 keep the own side, 2 take the other ship's side.
    int32_t yield = 0;
    // AimPastBox's answer.
    bool aimValid = false;
    float aimHeading = 0.0f;
    float aimDistanceSq = 0.0f;
};
