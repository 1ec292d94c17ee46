#include "ai/ship/ShipBox.h"

#include "core/DebugDraw.h"
#include "core/math/Scalar.h"

#include <algorithm>
#include <cmath>

bool ShipBoxRect::Contains(const cVector2& p) const {
    const cVector2 d = Sub2(p, centre);
    return std::fabs(Dot2(d, axisA)) <= halfA && std::fabs(Dot2(d, axisB)) <= halfB;
}

bool ShipBox::SegmentCrossingDistance(const cVector2& a, const cVector2& b, const cVector2& origin,
                                      const cVector2& direction, float& dist) const {
    if (disabled1 || disabled2) return false;
    const float ea = Dot2(Sub2(a, origin), direction);
    const float eb = Dot2(Sub2(b, origin), direction);
    if (ea <= 0.0f && eb < 0.0f) return false;
    if (ea >= dist && eb >= dist) return false;
    // Lateral offsets from the line through origin along direction.
    const cVector2 normal{-direction.y, direction.x};
    const float la = Dot2(Sub2(a, origin), normal);
    const float lb = Dot2(Sub2(b, origin), normal);
    if (!((la < 0.0f && lb > 0.0f) || (la > 0.0f && lb < 0.0f))) return false;
    const float t = std::fabs(la) / (std::fabs(la) + std::fabs(lb));
    const cVector2 c = Add2(a, Scale2(Sub2(b, a), t));
    const float along = Dot2(Sub2(c, origin), direction);
    if (along > 0.0f && along < dist) {
        dist = along;
        return true;
    }
    return false;
}

cVector2 ShipBox::ChooseSideCorner(const cVector2& p, float heading, int32_t kind, bool& onMaxSide) const {
    onMaxSide = false;
    if (disabled1) return box2.centre;
    const cVector2 corners[4] = {box2.Corner(1, 1), box2.Corner(1, -1), box2.Corner(-1, -1), box2.Corner(-1, 1)};
    float largest = -kPi;
    float smallest = kPi;
    cVector2 largestCorner = corners[0];
    cVector2 smallestCorner = corners[0];
    for (const cVector2& corner : corners) {
        const float d = AngleDiff(Sub2(corner, p).Heading(), heading);
        if (d > largest) {
            largest = d;
            largestCorner = corner;
        }
        if (d < smallest) {
            smallest = d;
            smallestCorner = corner;
        }
    }
    float hMax = std::fabs(largest);
    float hMin = std::fabs(smallest);
    if (kind == 1) hMax += kSideBias;
    if (kind == 2) hMin += kSideBias;
    if (hMin >= hMax) {
        onMaxSide = true;
        return largestCorner;
    }
    return smallestCorner;
}

cVector2 ShipBox::PassingCorner(const cVector2& p) const {
    if (disabled1) return box2.centre;
    const cVector2 d = Sub2(p, box2.centre);
    const float a = Dot2(d, box2.axisA);
    const float b = Dot2(d, box2.axisB);
    // Corners in cyclic order from +A towards +B: K1 (+,+), K2 (-,+), K3 (-,-), K4 (+,-).
    static constexpr float kSigns[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    const auto corner = [&](int32_t k) {
        const int32_t i = ((k % 4) + 4) % 4;
        return box2.Corner(kSigns[i][0], kSigns[i][1]);
    };
    const bool beyondA = std::fabs(a) > box2.halfA;
    const bool beyondB = std::fabs(b) > box2.halfB;
    const bool later = side == 1;
    if (!beyondA && !beyondB) {
        const bool pa = a >= 0.0f;
        const bool pb = b >= 0.0f;
        return corner(pa ? (pb ? 0 : 3) : (pb ? 1 : 2));
    }
    if (beyondA && beyondB) {
        const int32_t k = a > 0.0f ? (b > 0.0f ? 0 : 3) : (b > 0.0f ? 1 : 2);
        return corner(later ? k + 1 : k - 1);
    }
    // Beyond one face: the face's two ends in cyclic order (its earlier end first).
    int32_t first = 0;
    if (beyondB)
        first = b > 0.0f ? 0 : 2; // +B face K1-K2, -B face K3-K4
    else
        first = a > 0.0f ? 3 : 1; // +A face K4-K1, -A face K2-K3
    return corner(later ? first + 1 : first);
}

cVector2 ShipBox::SupportCorner(const cVector2& direction) const {
    if (disabled1) return box2.centre;
    return box2.Corner(Dot2(direction, box2.axisA) >= 0.0f ? 1.0f : -1.0f,
                       Dot2(direction, box2.axisB) >= 0.0f ? 1.0f : -1.0f);
}

cVector2 ShipBox::ClosestPoint(const cVector2& p) const {
    if (disabled1) return box2.centre;
    const cVector2 d = Sub2(p, box2.centre);
    const float a = std::clamp(Dot2(d, box2.axisA), -box2.halfA, box2.halfA);
    const float b = std::clamp(Dot2(d, box2.axisB), -box2.halfB, box2.halfB);
    return Add2(box2.centre, Add2(Scale2(box2.axisA, a), Scale2(box2.axisB, b)));
}

float ShipBox::SignedSpeed(const cVector2& p, int32_t kind, float v, bool otherPresent) const {
    if (!otherPresent || disabled1) return 0.0f;
    if (Dot2(Sub2(p, box2.centre), box2.axisB) > 0.0f) return kind == 1 ? -v : v;
    return kind == 2 ? -v : v;
}

void ShipBox::DebugDraw() const {
    const cVector4 white{1.0f, 1.0f, 1.0f, 1.0f};
    const auto at = [](const cVector2& p) { return cVector3{p.x, 0.0f, p.y}; };
    const cVector2 corners[4] = {box2.Corner(1, 1), box2.Corner(-1, 1), box2.Corner(-1, -1), box2.Corner(1, -1)};
    for (int32_t i = 0; i < 4; ++i)
        DebugDrawLineColor(at(corners[i]), at(corners[(i + 1) % 4]), white);
    // The side to pass on: towards the -B end for side 1, the +B end otherwise.
    const float reach = (side == 1 ? -1.0f : 1.0f) * (box2.halfB + 20.0f);
    DebugDrawLineColor(at(box2.centre), at(Add2(box2.centre, Scale2(box2.axisB, reach))), white);
}

void ShipBox::AimPastBox(const cVector2& origin, const cVector2& direction) {
    aimValid = false;
    const cVector2 nearest = ClosestPoint(origin);
    if (Dot2(Sub2(nearest, origin), direction) < 0.0f) return;
    const cVector2 corner = PassingCorner(origin);
    const float d2 = LengthSq2(Sub2(corner, origin));
    if (d2 <= 225.0f) return;
    constexpr float kOutside = 0.0872665f;
    aimHeading = AngleSum(Sub2(corner, origin).Heading(), side == 1 ? -kOutside : kOutside);
    aimValid = true;
    aimDistanceSq = d2;
}

bool ShipBox::LimitTurnToBoxOutline(const cVector2& origin, float reach, float baseHeading, float& heading) const {
    if (disabled1) return false;
    const cVector2 corners[4] = {box2.Corner(1, 1), box2.Corner(-1, 1), box2.Corner(-1, -1), box2.Corner(1, -1)};
    bool allInside = true;
    for (const cVector2& corner : corners) allInside = allInside && LengthSq2(Sub2(corner, origin)) <= reach * reach;
    if (allInside || LengthSq2(Sub2(ClosestPoint(origin), origin)) > reach * reach) return false;
    bool limited = false;
    for (int32_t i = 0; i < 4; ++i) {
        cVector2 cuts[2];
        const int count = SegmentCircleIntersect2(origin, corners[i], reach, corners[(i + 1) % 4], cuts);
        for (int k = 0; k < count; ++k) {
            const float y = AngleDiff(Sub2(cuts[k], origin).Heading(), baseHeading);
            const float x = AngleDiff(heading, baseHeading);
            if ((y > 0.0f) == (x > 0.0f) && std::fabs(y) < std::fabs(x)) {
                heading = AngleSum(baseHeading, y);
                limited = true;
            }
        }
    }
    return limited;
}

bool ShipBox::BoxAhead(const cVector2& origin, const cVector2& direction, float range) const {
    if (disabled1) return false;
    if (Dot2(Sub2(ClosestPoint(origin), origin), direction) < 0.0f) return false;
    const cVector2 corners[4] = {box2.Corner(1, 1), box2.Corner(-1, 1), box2.Corner(-1, -1), box2.Corner(1, -1)};
    bool ahead = false;
    for (int32_t i = 0; i < 4; ++i) {
        float dist = range;
        ahead = SegmentCrossingDistance(corners[i], corners[(i + 1) % 4], origin, direction, dist) || ahead;
    }
    return ahead;
}
