#include "ai/ship/NavigatorFeelers.h"

#include "ai/ship/CourseProbe.h"
#include "ai/ship/NearbyShip.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"

#include <cmath>

namespace {

cVector2 Rotate(const cVector2& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Distance along the polyline to its first crossing with box 2's outline, or a negative value.
float FirstBoxCrossing(const std::vector<cVector2>& points, const ShipBoxRect& box) {
    const std::array<cVector2, 4> corners = {box.Corner(1, 1), box.Corner(1, -1), box.Corner(-1, -1),
                                             box.Corner(-1, 1)};
    float along = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        float best = -1.0f;
        for (size_t k = 0; k < 4; ++k) {
            cVector2 cut;
            if (!SegmentsIntersect2(points[i - 1], points[i], corners[k], corners[(k + 1) % 4], cut)) continue;
            const float d = std::sqrt(LengthSq2(Sub2(cut, points[i - 1])));
            if (best < 0.0f || d < best) best = d;
        }
        if (best >= 0.0f) return along + best;
        along += std::sqrt(LengthSq2(Sub2(points[i], points[i - 1])));
    }
    return -1.0f;
}

float PolylineLength(const std::vector<cVector2>& points) {
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        length += std::sqrt(LengthSq2(Sub2(points[i], points[i - 1])));
    return length;
}

} // namespace

float Feeler::DistanceToBox(const std::vector<cVector2>& points, const ShipBoxRect& box) {
    if (points.empty()) return -1.0f;
    if (box.Contains(points.front())) return 0.0f;
    return FirstBoxCrossing(points, box);
}

void Feeler::Trace(const FeelerWorld& world, std::vector<cVector2>& points, bool& land) const {
    const cVector2 travel = primary ? world.forward : Scale2(world.forward, -1.0f);
    const cVector2 left{-world.forward.y, world.forward.x};
    const cVector2 side = Add2(world.position, Scale2(left, lateralOffset));
    const float reachLength = length + (hit ? world.hitMargin : 0.0f);
    points.clear();
    if (reach < 0.0f) {
        points.push_back(side);
        points.push_back(Add2(side, Scale2(travel, reachLength)));
    } else {
        // The arc turns towards the side of the offset, from beside the hull forward (astern) of it.
        const float sideSign = lateralOffset >= 0.0f ? 1.0f : -1.0f;
        const cVector2 centre = Add2(world.position, Scale2(left, sideSign * (reach + std::fabs(lateralOffset))));
        const cVector2 start = Add2(side, Scale2(travel, forwardLength));
        const cVector2 radial = Sub2(start, centre);
        const float sweep = reach > 0.0f ? std::min(2.0f * reach, reachLength) / reach : 0.0f;
        const float turn = Cross2(radial, travel) >= 0.0f ? 1.0f : -1.0f;
        for (int32_t i = 0; i <= kArcSteps; ++i)
            points.push_back(Add2(centre, Rotate(radial, turn * sweep * static_cast<float>(i) / kArcSteps)));
    }
    land = false;
    if (!world.probe || !world.probe->Cache().GetRoot()) return;
    for (size_t i = 1; i < points.size(); ++i) {
        cVector2 cut;
        if (world.probe->Cache().FirstHit(points[i - 1], points[i], cut)) {
            points[i] = cut;
            points.resize(i + 1);
            land = true;
            return;
        }
    }
}

void Feeler::Evaluate(const FeelerWorld& world) {
    std::vector<cVector2> points;
    bool land = false;
    Trace(world, points, land);
    hit = false;
    blocker = nullptr;
    escapeKind = 0;
    hitDistance = -1.0f;
    courseDistance = -1.0f;
    const cVector2 travel = primary ? world.forward : Scale2(world.forward, -1.0f);
    const cVector2 left{-world.forward.y, world.forward.x};

    if (world.ships) {
        const cVector2 side = points.front();
        const cVector2 forwardPoint = reach < 0.0f ? Add2(side, Scale2(travel, forwardLength)) : points.front();
        float limit = 1e30f;
        for (const auto& record : *world.ships) {
            if (!record->otherAlive || record->disabled1 || record->disabled2) continue;
            if (record->box2.Contains(forwardPoint)) {
                blocker = record.get();
                hitDistance = 0.0f;
                break;
            }
            // A straight feeler ignores a box round the ship itself.
            if (reach < 0.0f && record->box2.Contains(world.position)) continue;
            const float along = FirstBoxCrossing(points, record->box2);
            if (along < 0.0f || along >= limit) continue;
            limit = along;
            if (along > forwardLength) {
                blocker = record.get();
                hitDistance = along;
            }
        }
    }
    if (blocker) {
        hit = true;
        blocker->KeepAlive(world.collectTimer + 1.0f);
        end = blocker->PassingCorner(world.position);
        const cVector2 to = Sub2(end, world.position);
        escapeKind = Dot2(to, left) >= 0.0f ? 1 : 2;
        escapeHeading = LengthSq2(to) > 0.0f ? to.Heading() : travel.Heading();
    } else {
        escapeHeading = travel.Heading();
        end = points.back();
        if (land) {
            hit = true;
            hitDistance = PolylineLength(points);
            CourseProbe::Course course;
            course.origin = world.position;
            course.direction = travel;
            course.left = course.right = 5.0f;
            course.lookAhead = length;
            course.depth = world.depth;
            if (world.probe && world.probe->Check(course)) escapeHeading = course.resultHeading;
            end = Add2(world.position, Scale2({std::sin(escapeHeading), std::cos(escapeHeading)}, length));
        }
    }
    if (hit) {
        // Further off towards the feeler's own side, the more room there is to turn in.
        const float turn =
            LerpClamped(10.0f, 0.0f, 150.0f, kEscapeTurn, std::sqrt(LengthSq2(Sub2(end, world.position))));
        // A turn to the left lowers the compass heading.
        escapeHeading = AngleSum(escapeHeading, lateralOffset >= 0.0f ? -turn : turn);
    }
}

void NavigatorFeelers::Prepare(float probeLength, float beam, float r) {
    struct Layout {
        float reach;
        float forward;
        float lateral;
    };
    const float l = probeLength;
    const float b = beam;
    const std::array<Layout, 6> set = {{{r, l / 10.0f, b / 2.2f},
                                        {2.5f * r, l / 5.0f, b / 4.0f},
                                        {-1.0f, l / 2.0f, b / 2.2f},
                                        {-1.0f, l / 2.0f, -b / 2.2f},
                                        {2.5f * r, l / 5.0f, -b / 4.0f},
                                        {r, l / 10.0f, -b / 2.2f}}};
    for (size_t i = 0; i < feelers.size(); ++i) {
        Feeler& f = feelers[i];
        const Layout& layout = set[i % 6];
        f.primary = i < 6;
        f.reach = layout.reach;
        f.forwardLength = layout.forward;
        f.lateralOffset = layout.lateral;
    }
}

void NavigatorFeelers::Update(const FeelerWorld& world, float length) {
    // Group 0: feelers 1, 3, 5 of the first set; 1: its 2, 4, 6; 2 and 3 the same of the second.
    const size_t first = static_cast<size_t>((counter / 2) * 6 + counter % 2);
    for (size_t i = first; i < first + 6; i += 2) {
        feelers[i].length = length;
        feelers[i].Evaluate(world);
    }
    counter = (counter + 1) % 4;
}

void NavigatorFeelers::Forget(const NearbyShip* record) {
    for (Feeler& feeler : feelers)
        if (feeler.blocker == record) feeler.blocker = nullptr;
}
